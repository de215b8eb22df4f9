/*
 * Opens the mixer for 16-bit mono sound and plays `Sound` objects through it. A sound's first play
 * converts its float samples to the device's format and caches them under the sound's address;
 * later plays reuse that chunk. Music and effects share the cache but not the channels, because
 * channel 0 is kept for music. `_open` is set only once the whole setup has succeeded, and without
 * it every play and stop call returns at once.
 */
#include "backends/sdl_audio/SdlMixerAudio.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

#include "engine/core/Log.h"

namespace slicefall {

namespace {

// `Mix_ReserveChannels(1)` keeps this first channel out of automatic picks, which leaves 15 of the
// 16 for effects.
constexpr int kMusicChannel = 0;
constexpr int kChannels = 16;

}  // namespace

// The converted samples live as long as the chunk that points at them.
struct SdlMixerAudio::Chunk {
    // Holding the sound keeps its address from being reused, so the cache key cannot come to mean
    // another sound.
    std::shared_ptr<const Sound> sound;
    std::vector<std::int16_t> samples;
    Mix_Chunk* chunk = nullptr;
    ~Chunk() {
        if (chunk != nullptr) {
            Mix_FreeChunk(chunk);
        }
    }
};

SdlMixerAudio::SdlMixerAudio(Log& log) {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0 ||
        Mix_OpenAudio(22050, AUDIO_S16SYS, 1, 1024) != 0) {
        log.Warning(std::string("No sound: ") + Mix_GetError());
        return;
    }
    int channels = 0;
    Uint16 format = 0;
    // The device may differ from what was requested, so the real rate is read back for the
    // conversion in `ChunkFor`.
    Mix_QuerySpec(&_rate, &format, &channels);
    if (format != AUDIO_S16SYS || channels != 1) {
        log.Warning("No sound: the audio device wants another format");
        Mix_CloseAudio();
        return;
    }
    Mix_AllocateChannels(kChannels);
    Mix_ReserveChannels(1);
    SDL_AddEventWatch(&SdlMixerAudio::OnEvent, this);
    _open = true;
}

SdlMixerAudio::~SdlMixerAudio() {
    if (_open) {
        SDL_DelEventWatch(&SdlMixerAudio::OnEvent, this);
        // Playback stops before the chunks and their sample buffers are freed, and the chunks go
        // while the mixer is still open.
        Mix_HaltChannel(-1);
        _chunks.clear();
        Mix_CloseAudio();
    }
}

int SdlMixerAudio::OnEvent(void* /*self*/, SDL_Event* event) {
    if (event->type == SDL_WINDOWEVENT) {
        if (event->window.event == SDL_WINDOWEVENT_MINIMIZED) {
            Mix_Pause(-1);
        } else if (event->window.event == SDL_WINDOWEVENT_RESTORED) {
            Mix_Resume(-1);
        }
    }
    return 1;
}

Mix_Chunk* SdlMixerAudio::ChunkFor(const std::shared_ptr<const Sound>& sound) {
    auto& slot = _chunks[sound.get()];
    if (!slot) {
        auto made = std::make_unique<Chunk>();
        made->sound = sound;
        // The device runs at the sounds' rate; anything else would play at a wrong pitch.
        const double step = static_cast<double>(sound->sampleRate) / _rate;
        // A 44100 Hz sound on a 22050 Hz device has step 2, so 1000 samples become 500, taken from
        // indices 0, 2, 4 and so on.
        const auto count = static_cast<std::size_t>(sound->samples.size() / step);
        made->samples.reserve(count);
        for (std::size_t i = 0; i < count; ++i) {
            const float s = sound->samples[std::min(sound->samples.size() - 1,
                                                    static_cast<std::size_t>(i * step))];
            made->samples.push_back(static_cast<std::int16_t>(std::lround(s * 32767.0f)));
        }
        // The mixer reads this buffer in place, two bytes a sample, so `samples` must not change
        // after this call.
        made->chunk = Mix_QuickLoad_RAW(reinterpret_cast<Uint8*>(made->samples.data()),
                                        static_cast<Uint32>(made->samples.size() * 2));
        slot = std::move(made);
    }
    return slot->chunk;
}

void SdlMixerAudio::Play(const std::shared_ptr<const Sound>& sound, double /*atSeconds*/) {
    if (!_open || sound->samples.empty()) {
        return;
    }
    if (Mix_Chunk* chunk = ChunkFor(sound)) {
        // With every channel busy the newest sound is left out; a cut a frame is plenty.
        Mix_PlayChannel(-1, chunk, 0);
    }
}

void SdlMixerAudio::StartMusic(const std::shared_ptr<const Sound>& music, double /*atSeconds*/) {
    if (!_open || music->samples.empty()) {
        return;
    }
    if (Mix_Chunk* chunk = ChunkFor(music)) {
        // The -1 loops without end, and starting new music replaces whatever the channel was
        // playing.
        Mix_PlayChannel(kMusicChannel, chunk, -1);
    }
}

void SdlMixerAudio::StopMusic(double /*atSeconds*/) {
    if (_open) {
        Mix_HaltChannel(kMusicChannel);
    }
}

}  // namespace slicefall
