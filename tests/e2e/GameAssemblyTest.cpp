#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <filesystem>
#include <fstream>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "app/GameAssembly.h"
#include "app/SimulatedAdsSetup.h"
#include "backends/sdl/WindowBackend.h"
#include "backends/wav_audio/WavFileAudio.h"
#include "engine/audio/Audio.h"
#include "engine/audio/Synth.h"
#include "engine/scene/Engine.h"
#include "engine/store/MemoryPrefStore.h"
#include "game/ads/AdsManager.h"
#include "game/startup/AutoPlayer.h"
#include "game/startup/GameScenes.h"
#include "support/Frame.h"
#include "support/TestBackends.h"

namespace slicefall {
namespace {

namespace fs = std::filesystem;
using DataCheck = GameBackends::DataCheck;

// The shipped data with one field no scene can build with, yet readable as a file.
fs::path UnbuildableData() {
    std::ifstream in(SLICEFALL_DATA_DIR "/game.json");
    nlohmann::json data = nlohmann::json::parse(in);
    data["globalProperties"][2]["id"] = "FruitRate";
    const fs::path path = fs::path(::testing::TempDir()) / "unbuildable-game.json";
    std::ofstream(path) << data.dump();
    return path;
}

// Which backends the assembly asked for, in order.
GameBackends Journaled(std::vector<std::string>& asked, DataCheck check) {
    GameBackends backends = testing::TestBackends(nullptr);
    backends.dataPath = UnbuildableData().string();
    backends.check = check;
    backends.openSave = [&asked](Engine&) {
        asked.push_back("save");
        return std::make_unique<MemoryPrefStore>();
    };
    backends.openWindow = [&asked](Engine&) -> std::unique_ptr<WindowBackend> {
        asked.push_back("window");
        return nullptr;
    };
    return backends;
}

// A bad field stops start-up before the save is touched, or (where a window shows its first
// frame first) once the save and the window are open; a test's unchecked data builds on.
TEST(GameAssembly, TheDataIsCheckedBeforeTheSaveOrAfterTheWindow) {
    struct Case {
        DataCheck check;
        bool refused;
        std::vector<std::string> asked;
    };
    const std::vector<Case> cases = {
        {DataCheck::BeforeSave, true, {}},
        {DataCheck::AfterFirstFrame, true, {"save", "window"}},
        {DataCheck::None, false, {"save", "window"}},
    };
    for (const Case& row : cases) {
        SCOPED_TRACE(static_cast<int>(row.check));
        Engine engine;
        std::vector<std::string> asked;
        bool refused = false;
        try {
            GameAssembly game(engine, Journaled(asked, row.check));
        } catch (const std::exception& e) {
            refused = true;
            EXPECT_NE(std::string(e.what()).find("FruitRate"), std::string::npos) << e.what();
        }
        EXPECT_EQ(refused, row.refused);
        EXPECT_EQ(asked, row.asked);
    }
}

// The ads are set up before the scenes, so that the first scene finds the manager; Start lets
// the bot in and the sound on, and the sound is let go with the assembly: the engine, which
// outlives it, never plays into a backend that is gone.
TEST(GameAssembly, StartsWithTheAdsTheBotAndTheSoundAndLetsTheSoundGo) {
    Engine engine(1);
    WavFileAudio* sound = nullptr;
    bool soundHadWindow = true;
    {
        GameBackends backends = testing::TestBackends(SimulatedAdsSetup::Backend(true, true));
        backends.openSound = [&](Engine&, WindowBackend* window) {
            soundHadWindow = window != nullptr;
            auto file = std::make_unique<WavFileAudio>("unused.wav", Synth::SAMPLE_RATE);
            sound = file.get();
            return file;
        };
        GameAssembly game(engine, std::move(backends));
        EXPECT_NE(AdsManager::Instance(engine), nullptr);
        EXPECT_EQ(game.Bot(), nullptr);
        EXPECT_EQ(game.Sound(), nullptr);
        game.Start(PlayerPolicy{});
        EXPECT_EQ(engine.ActiveSceneName(), GameScenes::STARTUP);
        ASSERT_NE(game.Bot(), nullptr);
        EXPECT_EQ(Audio::Of(engine).Backend(), sound);
        EXPECT_FALSE(soundHadWindow);
        // The bot answers the consent question and reaches the playfield on its own.
        testing::RunFrames(engine, 20 * 60);
        EXPECT_EQ(engine.ActiveSceneName(), GameScenes::MAIN);
    }
    EXPECT_EQ(Audio::Of(engine).Backend(), nullptr);
    testing::RunFrames(engine, 2);
}

}  // namespace
}  // namespace slicefall
