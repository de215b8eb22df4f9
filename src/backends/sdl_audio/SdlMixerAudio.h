#pragma once

#include <map>
#include <memory>
#include <string>

#include "engine/audio/AudioBackend.h"

struct Mix_Chunk;
union SDL_Event;

namespace slicefall {

class Log;

// Plays the game's sounds on the machine's speakers with SDL2_mixer; the music loops on a
// channel of its own. Everything pauses while the window is minimised. When the audio device
// cannot open, the game plays on silent and says so once.
class SdlMixerAudio : public AudioBackend {
  public:
    explicit SdlMixerAudio(Log& log);
    ~SdlMixerAudio() override;
    SdlMixerAudio(const SdlMixerAudio&) = delete;
    SdlMixerAudio& operator=(const SdlMixerAudio&) = delete;

    bool Open() const { return _open; }

    void Play(const std::shared_ptr<const Sound>& sound, double atSeconds) override;
    void StartMusic(const std::shared_ptr<const Sound>& music, double atSeconds) override;
    void StopMusic(double atSeconds) override;

  private:
    struct Chunk;
    Mix_Chunk* ChunkFor(const std::shared_ptr<const Sound>& sound);
    static int OnEvent(void* self, SDL_Event* event);

    bool _open = false;
    int _rate = 0;
    std::map<const Sound*, std::unique_ptr<Chunk>> _chunks;
};

}  // namespace slicefall
