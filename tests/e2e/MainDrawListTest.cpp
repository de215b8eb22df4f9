/*
 * Steps a fully built main scene and checks the draw list the renderer makes from it, so what is
 * tested is items and their order, not pixels. Both tests write preferences and tutorial flags
 * into a new engine, build the scene, run frames and then fill one list. Items are matched to
 * scene objects by address, so no frame may run between filling the list and the checks. Position
 * in the list counts as drawing order: a later item lies over an earlier one.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <filesystem>
#include <string_view>

#include "engine/data/DataFile.h"
#include "engine/render/DrawList.h"
#include "engine/render/Renderer.h"
#include "engine/scene/Engine.h"
#include "game/look/GameShapes.h"
#include "game/playfield/cutters/Cutter.h"
#include "game/playfield/cutters/CutterHandle.h"
#include "game/playfield/cutters/CuttersSystem.h"
#include "game/playfield/fruit/Fruit.h"
#include "game/progression/PrefManager.h"
#include "game/startup/MainSceneBuilder.h"
#include "game/tutorials/TutorialManager.h"
#include "support/Frame.h"

namespace slicefall {
namespace {

using testing::kFrame;

// Compares addresses, so objects that share a name are told apart. One item is enough for an
// object that draws several.
bool Draws(const DrawList& list, const SceneObject& object) {
    return std::any_of(list.items.begin(), list.items.end(),
                       [&](const DrawItem& item) { return item.object == &object; });
}

TEST(MainDrawList, EveryFruitBladeAndTrackIsDrawnInOrderUnderTheMoneyCounter) {
    Engine engine(3);
    PrefManager::SetInt(engine, "Money", 1234);
    PrefManager::SetInt(engine, "ActiveCutterCount", 3);
    TutorialManager::SetHasBasicTutorialCompleted(engine, true);
    TutorialManager::SetHasCollectButtonTutorialCompleted(engine, true);
    MainSceneBuilder::Build(
        engine, DataFile::Load(std::filesystem::path(SLICEFALL_DATA_DIR) / "game.json").Root());
    // Play a while, then on to a frame with fruit in the air.
    for (int i = 0; i < 5 * 60 || (engine.FindAll<Fruit>().size() < 2 && i < 60 * 60); ++i) {
        // Runs at least 300 steps, then goes on only while fewer than two fruits exist. The cap of
        // 3600 makes a scene that launches nothing fail the checks below instead of looping
        // forever.
        engine.Step(kFrame);
    }
    DrawList list;
    Renderer::BuildDrawList(engine, list);

    const auto fruit = engine.FindAll<Fruit>();
    // Without fruit the loop below would pass without checking anything.
    ASSERT_FALSE(fruit.empty());
    for (const Fruit* one : fruit) {
        EXPECT_TRUE(Draws(list, one->Object())) << one->Object().Name();
    }
    const auto cutters = CuttersSystem::Instance(engine)->ActiveCutters();
    ASSERT_EQ(cutters.size(), 3u);
    for (const Cutter* cutter : cutters) {
        EXPECT_TRUE(Draws(list, cutter->Handle()->Object())) << cutter->Index();
        const Transform& root = cutter->GetTransform();
        // Looks by name among the root's direct children only, so a track nested deeper would
        // count as absent.
        const auto track =
            std::find_if(root.Children().begin(), root.Children().end(),
                         [](const Transform* t) { return t->Object().Name() == "Track"; });
        ASSERT_NE(track, root.Children().end());
        EXPECT_TRUE(Draws(list, (*track)->Object())) << cutter->Index();
    }

    // World items by sorting order, then the screen's, with the counter showing the money.
    const auto firstScreen =
        std::find_if(list.items.begin(), list.items.end(),
                     [](const DrawItem& i) { return i.space == DrawItem::Space::Screen; });
    // Equal orders may stand side by side: 0, 2, 2, 5 passes, while 2, 0 fails.
    EXPECT_TRUE(std::is_sorted(
        list.items.begin(), firstScreen,
        [](const DrawItem& a, const DrawItem& b) { return a.sortingOrder < b.sortingOrder; }));
    // With no screen items this range is empty and passes; the search for the counter's text below
    // then fails, so that case is still caught.
    EXPECT_TRUE(std::all_of(firstScreen, list.items.end(),
                            [](const DrawItem& i) { return i.space == DrawItem::Space::Screen; }));
    EXPECT_TRUE(std::any_of(firstScreen, list.items.end(), [](const DrawItem& i) {
        // The whole text must match, and the amount is the one set before the build, so it must
        // still be showing after all the steps.
        return i.kind == DrawItem::Kind::Text && i.text == "1234";
    }));
}

// The pictures beside the screens' texts: each upgrade's icon, the 2x badge, the top bar's skin
// and the lock over the next cutter, each drawn once, above whatever its parent draws.
TEST(MainDrawList, TheScreensPicturesAreDrawnOverTheirWidgets) {
    Engine engine(3);
    PrefManager::SetInt(engine, "ActiveCutterCount", 2);
    TutorialManager::SetHasBasicTutorialCompleted(engine, true);
    TutorialManager::SetHasCollectButtonTutorialCompleted(engine, true);
    MainSceneBuilder::Build(
        engine, DataFile::Load(std::filesystem::path(SLICEFALL_DATA_DIR) / "game.json").Root());
    testing::RunFrames(engine, 60);
    DrawList list;
    Renderer::BuildDrawList(engine, list);

    // Counts items and not objects, so a picture drawn twice by the same object gives 2.
    const auto count = [&](ShapeName shape) {
        return std::count_if(list.items.begin(), list.items.end(),
                             [&](const DrawItem& i) { return i.shape == shape; });
    };
    // Two cutters' tiles, three rows each.
    for (const ShapeName icon :
         {GameShapes::ICON_SPEED, GameShapes::ICON_MAX_BALANCE, GameShapes::ICON_EARNINGS}) {
        EXPECT_EQ(count(icon), 2) << icon.View();
    }
    for (const ShapeName picture :
         {GameShapes::ICON_GAME_SPEED, GameShapes::ICON_INCOME_BOOST, GameShapes::ICON_FRUIT_RATE,
          GameShapes::TWO_X_BADGE, GameShapes::HUD_PANEL, GameShapes::HUD_PANEL_BOTTOM,
          GameShapes::LOCK}) {
        EXPECT_EQ(count(picture), 1) << picture.View();
    }
    // The lock stands above the marker's text.
    const auto lock = std::find_if(list.items.begin(), list.items.end(),
                                   [](const DrawItem& i) { return i.shape == GameShapes::LOCK; });
    ASSERT_NE(lock, list.items.end());
    const auto text = std::find_if(list.items.begin(), list.items.end(), [&](const DrawItem& i) {
        return i.object == lock->object && i.kind == DrawItem::Kind::Text;
    });
    ASSERT_NE(text, list.items.end());
    EXPECT_EQ(lock->position.x, text->position.x);
    // Positions are taken as centres with y growing upwards: a lock at y 100 and 40 high has its
    // lower edge at 80, which must be above the text's position.
    EXPECT_GT(lock->position.y - 0.5f * lock->size.y, text->position.y);

    // Each icon lies on its button's face, drawn first by the same object.
    for (std::size_t at = 0; at < list.items.size(); ++at) {
        const DrawItem& icon = list.items[at];
        const std::string_view name = icon.shape.View();
        if (icon.kind != DrawItem::Kind::Shape || !name.starts_with("Icon")) {
            continue;
        }
        // This search cannot fail, because the icon itself matches. If the icon were its object's
        // first item, the index found would equal its own and the strict comparison below would
        // fail.
        const auto face = std::find_if(list.items.begin(), list.items.end(),
                                       [&](const DrawItem& i) { return i.object == icon.object; });
        ASSERT_LT(face - list.items.begin(), static_cast<std::ptrdiff_t>(at)) << name;
        // Keeps another icon of the same object from passing as the face.
        EXPECT_FALSE(face->shape.View().starts_with("Icon")) << name;
        for (int axis = 0; axis < 2; ++axis) {
            const float gap = axis == 0 ? std::fabs(icon.position.x - face->position.x)
                                        : std::fabs(icon.position.y - face->position.y);
            // Half the difference in size is how far the centres may lie apart: a face 100 wide
            // and an icon 60 wide leave 20. An icon clearly larger than its face gets negative
            // room and fails even when centred.
            const float room = 0.5f * ((axis == 0 ? face->size.x : face->size.y) -
                                       (axis == 0 ? icon.size.x : icon.size.y));
            EXPECT_LE(gap, room + 0.01f) << name << " sticks out of " << icon.object->Name();
        }
        EXPECT_NEAR(icon.size.x, icon.size.y, 0.01f) << name << " is stretched";
    }
}

}  // namespace
}  // namespace slicefall
