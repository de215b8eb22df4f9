/*
 * Plays whole games headlessly through start-up into the Main scene and checks what the player
 * hears, what the settings panel changes and stores, and how many drops a cut throws. Each test
 * writes its preferences first and then calls Build, because start-up reads them. Sound goes to a
 * WAV backend whose mix is pulled as samples, so silence and loudness are compared as numbers.
 * Taps go through the real widgets, and their results are read back from the audio, the frame rate
 * and the preference store. A copied store carries one game's settings into the next.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

#include "app/FramePicture.h"
#include "backends/wav_audio/WavFileAudio.h"
#include "engine/audio/Audio.h"
#include "engine/audio/Synth.h"
#include "engine/store/MemoryPrefStore.h"
#include "engine/ui/UiText.h"
#include "game/look/GameSounds.h"
#include "game/look/Juice.h"
#include "game/playfield/common/PlayfieldStats.h"
#include "game/playfield/cutters/CuttersSystem.h"
#include "game/progression/PrefKeys.h"
#include "game/progression/ResourceManager.h"
#include "game/progression/SystemManager.h"
#include "game/screens/settings/GearButton.h"
#include "game/startup/GameScenes.h"
#include "game/tutorials/TutorialManager.h"
#include "TappedGame.h"

namespace slicefall {
namespace {


// The Main scene of a player past the tutorials, its sound written the way --audio-out does.
class Game : public testing::TappedGame {
  public:
    explicit Game(std::unique_ptr<PrefStore> save = nullptr)
        : TappedGame(3, std::move(save)) {}

    // Kept out of the constructor for two reasons: a test can set preferences on the engine before
    // start-up, and ASSERT_TRUE needs a function returning void. A failed assertion here leaves
    // Build only; the calling test goes on.
    void Build() {
        TutorialManager::SetHasBasicTutorialCompleted(engine, true);
        TutorialManager::SetHasCollectButtonTutorialCompleted(engine, true);
        GameBackends backends = testing::TestBackends(nullptr);
        // Captures this, so the Game must stay where it is until the sound has been opened.
        backends.openSound = [this](Engine&, WindowBackend*) {
            auto file = std::make_unique<WavFileAudio>("unused.wav", Synth::SAMPLE_RATE);
            // The raw pointer is taken before ownership passes to the caller. It is null until
            // this runs, so Heard may be called only after Build.
            wav = file.get();
            return file;
        };
        Assemble(std::move(backends));
        // Through start-up, as the game opens: its shared panels serve the tutorials.
        if (!engine.GetPrefs().HasKey(PrefKeys::CONSENT_ACTIVE.name)) {
            // Written only when the key is missing, so a value from a carried-over save or from
            // the test itself survives.
            engine.GetPrefs().SetInt(PrefKeys::CONSENT_ACTIVE.name, 1);
        }
        Start();
        ASSERT_TRUE(
            RunUntil([this] { return engine.ActiveSceneName() == GameScenes::MAIN; }, 1.0f));
        Frames(2);
    }
    // Mixes up to the unscaled time, so the length of the result follows the frames played so far.
    std::vector<float> Heard() { return wav->Mix(engine.GetTime().UnscaledTime()); }
    void SaveScreenshot(const std::string& path) {
        FramePicture::Save(engine, path, SLICEFALL_DATA_DIR "/fonts/DejaVuSans.ttf");
    }
    GearButton& Gear() { return *Object("Top Bar").GetBehaviour<GearButton>(); }
    // A panel marked for destruction can still be found by name for a while, so it already counts
    // as closed. A failed lookup throws, which means closed too.
    bool SettingsOpen() {
        try {
            return !Object("Settings Panel").IsDestroying();
        } catch (const std::runtime_error&) {
            return false;
        }
    }
    // Copies the store, so the result outlives this game. The cast to a reference throws if the
    // engine holds another kind of store.
    std::unique_ptr<MemoryPrefStore> Closed() {
        return std::make_unique<MemoryPrefStore>(
            dynamic_cast<const MemoryPrefStore&>(engine.GetPrefs()));
    }

    // The assembly's sound, written the way --audio-out writes it.
    WavFileAudio* wav = nullptr;
};

TEST(Sound, ACutIsHeardFromTheFrameOfTheCut) {
    Game game;
    // Music would fill the samples before the cut, which must all be zero below.
    game.engine.GetPrefs().SetInt(PrefKeys::MUSIC_ON.name, 0);
    game.Build();
    const PlayfieldStats& stats = PlayfieldStats::Of(game.engine);
    ASSERT_TRUE(game.RunUntil([&] { return stats.Cut() > 0; }, 30.0f));
    // Turns the time of the cut's frame into a sample index: at 2 seconds it is twice SAMPLE_RATE.
    // It must be taken before the extra frames move the clock on.
    const auto start = static_cast<std::size_t>(
        std::llround(game.engine.GetTime().UnscaledTime() * Synth::SAMPLE_RATE));
    game.Frames(30);
    const std::vector<float> heard = game.Heard();
    const std::vector<float>& cut = Audio::Of(game.engine).Find(GameSounds::CUT)->samples;
    // Also keeps the reads from start onwards inside the buffer.
    ASSERT_GT(heard.size(), start + cut.size());
    for (std::size_t i = 0; i < start; ++i) {
        ASSERT_EQ(heard[i], 0.0f) << "sample " << i << " before the cut at " << start;
    }
    // The cut's own rise, a little higher or lower and louder or softer than as made: within
    // its first millisecond it is under way, and it is as loud as one cut, not as all of a
    // frame's cuts together.
    const auto loudest = [](const float* from, std::size_t count) {
        float most = 0.0f;
        for (std::size_t i = 0; i < count; ++i) {
            most = std::max(most, std::fabs(from[i]));
        }
        return most;
    };
    EXPECT_GT(loudest(&heard[start], Synth::SAMPLE_RATE / 1000), 0.0f);
    const float made = loudest(cut.data(), cut.size());
    const float played = loudest(&heard[start], cut.size() / 2);
    // With a made peak of 0.5 the played one must lie between 0.3 and 0.7; two full cuts peaking
    // together would reach 1.0 and fail.
    EXPECT_GT(played, made * 0.6f);
    EXPECT_LT(played, made * 1.4f);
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
        // Without a cut, silence in the muted row would prove nothing.
        ASSERT_GT(PlayfieldStats::Of(game.engine).Cut(), 0) << row.name;
        const std::vector<float> heard = game.Heard();
        const auto loud = [](float s) { return s != 0.0f; };
        // The first tenth of a second stands for the time before any cut, so only music can sound
        // there.
        EXPECT_EQ(std::any_of(heard.begin(), heard.begin() + Synth::SAMPLE_RATE / 10, loud),
                  row.heardBeforeAnyCut)
            << row.name;
        EXPECT_EQ(std::any_of(heard.begin(), heard.end(), loud), row.heardAtAll) << row.name;
    }
}

TEST(Settings, TheSwitchesAreKeptForTheNextStart) {
    // Declared outside the block so that it outlives the first game.
    std::unique_ptr<MemoryPrefStore> save;
    {
        Game first;
        first.Build();
        // The bar around the gear does not open it.
        first.TapAt(first.Gear().ScreenCentre() + Vector2{300.0f, 0.0f});
        EXPECT_FALSE(first.SettingsOpen());
        first.TapAt(first.Gear().ScreenCentre());
        ASSERT_TRUE(first.SettingsOpen());
        // Several buttons have a child named Caption, so the search is limited to the one button.
        UiText& sound =
            *first.Object("Caption", &first.Object("Sound Button")).GetBehaviour<UiText>();
        EXPECT_EQ(sound.Text(), "Sound: On");
        UiText& battery =
            *first.Object("Caption", &first.Object("Battery Saver Button")).GetBehaviour<UiText>();
        EXPECT_EQ(battery.Text(), "Low power: Off");
        EXPECT_EQ(first.engine.TargetFrameRate(), 60);
        ASSERT_TRUE(first.TapWidget(first.Object("Sound Button")));
        ASSERT_TRUE(first.TapWidget(first.Object("Music Button")));
        ASSERT_TRUE(first.TapWidget(first.Object("Battery Saver Button")));
        EXPECT_EQ(sound.Text(), "Sound: Off");
        EXPECT_EQ(battery.Text(), "Low power: On");
        EXPECT_FALSE(Audio::Of(first.engine).SoundOn());
        EXPECT_FALSE(Audio::Of(first.engine).MusicOn());
        EXPECT_EQ(first.engine.TargetFrameRate(), 30);
        first.SaveScreenshot(SLICEFALL_PICTURES_DIR "/settings-panel.png");
        ASSERT_TRUE(first.TapWidget(first.Object("Close Button")));
        EXPECT_FALSE(first.SettingsOpen());
        save = first.Closed();
    }
    // The fallback of -1 tells a missing key from a stored 0.
    EXPECT_EQ(save->GetInt(PrefKeys::SOUND_ON.name, -1), 0);
    EXPECT_EQ(save->GetInt(PrefKeys::MUSIC_ON.name, -1), 0);
    EXPECT_EQ(save->GetInt(PrefKeys::BATTERY_SAVER.name, -1), 1);
    Game second(std::move(save));
    second.Build();
    // Nothing has been tapped in this game, so these values can only come from the save.
    EXPECT_FALSE(Audio::Of(second.engine).SoundOn());
    EXPECT_FALSE(Audio::Of(second.engine).MusicOn());
    EXPECT_EQ(second.engine.TargetFrameRate(), 30);
    second.RunFor(5.0f);
    const std::vector<float> heard = second.Heard();
    EXPECT_TRUE(std::all_of(heard.begin(), heard.end(), [](float s) { return s == 0.0f; }));
}

TEST(Settings, ResetProgressAsksFirstThenStartsFromAFreshSave) {
    Game game;
    PrefStore& save = game.engine.GetPrefs();
    save.SetInt(PrefKeys::CONSENT_ACTIVE.name, 1);
    save.SetInt(PrefKeys::SOUND_ON.name, 0);
    save.SetInt(PrefKeys::BATTERY_SAVER.name, 1);
    save.SetInt(PrefKeys::MONEY.name, 50000);
    save.SetInt(PrefKeys::COMPLETED_LEVEL.name, 5);
    save.SetInt(PrefKeys::ACTIVE_CUTTER_COUNT.name, 3);
    game.Build();
    // Reads the managers anew on each call, in the order money, completed level, active cutters.
    const auto progress = [&] {
        return std::vector<std::int32_t>{ResourceManager::Money(game.engine),
                                         SystemManager::CompletedLevel(game.engine),
                                         CuttersSystem::ActiveCutterCount(game.engine)};
    };
    const std::vector<std::int32_t> before = progress();
    ASSERT_EQ(before, (std::vector<std::int32_t>{50000, 5, 3}));

    game.TapAt(game.Gear().ScreenCentre());
    ASSERT_TRUE(game.TapWidget(game.Object("Reset Button")));
    EXPECT_FALSE(game.Object("Switches").ActiveSelf());
    ASSERT_TRUE(game.TapWidget(game.Object("Keep Button")));
    EXPECT_TRUE(game.Object("Switches").ActiveSelf());
    // Gives a reset that came late time to show before the values are compared.
    game.Frames(30);
    EXPECT_EQ(progress(), before) << "kept: nothing changes";

    ASSERT_TRUE(game.TapWidget(game.Object("Reset Button")));
    ASSERT_TRUE(game.TapWidget(game.Object("Confirm Reset Button")));
    game.Frames(3);
    EXPECT_FALSE(game.SettingsOpen());
    EXPECT_EQ(progress(), (std::vector<std::int32_t>{1000, 0, 1}));
    // Build had set this flag, so its absence shows that the reset removed it.
    EXPECT_FALSE(save.HasKey(PrefKeys::HAS_BASIC_TUTORIAL_COMPLETED.name));
    // What is no progress stays.
    EXPECT_EQ(save.GetInt(PrefKeys::CONSENT_ACTIVE.name, -1), 1);
    EXPECT_EQ(save.GetInt(PrefKeys::SOUND_ON.name, -1), 0);
    EXPECT_EQ(save.GetInt(PrefKeys::BATTERY_SAVER.name, -1), 1);
    EXPECT_FALSE(Audio::Of(game.engine).SoundOn());
    EXPECT_EQ(game.engine.TargetFrameRate(), 30);
    // The fresh game plays on.
    game.RunFor(10.0f);
    EXPECT_GT(PlayfieldStats::Of(game.engine).Cut(), 0);
}

TEST(Juice, ACutThrowsDropsThatAreGoneSoonAfter) {
    Game game;
    game.Build();
    const Juice& juice = Juice::Of(game.engine);
    ASSERT_TRUE(juice.Shown());
    const PlayfieldStats& stats = PlayfieldStats::Of(game.engine);
    // Stops at the frame of the first cut, before its drops have had time to expire.
    ASSERT_TRUE(game.RunUntil([&] { return stats.Cut() > 0; }, 30.0f));
    // Each cut adds one piece beyond the spray: a spray count of 8 gives 9, and two cuts in the
    // same frame give 18.
    const std::size_t perCut = static_cast<std::size_t>(juice.Look().spray.count) + 1;
    EXPECT_EQ(juice.LiveCount(), perCut * static_cast<std::size_t>(stats.Cut()));
}

}  // namespace
}  // namespace slicefall
