#pragma once

#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>
#include <vector>

#include "engine/audio/AudioBackend.h"
#include "engine/audio/Mixer.h"

union SDL_Event;

namespace slicefall {

class Log;

// Plays the game's sounds on the machine's speakers: SDL2_mixer opens the device and hands
// over its stream, which the engine's Mixer fills, so the speakers hear what --audio-out
// writes. Everything pauses while the window is minimised. When the audio device cannot open,
// the game plays on silent and says so once.
class SdlMixerAudio : public AudioBackend {
  public:
    explicit SdlMixerAudio(Log& log);
    ~SdlMixerAudio() override;
    SdlMixerAudio(const SdlMixerAudio&) = delete;
    SdlMixerAudio& operator=(const SdlMixerAudio&) = delete;

    bool Open() const { return _open; }

    void Play(const Voice& voice, double atSeconds) override;
    void StartMusic(const std::shared_ptr<const Score>& music, double atSeconds) override;
    void StopMusic(double atSeconds) override;

  private:
    // What the game asked for since the device last took samples; it plays from the next
    // samples the device takes.
    struct Asked {
        enum class Kind { Play, StartMusic, StopMusic } kind;
        Voice voice;
        std::shared_ptr<const Score> music;
    };

    static void Fill(void* self, std::uint8_t* stream, int bytes);
    static int OnEvent(void* self, SDL_Event* event);

    bool _open = false;
    int _rate = 0;
    std::atomic<bool> _paused = false;
    std::mutex _lock;  // guards _asked, which the device's thread takes
    std::vector<Asked> _asked;
    // Only the device's thread touches these once the device is open.
    std::unique_ptr<Mixer> _mixer;
    // Mixed samples not yet sent, and where in them the device reads next.
    std::vector<float> _made;
    double _read = 0.0;
};

}  // namespace slicefall
