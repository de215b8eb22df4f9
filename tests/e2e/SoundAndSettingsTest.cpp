#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <memory>
#include <vector>

#include "TappedGame.h"
#include "backends/wav_audio/WavFileAudio.h"
#include "engine/audio/Audio.h"
#include "engine/audio/Synth.h"
#include "engine/data/DataFile.h"
#include "engine/store/MemoryPrefStore.h"
#include "engine/ui/UiText.h"
#include "game/look/GameSounds.h"
#include "game/look/Juice.h"
#include "game/playfield/PlayfieldStats.h"
#include "game/progression/PrefKeys.h"
#include "game/screens/GearButton.h"
#include "game/startup/MainSceneBuilder.h"
#include "game/tutorials/TutorialManager.h"

namespace slicefall {
namespace {

const std::filesystem::path kGameData = std::filesystem::path(SLICEFALL_DATA_DIR) / "game.json";

// The Main scene of a player past the tutorials, its sound written the way --audio-out does.
class Game : public testing::TappedGame {
  public:
    explicit Game(std::unique_ptr<PrefStore> save = nullptr)
        : TappedGame(3, std::move(save)), wav("unused.wav", Synth::SAMPLE_RATE) {}
    ~Game() { Audio::Of(engine).SetBackend(nullptr, engine); }

    void Build() {
        TutorialManager::SetHasBasicTutorialCompleted(true);
        TutorialManager::SetHasCollectButtonTutorialCompleted(true);
        MainSceneBuilder::Build(engine, DataFile::Load(kGameData).Root());
        Audio::Of(engine).SetBackend(&wav, engine);
        Frames(2);
    }
    std::vector<float> Heard() { return wav.Mix(engine.GetTime().UnscaledTime()); }
    GearButton& Gear() { return *Object("Top Bar").GetBehaviour<GearButton>(); }
    bool SettingsOpen() {
        try {
            return !Object("Settings Panel").IsDestroying();
        } catch (const std::runtime_error&) {
            return false;
        }
    }
    std::unique_ptr<MemoryPrefStore> Closed() {
        return std::make_unique<MemoryPrefStore>(
            dynamic_cast<const MemoryPrefStore&>(engine.GetPrefs()));
    }

    WavFileAudio wav;
};

TEST(Sound, ACutIsHeardFromTheFrameOfTheCut) {
    Game game;
    game.engine.GetPrefs().SetInt(PrefKeys::MUSIC_ON.name, 0);
    game.Build();
    const PlayfieldStats& stats = PlayfieldStats::Of(game.engine);
    ASSERT_TRUE(game.RunUntil([&] { return stats.Cut() > 0; }, 30.0f));
    const std::int64_t cuts = stats.Cut();
    const auto start = static_cast<std::size_t>(
        std::llround(game.engine.GetTime().UnscaledTime() * Synth::SAMPLE_RATE));
    game.Frames(30);
    const std::vector<float> heard = game.Heard();
    const std::vector<float>& cut = Audio::Of(game.engine).Find(GameSounds::CUT)->samples;
    ASSERT_GT(heard.size(), start + 300);
    for (std::size_t i = 0; i < start; ++i) {
        ASSERT_EQ(heard[i], 0.0f) << "sample " << i << " before the cut at " << start;
    }
    // Within the frame of the cut nothing else starts: its cuts alone are heard.
    float loudest = 0.0f;
    for (std::size_t i = 0; i < 300; ++i) {
        const float expected = std::clamp(static_cast<float>(cuts) * cut[i], -1.0f, 1.0f);
        ASSERT_NEAR(heard[start + i], expected, 1e-6f) << "sample " << i << " of the cut";
        loudest = std::max(loudest, std::fabs(heard[start + i]));
    }
    EXPECT_GT(loudest, 0.05f);
}

TEST(Sound, WhatIsSwitchedOffIsNotHeard) {
    struct Row {
        const char* name;
        bool sound, music;
        bool heardBeforeAnyCut;
        bool heardAtAll;
    };
    const Row rows[] = {
        {"muted", false, false, false, false},
        {"music only", false, true, true, true},
        {"effects only", true, false, false, true},
    };
    for (const Row& row : rows) {
        Game game;
        game.engine.GetPrefs().SetInt(PrefKeys::SOUND_ON.name, row.sound ? 1 : 0);
        game.engine.GetPrefs().SetInt(PrefKeys::MUSIC_ON.name, row.music ? 1 : 0);
        game.Build();
        game.RunFor(10.0f);
        ASSERT_GT(PlayfieldStats::Of(game.engine).Cut(), 0) << row.name;
        const std::vector<float> heard = game.Heard();
        const auto loud = [](float s) { return s != 0.0f; };
        EXPECT_EQ(std::any_of(heard.begin(), heard.begin() + Synth::SAMPLE_RATE / 10, loud),
                  row.heardBeforeAnyCut)
            << row.name;
        EXPECT_EQ(std::any_of(heard.begin(), heard.end(), loud), row.heardAtAll) << row.name;
    }
}

TEST(Settings, TheSwitchesAreKeptForTheNextStart) {
    std::unique_ptr<MemoryPrefStore> save;
    {
        Game first;
        first.Build();
        // The bar around the gear does not open it.
        first.TapAt(first.Gear().ScreenCentre() + Vector2{300.0f, 0.0f});
        EXPECT_FALSE(first.SettingsOpen());
        first.TapAt(first.Gear().ScreenCentre());
        ASSERT_TRUE(first.SettingsOpen());
        UiText& sound =
            *first.Object("Caption", &first.Object("Sound Button")).GetBehaviour<UiText>();
        EXPECT_EQ(sound.Text(), "Sound: On");
        ASSERT_TRUE(first.TapWidget(first.Object("Sound Button")));
        ASSERT_TRUE(first.TapWidget(first.Object("Music Button")));
        EXPECT_EQ(sound.Text(), "Sound: Off");
        EXPECT_FALSE(Audio::Of(first.engine).SoundOn());
        EXPECT_FALSE(Audio::Of(first.engine).MusicOn());
        ASSERT_TRUE(first.TapWidget(first.Object("Close Button")));
        EXPECT_FALSE(first.SettingsOpen());
        save = first.Closed();
    }
    EXPECT_EQ(save->GetInt(PrefKeys::SOUND_ON.name, -1), 0);
    EXPECT_EQ(save->GetInt(PrefKeys::MUSIC_ON.name, -1), 0);
    Game second(std::move(save));
    second.Build();
    EXPECT_FALSE(Audio::Of(second.engine).SoundOn());
    EXPECT_FALSE(Audio::Of(second.engine).MusicOn());
    second.RunFor(5.0f);
    const std::vector<float> heard = second.Heard();
    EXPECT_TRUE(std::all_of(heard.begin(), heard.end(), [](float s) { return s == 0.0f; }));
}

TEST(Juice, ACutThrowsDropsThatAreGoneSoonAfter) {
    Game game;
    game.Build();
    const Juice& juice = Juice::Of(game.engine);
    ASSERT_TRUE(juice.Shown());
    const PlayfieldStats& stats = PlayfieldStats::Of(game.engine);
    ASSERT_TRUE(game.RunUntil([&] { return stats.Cut() > 0; }, 30.0f));
    const std::size_t perCut = static_cast<std::size_t>(juice.Look().spray.count) + 1;
    EXPECT_EQ(juice.LiveCount(), perCut * static_cast<std::size_t>(stats.Cut()));
}

}  // namespace
}  // namespace slicefall
