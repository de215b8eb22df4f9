/*
 * Builds the startup scene and the main scene, each in an engine of its own, from the game's real
 * data file. One test checks that either scene alone registers the coin shape and every listed
 * sound. The other removes one sound from the data and expects both builders to stop with a
 * DataError that names the missing entry.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <nlohmann/json.hpp>
#include <string>

#include "engine/audio/Audio.h"
#include "engine/data/DataFile.h"
#include "engine/render/ShapeRegistry.h"
#include "engine/scene/Engine.h"
#include "game/look/GameShapes.h"
#include "game/look/GameSounds.h"
#include "game/startup/MainSceneBuilder.h"
#include "game/startup/StartupSceneBuilder.h"

namespace slicefall {
namespace {

const std::filesystem::path GAME_DATA = std::filesystem::path(SLICEFALL_DATA_DIR) / "game.json";

// Each call parses the file afresh, so a test can erase entries from its copy without changing
// what another test reads.
nlohmann::json GameJson() {
    std::ifstream in(GAME_DATA);
    return nlohmann::json::parse(in);
}

struct Scene {
    const char* name;
    std::function<void(Engine&, const DataFile::Node&)> build;
};

const Scene kScenes[] = {
    {"Startup", StartupSceneBuilder::Build},
    {"Main", MainSceneBuilder::Build},
};

// Either scene may be the first an engine builds: each brings the game's shapes and sounds.
TEST(SceneSetUp, EitherSceneAloneCanDrawAndPlayTheGame) {
    const DataFile data = DataFile::Parse(GameJson().dump(), "game.json");
    for (const Scene& scene : kScenes) {
        SCOPED_TRACE(scene.name);
        // A new engine for each scene keeps the shapes and sounds of the first from satisfying the
        // checks on the second.
        Engine engine;
        scene.build(engine, data.Root());
        EXPECT_TRUE(ShapeRegistry::Of(engine).Contains(GameShapes::COIN));
        for (const char* sound : GameSounds::ALL) {
            EXPECT_TRUE(Audio::Of(engine).Has(sound)) << sound;
        }
    }
}

TEST(SceneSetUp, EitherSceneRefusesDataWithoutASoundTheGamePlays) {
    nlohmann::json json = GameJson();
    json.at("sounds").erase(GameSounds::CUT);
    const DataFile data = DataFile::Parse(json.dump(), "game.json");
    const std::string expected = std::string("sounds.") + GameSounds::CUT + " is missing";
    for (const Scene& scene : kScenes) {
        SCOPED_TRACE(scene.name);
        Engine engine;
        try {
            scene.build(engine, data.Root());
            // Reached only if the build did not throw. The failure is not fatal, so the other
            // scene is still tried.
            ADD_FAILURE() << "built without the cut sound";
        } catch (const DataError& error) {
            EXPECT_NE(std::string(error.what()).find(expected), std::string::npos) << error.what();
        }
    }
}

}  // namespace
}  // namespace slicefall
