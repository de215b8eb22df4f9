/*
 * Checks sound from three ends: the limiter and mixer on exact samples, the play rules of Audio
 * through a backend that records them, and the composer on a short piece written as JSON.
 * Constant-level sounds let a single output sample tell which voice made it and at what gain.
 * Limiter and mixer both answer Latency() samples late, so outputs are read at that lag. The Audio
 * tests step an Engine to move time, ask for a cut by name and compare what reached the backend.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/Audio.h"
#include "engine/audio/Composer.h"
#include "engine/audio/Limiter.h"
#include "engine/audio/Mixer.h"
#include "engine/audio/Synth.h"
#include "engine/data/DataFile.h"
#include "engine/scene/Engine.h"

namespace slicefall {
namespace {

constexpr int kRate = 22050;

// Every sample holds the same level, so reading between samples or at another rate still gives
// exactly that level, and the output shows gain and timing alone.
std::shared_ptr<const Sound> Constant(std::size_t length, float level) {
    auto sound = std::make_shared<Sound>();
    sound->sampleRate = kRate;
    sound->samples.assign(length, level);
    return sound;
}

std::vector<float> Render(Mixer& mixer, std::size_t count) {
    std::vector<float> out(count);
    mixer.Render(out);
    return out;
}

TEST(Limiter, KeepsEverySumUnderTheCeilingAndAQuietOneAsItWas) {
    Limiter limiter(kRate);
    const auto lag = static_cast<std::size_t>(limiter.Latency());
    // A peak of 0.5 needs no limiting, so the test asks for bit-equal samples: the gain has to be
    // exactly 1 and the only change a delay.
    std::vector<float> quiet(2000);
    for (std::size_t i = 0; i < quiet.size(); ++i) {
        quiet[i] = 0.5f * std::sin(static_cast<float>(i) * 0.05f);
    }
    std::vector<float> out = quiet;
    limiter.Process(out);
    // The last lag samples of the quiet wave are still inside the limiter here, so the comparison
    // stops short of them. They come out at the front of the next block, because the same limiter
    // goes on to the loud one.
    for (std::size_t i = 0; i + lag < out.size(); ++i) {
        ASSERT_EQ(out[i + lag], quiet[i]) << "sample " << i;
    }

    // Four loud voices at once, and a lone spike: turned down as a whole, not chopped.
    std::vector<float> loud(4000);
    for (std::size_t i = 0; i < loud.size(); ++i) {
        loud[i] = 4.0f * 0.6f * std::sin(static_cast<float>(i) * 0.05f);
    }
    // This replaces one sample of the wave, whose own peaks are 4 * 0.6 = 2.4.
    loud[3000] = 9.0f;
    std::vector<float> limited = loud;
    limiter.Process(limited);
    float most = 0.0f;
    for (const float s : limited) {
        most = std::max(most, std::fabs(s));
    }
    EXPECT_LE(most, Limiter::CEILING);
    // The lower bound rules out a limiter that meets the ceiling by turning everything almost
    // silent.
    EXPECT_GT(most, 0.8f * Limiter::CEILING);
    // Once the first peak has set the gain, the wave keeps its shape at one lower gain.
    float low = 1.0f, high = 0.0f;
    // One period is about 126 samples, so the window opens about four periods in, after the gain
    // has settled, and closes 100 samples before the spike, whose deeper cut would widen the
    // spread.
    for (std::size_t i = 500; i < 2900; ++i) {
        // Near a zero crossing the quotient is mostly rounding error, or a division by zero, so
        // just the larger samples are measured.
        if (std::fabs(loud[i]) > 0.5f) {
            const float gain = limited[i + lag] / loud[i];
            low = std::min(low, gain);
            high = std::max(high, gain);
        }
    }
    // The 2.4 peak should land on the ceiling, which makes the gain CEILING / 2.4. The small
    // spread below shows that the gain holds from crest to crest instead of following the wave,
    // which would distort it.
    EXPECT_NEAR(low, Limiter::CEILING / 2.4f, 0.01f);
    EXPECT_LT(high - low, 0.005f);
}

TEST(Mixer, PlacesVoicesAtTheirSampleAndLoopsTheMusic) {
    Mixer mixer(kRate);
    const auto lag = static_cast<std::size_t>(mixer.Latency());
    // The voice holds sound, gain and rate. This one covers samples 50 to 149.
    mixer.Play({Constant(100, 0.25f), 1.0f, 1.0f}, 50);
    // Read twice as fast: half as long.
    mixer.Play({Constant(100, 0.125f), 2.0f, 2.0f}, 300);
    // The loop is 400 samples long and starts at 1000, so its notes fall at 1000 + 400n and 1200 +
    // 400n.
    auto score = std::make_shared<Score>();
    score->sampleRate = kRate;
    score->length = 400;
    score->notes = {{0, {Constant(10, 0.5f), 1.0f, 1.0f}}, {200, {Constant(10, 0.5f), 0.5f, 1.0f}}};
    mixer.StartMusic(score, 1000);
    // Start and stop are both given as sample positions before anything is rendered, so the mixer
    // has to apply them in the middle of a block.
    mixer.StopMusic(1900);
    const std::vector<float> out = Render(mixer, 3000);
    const auto at = [&](std::size_t i) { return out[i + lag]; };
    EXPECT_EQ(at(49), 0.0f);
    EXPECT_EQ(at(50), 0.25f);
    EXPECT_EQ(at(148), 0.25f);
    EXPECT_EQ(at(150), 0.0f);
    // Level 0.125 at gain 2 gives 0.25. At rate 2, output 348 reads source sample 96, and the 100
    // samples run out at output 350.
    EXPECT_EQ(at(300), 0.25f);
    EXPECT_EQ(at(348), 0.25f);
    EXPECT_EQ(at(352), 0.0f);
    // Notes at 1000, 1200, 1400, ... until the stop at 1900; the second of each loop is softer.
    for (const std::size_t note : {1000u, 1400u, 1800u}) {
        EXPECT_EQ(at(note + 5), 0.5f) << note;
    }
    for (const std::size_t note : {1200u, 1600u}) {
        EXPECT_EQ(at(note + 5), 0.25f) << note;
    }
    // The third loop's second note would have begun at 2000, after the stop.
    EXPECT_EQ(at(2005), 0.0f);
    // Finished voices have to be dropped, not kept as silent ones.
    EXPECT_EQ(mixer.Voices(), 0u);
}

// Plays as the backend receives them.
class Heard : public AudioBackend {
  public:
    // Keeps a copy of each voice, so the tests can look at gain and rate after the call has
    // returned.
    void Play(const Voice& voice, double atSeconds) override { plays.push_back({voice, atSeconds}); }
    void StartMusic(const std::shared_ptr<const Score>&, double) override {}
    void StopMusic(double) override {}
    struct Play_ {
        Voice voice;
        double at;
    };
    std::vector<Play_> plays;
};

// The extra fields are pasted in after the volume, so a non-empty text has to begin with its own
// comma. Attack 0, decay 0.1, hold 0 and release 0.1 make the cut 0.2 s long.
DataFile Sounds(const std::string& cut) {
    return DataFile::Parse(R"({"cut": {"wave": "sine", "attack": 0.0, "decay": 0.1, "sustain": 0.5,
        "hold": 0.0, "release": 0.1, "startHz": 440, "endHz": 440, "noise": 0, "volume": 0.5)" +
                               cut + "}}",
                           "sounds.json");
}

TEST(AudioMix, APlayOverTheVoiceLimitOrWithinTheGapIsLeftOutAndRepeatsAreQuieter) {
    Engine engine;
    Heard heard;
    Audio& audio = Audio::Of(engine);
    audio.Load(Sounds(R"(, "voices": 2, "gap": 0.05, "repeatVolume": 0.5)").Root(), engine);
    audio.SetBackend(&heard, engine);
    // The cut lasts 0.2 s. Asked at 0, 0.02 (in the gap), 0.1 (a second voice), 0.15 (a third
    // while two sound), 0.25 (the first has ended), 0.5 (alone again).
    struct Ask {
        double at;
        bool played;
        float gain;
    };
    // At 0.1 the voice from 0 still sounds, so the repeat gets 0.5. At 0.15 those two fill the
    // limit. At 0.25 just the one from 0.1 is left, until 0.3, so the gain is 0.5 again. By 0.5
    // the last one, ended at 0.45, is gone and the gain is back to 1.
    const Ask asks[] = {{0.0, true, 1.0f},   {0.02, false, 0.0f}, {0.1, true, 0.5f},
                        {0.15, false, 0.0f}, {0.25, true, 0.5f},  {0.5, true, 1.0f}};
    std::size_t played = 0;
    for (const Ask& ask : asks) {
        // Time moves in whole steps, so an ask can come slightly late. One step more changes no
        // row: at 0.26 the voice from 0.1 still sounds and the one from 0 is over.
        while (engine.GetTime().UnscaledTime() + 1e-9 < ask.at) {
            engine.Step(0.01f);
        }
        audio.Play("cut", engine);
        // Stops the test on a wrong count, since the checks below read the last recorded play.
        ASSERT_EQ(heard.plays.size(), played + (ask.played ? 1 : 0)) << "at " << ask.at;
        if (ask.played) {
            EXPECT_FLOAT_EQ(heard.plays.back().voice.gain, ask.gain) << "at " << ask.at;
            EXPECT_EQ(heard.plays.back().voice.rate, 1.0f);
            ++played;
        }
    }
    // The recorder is destroyed before the engine, being declared after it, so it is detached
    // first and the engine's Audio keeps no pointer to it.
    audio.SetBackend(nullptr, engine);
}

TEST(AudioMix, EachPlayVariesWithinItsBoundsWithoutTouchingTheGamesRandomSource) {
    Engine engine;
    Heard heard;
    Audio& audio = Audio::Of(engine);
    // With a play each 0.05 s and cuts of 0.2 s, about four sound at once. That is far below 16
    // voices, so all 200 plays have to arrive.
    audio.Load(Sounds(R"(, "voices": 16, "pitchVariation": 2, "volumeVariation": 0.2)").Root(),
               engine);
    audio.SetBackend(&heard, engine);
    // A copy of the engine's generator in its present state. If the plays drew even one number
    // from the engine's own, the next draws would differ.
    Random untouched = engine.GetRandom();
    for (int i = 0; i < 200; ++i) {
        audio.Play("cut", engine);
        engine.Step(0.05f);
    }
    ASSERT_EQ(heard.plays.size(), 200u);
    EXPECT_EQ(engine.GetRandom().NextUInt(), untouched.NextUInt());
    float lowest = 10.0f, highest = 0.0f;
    for (const auto& play : heard.plays) {
        EXPECT_GE(play.voice.gain, 0.8f - 1e-6f);
        EXPECT_LE(play.voice.gain, 1.2f + 1e-6f);
        lowest = std::min(lowest, play.voice.rate);
        highest = std::max(highest, play.voice.rate);
    }
    // Two semitones either way is a rate from about 0.891 to 1.122. The whole range spans four
    // semitones, and the last check wants more than three of them seen.
    EXPECT_GE(lowest, std::exp2(-2.0f / 12.0f) - 1e-6f);
    EXPECT_LE(highest, std::exp2(2.0f / 12.0f) + 1e-6f);
    // Spread over most of the range, not stuck at one pitch.
    EXPECT_GT(highest / lowest, std::exp2(3.0f / 12.0f));
    audio.SetBackend(nullptr, engine);
}

TEST(Composer, PlaysTheFormsPartsInOrderWithTheirVariations) {
    const DataFile music = DataFile::Parse(R"({
        "wave": "triangle", "attack": 0.01, "decay": 0.05, "sustain": 0.5, "hold": 0.0,
        "release": 0.05, "noise": 0, "volume": 0.2, "step": 0.1,
        "sections": [{"notes": [440, 0, 660, 550], "steps": [2, 2, 4, 8]}],
        "variations": [{"transpose": 0, "volume": 1.0, "every": 1, "bass": false},
                       {"transpose": 12, "volume": 0.5, "every": 2, "bass": true}],
        "form": [[0, 0], [0, 1]]})",
                                           "music.json");
    const MusicParams params = Composer::Read(music.Root());
    // The steps add up to 2 + 2 + 4 + 8 = 16, or 1.6 s at 0.1 s each, and the form plays the
    // section twice.
    EXPECT_NEAR(Composer::Length(params), 3.2, 1e-6);
    const Score score = Composer::Compose(params, kRate);
    EXPECT_EQ(score.length, std::llround(3.2 * kRate));
    const auto step = [](int n) { return std::llround(n * 0.1 * kRate); };
    // As written: three notes, the bar's first accented. Then every second note an octave up
    // and softer, with an octave-low note under each bar (the first over 440 Hz made 880).
    struct Expected {
        std::int64_t at;
        float gain;
    };
    // A bar is eight steps, so the notes at 0 and 8 get the 1.25 accent, and the 0 Hz entry is a
    // rest that makes no note. In the second pass the rest still counts: entries 0 and 2 are kept,
    // at steps 16 and 20, with gains 1.25 * 0.5 and 0.5. The bass gets 0.5 * 0.7 at each bar, with
    // no accent.
    const Expected expected[] = {{step(0), 1.25f},   {step(4), 1.0f},          {step(8), 1.25f},
                                 {step(16), 0.625f}, {step(16), 0.5f * 0.7f},  {step(20), 0.5f},
                                 {step(24), 0.35f}};
    ASSERT_EQ(score.notes.size(), std::size(expected));
    for (std::size_t i = 0; i < score.notes.size(); ++i) {
        EXPECT_EQ(score.notes[i].at, expected[i].at) << "note " << i;
        EXPECT_FLOAT_EQ(score.notes[i].voice.gain, expected[i].gain) << "note " << i;
    }
    // A held note lasts its steps: the eight-step bass outlasts the two-step first note.
    EXPECT_GT(score.notes[4].voice.sound->samples.size(),
              score.notes[0].voice.sound->samples.size() + static_cast<std::size_t>(step(5)));
}

}  // namespace
}  // namespace slicefall
