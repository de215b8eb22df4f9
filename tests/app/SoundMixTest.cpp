/*
 * Plays the real game without a window on a prepared save, has it write its sound to a WAV file
 * and holds the measured figures against limits. Each game test goes through Play, which copies
 * the save, sets the sound and music switches in the copy, waits for the game to end and reads the
 * file back. The last test needs no game: it feeds the measures with sounds computed here, so a
 * wrong figure can be told from a wrong mix.
 */
#include <sqlite3.h>

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <iostream>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "GameProcess.h"
#include "SoundFigures.h"

// The late game's sound, as --audio-out writes it: six cutters cutting some 300 fruit a minute
// on the level-12 save, with the bot collecting and buying.
namespace {

namespace fs = std::filesystem;
using slicefall::testing::GameProcess;
using slicefall::testing::Wav;

const fs::path kLevel12Save = fs::path(SLICEFALL_TEST_DATA) / "level12-six-cutters.db";
const fs::path kWork = fs::path(SLICEFALL_TEST_WORK) / "sound-mix";

// Writes the switch straight into the save's database, so it has to run while no game has the save
// open: Play calls it between the copy and the start.
void SetSwitch(const fs::path& save, const char* key, bool on) {
    sqlite3* db = nullptr;
    if (sqlite3_open_v2(save.c_str(), &db, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK) {
        // SQLite usually hands back a handle even when opening fails, and that handle still has to
        // be closed.
        sqlite3_close(db);
        throw std::runtime_error("cannot open " + save.string());
    }
    sqlite3_stmt* row = nullptr;
    sqlite3_prepare_v2(db, "INSERT OR REPLACE INTO prefs VALUES (?, 0, ?)", -1, &row, nullptr);
    sqlite3_bind_text(row, 1, key, -1, SQLITE_STATIC);
    sqlite3_bind_int(row, 2, on ? 1 : 0);
    // The result is held until the statement and the database are released, so the throw below
    // leaks neither. A failed prepare also ends there, since stepping a null statement does not
    // give SQLITE_DONE.
    const int done = sqlite3_step(row);
    sqlite3_finalize(row);
    sqlite3_close(db);
    if (done != SQLITE_DONE) {
        throw std::runtime_error("cannot set " + std::string(key));
    }
}

// Plays a copy of the level-12 save for `seconds` with the switches given and returns what
// it wrote; a spectrogram of it goes to the build folder when sox is there to draw it.
Wav Play(const std::string& name, int seconds, bool soundOn, bool musicOn) {
    fs::create_directories(kWork);
    const fs::path save = kWork / (name + ".db");
    const fs::path wav = kWork / (name + ".wav");
    // The bot changes the save it plays, so it gets a fresh copy each time and the test data stays
    // as it is.
    fs::copy_file(kLevel12Save, save, fs::copy_options::overwrite_existing);
    SetSwitch(save, "Settings.SoundOn", soundOn);
    SetSwitch(save, "Settings.MusicOn", musicOn);
    GameProcess game(SLICEFALL_BINARY,
                     {"--headless", "--autoplay", "--seconds", std::to_string(seconds), "--seed",
                      "1", "--save", save.string(), "--audio-out", wav.string()},
                     kWork / (name + ".log"));
    // The sound file is read only after the game has ended. A bad exit code is noted without
    // stopping, and ReadWav throws if there is no usable file.
    const GameProcess::End end = game.Wait();
    EXPECT_EQ(end.exitCode, 0) << "see " << (kWork / (name + ".log"));
#ifdef SLICEFALL_SOX
    const fs::path picture = fs::path(SLICEFALL_PICTURES_DIR) / ("sound-" + name + ".png");
    GameProcess sox(SLICEFALL_SOX,
                    {wav.string(), "-n", "spectrogram", "-x", "1200", "-y", "257", "-t",
                     "slicefall: " + name + ", level-12 save, " + std::to_string(seconds) + " s",
                     "-o", picture.string()},
                    kWork / (name + "-sox.log"));
    EXPECT_EQ(sox.Wait().exitCode, 0);
#endif
    return slicefall::testing::ReadWav(wav);
}

TEST(SoundMix, TheLateGameEffectsNeitherClipNorMakeAWall) {
    const Wav heard = Play("effects", 60, true, false);
    const slicefall::testing::SoundFigures figures = slicefall::testing::Measure(heard);
    std::cout << "effects, music off: " << figures.clipped << " clipped samples, "
              << figures.loudShare * 100.0 << " % of 50 ms windows above -30 dBFS\n";
    // Silence would meet both limits below, so a least share of loud windows is asked for first.
    ASSERT_GT(figures.loudShare, 0.05) << "the cuts are not heard at all";
    EXPECT_EQ(figures.clipped, 0);
    EXPECT_LE(figures.loudShare, 0.45);
}

TEST(SoundMix, EffectsOverTheMusicNeverClip) {
    const slicefall::testing::SoundFigures figures =
        slicefall::testing::Measure(Play("mix", 60, true, true));
    std::cout << "effects and music: " << figures.clipped << " clipped samples\n";
    EXPECT_EQ(figures.clipped, 0);
}

TEST(SoundMix, TheMusicGoesAtLeast45SecondsBeforeItsLoudnessRepeats) {
    // LoudnessRepeat looks no further than half of the sound, so a search up to 50 s takes a run
    // of 100 s.
    const Wav heard = Play("music", 100, false, true);
    const std::optional<double> repeat = slicefall::testing::LoudnessRepeat(heard, 50.0);
    std::cout << "music alone: loudness repeats "
              << (repeat ? "after " + std::to_string(*repeat) + " s" : "not within 50 s")
              << '\n';
    // A silent file has no repeat either and would pass without this.
    ASSERT_GT(slicefall::testing::Measure(heard).loudShare, 0.2) << "no music heard";
    if (repeat) {
        EXPECT_GE(*repeat, 45.0);
    }
}

// The measures themselves, on sounds made here whose figures are known.
TEST(SoundFigures, CountWhatTheyMeasure) {
    constexpr int kRate = 22050;
    const auto tone = [](double seconds, double level) {
        Wav wav{kRate, std::vector<std::int16_t>(static_cast<std::size_t>(seconds * kRate))};
        for (std::size_t i = 0; i < wav.samples.size(); ++i) {
            wav.samples[i] = static_cast<std::int16_t>(std::lround(
                level * 32767.0 * std::sin(static_cast<double>(i) * 0.1)));
        }
        return wav;
    };
    // A sine of amplitude a has an RMS of a / sqrt 2: -30 dBFS is an amplitude of about 0.0447.
    EXPECT_EQ(slicefall::testing::Measure(tone(2.0, 0.04)).loudShare, 0.0);
    // 0.04 comes to about -31 dBFS and 0.05 to about -29, one dB on either side of the limit.
    EXPECT_EQ(slicefall::testing::Measure(tone(2.0, 0.05)).loudShare, 1.0);
    Wav clipped = tone(1.0, 0.5);
    // Full scale counts at both ends, 32766 does not, and the tone itself reaches only half scale:
    // two in all.
    clipped.samples[10] = 32767;
    clipped.samples[20] = -32768;
    clipped.samples[30] = 32766;
    EXPECT_EQ(slicefall::testing::Measure(clipped).clipped, 2);

    // Bursts of eight loudnesses, one every 0.7 s: the pattern comes round every 5.6 s.
    Wav pattern{kRate, std::vector<std::int16_t>(30 * kRate, 0)};
    // All eight differ, so a shift by fewer bursts sets unlike loudnesses against each other; only
    // 8 x 0.7 s lines them up.
    const double levels[] = {0.5, 0.1, 0.3, 0.05, 0.4, 0.2, 0.02, 0.25};
    // The last burst starts at 41 x 0.7 = 28.7 s and lasts 0.2 s, so it stays inside the 30 s
    // buffer.
    for (int burst = 0; burst * 0.7 < 29.0; ++burst) {
        const auto from = static_cast<std::size_t>(burst * 0.7 * kRate);
        for (std::size_t i = 0; i < static_cast<std::size_t>(0.2 * kRate); ++i) {
            pattern.samples[from + i] = static_cast<std::int16_t>(std::lround(
                levels[burst % 8] * 32767.0 * std::sin(static_cast<double>(i) * 0.2)));
        }
    }
    const std::optional<double> repeat = slicefall::testing::LoudnessRepeat(pattern, 14.0);
    ASSERT_TRUE(repeat.has_value());
    EXPECT_NEAR(*repeat, 5.6, 0.02);
    // The same sound with a limit below its 5.6 s period has to give no repeat.
    EXPECT_FALSE(slicefall::testing::LoudnessRepeat(pattern, 5.0).has_value());
}

}  // namespace
