/*
 * Carries the game's sound requests across to the audio device's thread. Play, StartMusic and
 * StopMusic, called by the game, only append to a queue under a mutex; the device's thread runs
 * Fill, which empties that queue into the mixer, renders blocks and resamples them to the device's
 * rate. OnEvent sets an atomic flag that turns Fill's output to silence while the window is
 * minimised. If the constructor fails, _open stays false and the requests do nothing.
 */
#include "backends/sdl_audio/SdlMixerAudio.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <cmath>
#include <span>

#include "engine/audio/Synth.h"
#include "engine/core/Log.h"

namespace slicefall {

namespace {

constexpr std::size_t kBlock = 256;
constexpr std::size_t kMostAsked = 512;

}  // namespace

SdlMixerAudio::SdlMixerAudio(Log& log) {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0 ||
        Mix_OpenAudio(22050, AUDIO_S16SYS, 1, 1024) != 0) {
        log.Warning(std::string("No sound: ") + Mix_GetError());
        return;
    }
    int channels = 0;
    Uint16 format = 0;
    // The device may settle on another rate than asked for, which Fill makes up for by resampling.
    // Sample format and channel count must match, since Fill writes single signed 16-bit samples.
    Mix_QuerySpec(&_rate, &format, &channels);
    if (format != AUDIO_S16SYS || channels != 1) {
        log.Warning("No sound: the audio device wants another format");
        Mix_CloseAudio();
        return;
    }
    _mixer = std::make_unique<Mixer>(Synth::SAMPLE_RATE);
    SDL_AddEventWatch(&SdlMixerAudio::OnEvent, this);
    // Fill may run as soon as it is hooked, so the mixer and _rate must be set before this.
    Mix_HookMusic(&SdlMixerAudio::Fill, this);
    _open = true;
}

SdlMixerAudio::~SdlMixerAudio() {
    if (_open) {
        SDL_DelEventWatch(&SdlMixerAudio::OnEvent, this);
        // Once this returns the device's thread is out of Fill and never enters it again.
        Mix_HookMusic(nullptr, nullptr);
        Mix_CloseAudio();
    }
}

int SdlMixerAudio::OnEvent(void* self, SDL_Event* event) {
    if (event->type == SDL_WINDOWEVENT) {
        auto& audio = *static_cast<SdlMixerAudio*>(self);
        if (event->window.event == SDL_WINDOWEVENT_MINIMIZED) {
            audio._paused = true;
        } else if (event->window.event == SDL_WINDOWEVENT_RESTORED) {
            audio._paused = false;
        }
    }
    return 1;
}

void SdlMixerAudio::Fill(void* self, std::uint8_t* stream, int bytes) {
    auto& audio = *static_cast<SdlMixerAudio*>(self);
    const auto count = static_cast<std::size_t>(bytes) / sizeof(std::int16_t);
    auto* out = reinterpret_cast<std::int16_t*>(stream);
    Mixer& mixer = *audio._mixer;
    // Read once, so dropping plays and sending silence agree within one call even if the window
    // changes meanwhile.
    const bool paused = audio._paused;
    {
        std::lock_guard<std::mutex> hold(audio._lock);
        for (const Asked& asked : audio._asked) {
            switch (asked.kind) {
                case Asked::Kind::Play:
                    // A sound asked for while minimised is not saved up for the return.
                    if (!paused) {
                        mixer.Play(asked.voice, mixer.Position());
                    }
                    break;
                // Music changes apply even while paused, so the right music plays on return.
                case Asked::Kind::StartMusic:
                    mixer.StartMusic(asked.music, mixer.Position());
                    break;
                case Asked::Kind::StopMusic:
                    mixer.StopMusic(mixer.Position());
                    break;
            }
        }
        audio._asked.clear();
    }
    // Returning before any rendering leaves _made and _read as they are, so sound resumes where it
    // stopped.
    if (paused) {
        std::fill(out, out + count, std::int16_t{0});
        return;
    }
    // The mix is made at the game's rate and read at the device's.
    const double step = static_cast<double>(mixer.SampleRate()) / audio._rate;
    std::vector<float>& made = audio._made;
    for (std::size_t i = 0; i < count; ++i) {
        // Interpolation needs the sample after _read too: with 256 made, 254.5 can be served from
        // 254 and 255, but 255.0 calls for another block.
        while (audio._read + 1.0 >= static_cast<double>(made.size())) {
            const std::size_t had = made.size();
            made.resize(had + kBlock);
            mixer.Render(std::span<float>(made).subspan(had));
        }
        const auto at = static_cast<std::size_t>(audio._read);
        const auto part = static_cast<float>(audio._read - static_cast<double>(at));
        const float sample = made[at] + (made[at + 1] - made[at]) * part;
        out[i] = static_cast<std::int16_t>(std::lround(sample * 32767.0f));
        audio._read += step;
    }
    const auto used = static_cast<std::size_t>(audio._read);
    made.erase(made.begin(), made.begin() + static_cast<std::ptrdiff_t>(used));
    // Keeping the fraction avoids a jump between calls: 300.25 drops 300 samples and goes on at
    // 0.25.
    audio._read -= static_cast<double>(used);
}

void SdlMixerAudio::Play(const Voice& voice, double /*atSeconds*/) {
    if (!_open || voice.sound == nullptr) {
        return;
    }
    std::lock_guard<std::mutex> hold(_lock);
    // A device that takes no samples (a stalled one) would otherwise gather plays without end.
    if (_asked.size() < kMostAsked) {
        _asked.push_back({Asked::Kind::Play, voice, nullptr});
    }
}

void SdlMixerAudio::StartMusic(const std::shared_ptr<const Score>& music, double /*atSeconds*/) {
    if (!_open || music == nullptr) {
        return;
    }
    std::lock_guard<std::mutex> hold(_lock);
    // Not capped like plays: losing a start or stop would leave the wrong music running.
    _asked.push_back({Asked::Kind::StartMusic, {}, music});
}

void SdlMixerAudio::StopMusic(double /*atSeconds*/) {
    if (_open) {
        std::lock_guard<std::mutex> hold(_lock);
        _asked.push_back({Asked::Kind::StopMusic, {}, nullptr});
    }
}

}  // namespace slicefall
