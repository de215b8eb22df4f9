#pragma once

#include <vector>

namespace slicefall {

// One synthesised effect: a wave, its loudness envelope, a pitch sliding from start to end,
// and how much noise is mixed into the tone.
struct SoundParams {
    enum class Wave { Sine, Square, Triangle, Saw, Noise };

    Wave wave = Wave::Sine;
    // Envelope, seconds: rise to full, fall to the sustain level, hold, fade out.
    float attack = 0.005f, decay = 0.05f, sustain = 0.5f, hold = 0.05f, release = 0.05f;
    float startHz = 440.0f, endHz = 440.0f;
    // 0: the pure wave; 1: noise only.
    float noise = 0.0f;
    float volume = 0.5f;
    // Notes in Hz played one after another, each with the envelope, in place of the slide:
    // how the music loop is written.
    std::vector<float> notes;
};

}  // namespace slicefall
