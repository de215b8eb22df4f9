#pragma once

#include <vector>

namespace slicefall {

// How plays of one sound share the mix: how many may sound at once, how soon one may follow
// another, how much quieter a play is for each one still sounding, and how much each play's
// pitch and loudness wander, so that a sound heard hundreds of times a minute is neither a
// wall nor a machine gun.
struct SoundMix {
    int voices = 4;
    // Seconds from one start to the next; a play sooner than this is left out.
    float gap = 0.0f;
    // Gain of a play for each play of the same sound still sounding: 0.5 halves the second.
    float repeatVolume = 1.0f;
    // Each play's pitch moves by up to this many semitones either way, its gain by up to this
    // fraction either way.
    float pitchVariation = 0.0f;
    float volumeVariation = 0.0f;
};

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
    // Notes in Hz played one after another, each with the envelope, in place of the slide.
    std::vector<float> notes;
    SoundMix mix;
};

}  // namespace slicefall
