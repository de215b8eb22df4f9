#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/audio/SoundParams.h"

namespace slicefall {

// A made sound, shared by every play of it.
struct Sound {
    std::string name;
    int sampleRate = 0;
    std::vector<float> samples;
    SoundMix mix;
};

// One play of a sound: its gain, and the speed it is read at (1.1 is about a semitone and a
// half up, and a little shorter).
struct Voice {
    std::shared_ptr<const Sound> sound;
    float gain = 1.0f;
    float rate = 1.0f;
};

struct Score;

// Where the game's sounds go: a player, a file. Times are the engine's real seconds at the
// frame that asked, so a writer can put each sound at its frame. Every backend sums the voices
// with the engine's Mixer, so the speakers and a file hear the same mix.
class AudioBackend {
  public:
    virtual ~AudioBackend() = default;
    virtual void Play(const Voice& voice, double atSeconds) = 0;
    // The music loops from `atSeconds` until stopped.
    virtual void StartMusic(const std::shared_ptr<const Score>& music, double atSeconds) = 0;
    virtual void StopMusic(double atSeconds) = 0;
};

}  // namespace slicefall
