#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <vector>

#include "engine/data/DataFile.h"
#include "engine/render/ShapeRegistry.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/scene/Engine.h"
#include "engine/ui/UiImage.h"
#include "game/look/GameShapes.h"
#include "game/playfield/fruit/Fruit.h"
#include "game/startup/MainSceneBuilder.h"
#include "game/startup/StartupSceneBuilder.h"
#include "game/tutorials/TutorialManager.h"

namespace slicefall {
namespace {

const DataFile& GameData() {
    static const DataFile data =
        DataFile::Load(std::filesystem::path(SLICEFALL_DATA_DIR) / "game.json");
    return data;
}

void CollectShapes(const Transform& transform, std::vector<ShapeName>& shapes) {
    const SceneObject& object = transform.Object();
    const auto add = [&](ShapeName shape) {
        if (std::find(shapes.begin(), shapes.end(), shape) == shapes.end()) {
            shapes.push_back(shape);
        }
    };
    for (const SpriteRenderer* sprite : object.GetBehaviours<SpriteRenderer>()) {
        add(sprite->GetShape());
    }
    for (const UiImage* image : object.GetBehaviours<UiImage>()) {
        add(image->GetShape());
    }
    for (const Transform* child : transform.Children()) {
        CollectShapes(*child, shapes);
    }
}

// Every picture of the scene, shown or hidden.
std::vector<ShapeName> ShapesIn(const Engine& engine) {
    std::vector<ShapeName> shapes;
    for (const SceneObject* root : engine.RootObjects()) {
        CollectShapes(root->GetTransform(), shapes);
    }
    return shapes;
}

// Every picture in the engine's scene, shown or hidden, is of a registered shape, and so are the
// game's own shapes it should hold.
void ExpectEveryShapeRegistered(Engine& engine, const std::vector<ShapeName>& gameShapes) {
    const std::vector<ShapeName> shapes = ShapesIn(engine);
    for (const ShapeName shape : gameShapes) {
        EXPECT_NE(std::find(shapes.begin(), shapes.end(), shape), shapes.end())
            << shape.View() << " should be in the scene";
    }
    const ShapeRegistry& registry = ShapeRegistry::Of(engine);
    for (const ShapeName shape : shapes) {
        EXPECT_TRUE(registry.Contains(shape)) << shape.View();
    }
}

// Whatever builds a scene of the game (the window, a headless run, a test) can draw all of it.
TEST(SceneShapes, EveryShapeAGameSceneUsesIsRegisteredByItsBuilder) {
    {
        Engine engine;
        StartupSceneBuilder::Build(engine, GameData().Root());
        ExpectEveryShapeRegistered(engine, {GameShapes::HAND});
    }
    Engine engine(3);
    TutorialManager::SetHasBasicTutorialCompleted(engine, true);
    TutorialManager::SetHasCollectButtonTutorialCompleted(engine, true);
    MainSceneBuilder::Build(engine, GameData().Root());
    // Until fruit flies, so its pictures count too.
    for (int i = 0; i < 5 * 60 || (engine.FindAll<Fruit>().empty() && i < 60 * 60); ++i) {
        engine.Step(1.0f / 60.0f);
    }
    ASSERT_FALSE(engine.FindAll<Fruit>().empty());
    ExpectEveryShapeRegistered(engine, {GameShapes::BLADE, GameShapes::COIN});
}

}  // namespace
}  // namespace slicefall
