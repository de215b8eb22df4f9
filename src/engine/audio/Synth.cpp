/*
 * Turns a set of sound parameters into samples, and reads those parameters from a data node with
 * their ranges checked. Read builds on ReadTone and adds the pitches and the mix settings, while
 * Render needs only the finished parameters. Rendering goes through Tone, once for a slide or once
 * per note, and each sample there is a wave value blended with noise, then shaped by the envelope
 * and the volume. The range checks keep out values the arithmetic cannot take, such as a pitch of
 * 0.
 */
#include "engine/audio/Synth.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <string>

namespace slicefall {

namespace {

constexpr double kTurn = 2.0 * std::numbers::pi;

// Walks the stages in order, taking each one's length off t, so t is always the time within the
// current stage. A stage of length 0 is never entered, which also avoids dividing by it. With
// attack 0.01, decay 0.1 and sustain 0.5, t = 0.06 is 0.05 into the decay and gives 0.75.
float Envelope(const SoundParams& p, double t) {
    if (t < p.attack) {
        return static_cast<float>(t / p.attack);
    }
    t -= p.attack;
    if (t < p.decay) {
        return static_cast<float>(1.0 - (1.0 - p.sustain) * t / p.decay);
    }
    t -= p.decay;
    if (t < p.hold) {
        return p.sustain;
    }
    t -= p.hold;
    return t < p.release ? static_cast<float>(p.sustain * (1.0 - t / p.release)) : 0.0f;
}

// The phase counts whole turns, so only its fraction matters: a triangle is -1 at 0, 1 at 0.5 and
// back towards -1 at the end. Square and saw are scaled to peaks of 0.6 and 0.7.
float Wave(SoundParams::Wave wave, double phase, float noise) {
    const double x = phase - std::floor(phase);
    switch (wave) {
        case SoundParams::Wave::Sine:
            return static_cast<float>(std::sin(kTurn * x));
        case SoundParams::Wave::Square:
            return x < 0.5 ? 0.6f : -0.6f;
        case SoundParams::Wave::Triangle:
            return static_cast<float>(x < 0.5 ? 4.0 * x - 1.0 : 3.0 - 4.0 * x);
        case SoundParams::Wave::Saw:
            return static_cast<float>(0.7 * (2.0 * x - 1.0));
        case SoundParams::Wave::Noise:
            return noise;
    }
    return 0.0f;
}

// One tone at a pitch sliding from `fromHz` to `toHz`, appended to `out`.
void Tone(const SoundParams& p, float fromHz, float toHz, int rate, std::uint32_t& noiseState,
          std::vector<float>& out) {
    const double length = p.attack + p.decay + p.hold + p.release;
    // A length of 0 gives no samples, so the division by length below is never reached.
    const auto count = static_cast<std::size_t>(length * rate);
    double phase = 0.0;
    for (std::size_t i = 0; i < count; ++i) {
        const double t = static_cast<double>(i) / rate;
        const double along = t / length;
        // Pitch slides by ratio, so a fall of an octave sounds even all the way.
        const double hz = fromHz * std::pow(static_cast<double>(toHz) / fromHz, along);
        // Summed step by step because the pitch changes: multiplying the current pitch by the
        // elapsed time would make the wave jump during a slide. From 400 to 100 Hz, the pitch
        // halfway is 200.
        phase += hz / rate;
        noiseState = noiseState * 1664525u + 1013904223u;
        // The upper 24 bits of the state, which a float holds exactly, are mapped from 0..16777215
        // to -1 up to just under 1. The state itself wraps at 32 bits.
        const float noise = static_cast<float>(noiseState >> 8) / 8388608.0f - 1.0f;
        const float tone = Wave(p.wave, phase, noise);
        const float mixed = (1.0f - p.noise) * tone + p.noise * noise;
        out.push_back(std::clamp(mixed * Envelope(p, t) * p.volume, -1.0f, 1.0f));
    }
}

}  // namespace

std::vector<float> Synth::Render(const SoundParams& params, int sampleRate) {
    std::vector<float> samples;
    // Starts from the same value on each call, and is passed by reference so that the noise runs
    // on from note to note instead of repeating.
    std::uint32_t noiseState = 0x2545F491u;
    if (params.notes.empty()) {
        Tone(params, params.startHz, params.endHz, sampleRate, noiseState, samples);
    }
    for (const float hz : params.notes) {
        Tone(params, hz, hz, sampleRate, noiseState, samples);
    }
    return samples;
}

float Synth::Ranged(const DataFile::Node& node, const char* field, float low, float high) {
    const float value = node.Float(field);
    // A NaN fails both comparisons, so the negated form rejects it as well.
    if (!(value >= low && value <= high)) {
        const auto shown = [](float v) {
            // Six decimals come out of to_string; trailing zeros go, then a bare point, so
            // 0.900000 reads 0.9 and 5.000000 reads 5.
            std::string text = std::to_string(v);
            text.erase(text.find_last_not_of('0') + 1);
            if (text.back() == '.') {
                text.pop_back();
            }
            return text;
        };
        node[field].Fail("must be from " + shown(low) + " to " + shown(high));
    }
    return value;
}

SoundParams Synth::ReadTone(const DataFile::Node& node) {
    node.RequireObject();
    SoundParams p;
    const std::string wave = node.String("wave");
    if (wave == "sine") {
        p.wave = SoundParams::Wave::Sine;
    } else if (wave == "square") {
        p.wave = SoundParams::Wave::Square;
    } else if (wave == "triangle") {
        p.wave = SoundParams::Wave::Triangle;
    } else if (wave == "saw") {
        p.wave = SoundParams::Wave::Saw;
    } else if (wave == "noise") {
        p.wave = SoundParams::Wave::Noise;
    } else {
        node["wave"].Fail("must be one of sine, square, triangle, saw, noise");
    }
    p.attack = Ranged(node, "attack", 0.0f, 5.0f);
    p.decay = Ranged(node, "decay", 0.0f, 5.0f);
    p.sustain = Ranged(node, "sustain", 0.0f, 1.0f);
    p.hold = Ranged(node, "hold", 0.0f, 5.0f);
    p.release = Ranged(node, "release", 0.0f, 5.0f);
    // Each stage may be 0 alone, but not all four, or the tone would have no samples.
    if (!(p.attack + p.decay + p.hold + p.release > 0.0f)) {
        node.Fail("must last: attack, decay, hold and release add up to 0");
    }
    p.noise = Ranged(node, "noise", 0.0f, 1.0f);
    p.volume = Ranged(node, "volume", 0.0f, 1.0f);
    return p;
}

SoundParams Synth::Read(const DataFile::Node& node) {
    SoundParams p = ReadTone(node);
    if (node.Has("notes")) {
        const DataFile::Node notes = node.Array("notes");
        // An empty list is refused because Render takes empty notes to mean a slide, which would
        // then run on the default pitches.
        if (notes.Size() == 0 || notes.Size() > 256) {
            notes.Fail("must hold 1 to 256 notes");
        }
        for (std::size_t i = 0; i < notes.Size(); ++i) {
            const float hz = notes.At(i).AsFloat();
            if (!(hz >= 20.0f && hz <= 10000.0f)) {
                notes.At(i).Fail("must be from 20 to 10000 Hz");
            }
            p.notes.push_back(hz);
        }
    } else {
        p.startHz = Ranged(node, "startHz", 20.0f, 10000.0f);
        p.endHz = Ranged(node, "endHz", 20.0f, 10000.0f);
    }
    // The mix fields may be left out: a sound alone in the mix needs none of them.
    if (node.Has("voices")) {
        const int voices = node.Int("voices");
        if (voices < 1 || voices > 16) {
            node["voices"].Fail("must be from 1 to 16");
        }
        p.mix.voices = voices;
    }
    if (node.Has("gap")) {
        p.mix.gap = Ranged(node, "gap", 0.0f, 2.0f);
    }
    if (node.Has("repeatVolume")) {
        p.mix.repeatVolume = Ranged(node, "repeatVolume", 0.0f, 1.0f);
    }
    if (node.Has("pitchVariation")) {
        p.mix.pitchVariation = Ranged(node, "pitchVariation", 0.0f, 12.0f);
    }
    if (node.Has("volumeVariation")) {
        p.mix.volumeVariation = Ranged(node, "volumeVariation", 0.0f, 0.9f);
    }
    return p;
}

}  // namespace slicefall
