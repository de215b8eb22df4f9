#pragma once

#include <memory>
#include <string>
#include <vector>

namespace slicefall {

// A made sound, shared by every play of it.
struct Sound {
    std::string name;
    int sampleRate = 0;
    std::vector<float> samples;
};

// Where the game's sounds go: a player, a file. Times are the engine's real seconds at the
// frame that asked, so a writer can put each sound at its frame.
class AudioBackend {
  public:
    virtual ~AudioBackend() = default;
    virtual void Play(const std::shared_ptr<const Sound>& sound, double atSeconds) = 0;
    // The music loops from `atSeconds` until stopped.
    virtual void StartMusic(const std::shared_ptr<const Sound>& music, double atSeconds) = 0;
    virtual void StopMusic(double atSeconds) = 0;
};

}  // namespace slicefall
