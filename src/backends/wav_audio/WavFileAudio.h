#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/AudioBackend.h"

namespace slicefall {

// Writes what would have played into a WAV file (16-bit mono), each sound from the frame that
// asked for it: the sound of headless runs and of tests.
class WavFileAudio : public AudioBackend {
  public:
    explicit WavFileAudio(std::string path, int sampleRate);

    void Play(const std::shared_ptr<const Sound>& sound, double atSeconds) override;
    void StartMusic(const std::shared_ptr<const Sound>& music, double atSeconds) override;
    void StopMusic(double atSeconds) override;

    // The mix from 0 to `endSeconds`, each sample -1 .. 1.
    std::vector<float> Mix(double endSeconds) const;
    // Writes the mix; throws std::runtime_error when the file cannot be written.
    void Write(double endSeconds) const;

  private:
    struct Placed {
        std::shared_ptr<const Sound> sound;
        std::int64_t start = 0;
        // Music repeats until here; an effect plays once.
        std::int64_t loopUntil = -1;
    };

    std::int64_t SampleAt(double seconds) const;

    std::string _path;
    int _sampleRate;
    std::vector<Placed> _placed;
    int _music = -1;  // index in _placed of the music playing, or -1
};

}  // namespace slicefall
