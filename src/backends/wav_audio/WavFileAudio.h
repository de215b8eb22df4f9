#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/AudioBackend.h"

namespace slicefall {

// Writes what would have played into a WAV file (16-bit mono), each sound from the frame that
// asked for it, through the same mixer as the speakers: the sound of headless runs and of
// tests.
class WavFileAudio : public AudioBackend {
  public:
    explicit WavFileAudio(std::string path, int sampleRate);

    void Play(const Voice& voice, double atSeconds) override;
    void StartMusic(const std::shared_ptr<const Score>& music, double atSeconds) override;
    void StopMusic(double atSeconds) override;

    // The mix from 0 to `endSeconds`, each sample within the limiter's ceiling.
    std::vector<float> Mix(double endSeconds) const;
    // Writes the mix; throws std::runtime_error when the file cannot be written.
    void Write(double endSeconds) const;

  private:
    // What was asked, in the order asked; the mix is made from it when it is wanted.
    struct Asked {
        enum class Kind { Play, StartMusic, StopMusic } kind;
        std::int64_t at = 0;
        Voice voice;
        std::shared_ptr<const Score> music;
    };

    std::int64_t SampleAt(double seconds) const;

    std::string _path;
    int _sampleRate;
    std::vector<Asked> _asked;
};

}  // namespace slicefall
