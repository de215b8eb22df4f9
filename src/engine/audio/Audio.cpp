/*
 * Renders sounds up front, then decides for each play by name whether a voice goes to the backend
 * and at what gain and rate. Load, SetBackend and SetMusicOn change what the music depends on and
 * end in SyncMusic, which acts only when the wanted state differs from _musicPlaying. Times come
 * from the engine's unscaled time.
 */
#include "engine/audio/Audio.h"

#include <algorithm>
#include <cmath>

#include "engine/audio/Composer.h"
#include "engine/audio/Synth.h"
#include "engine/scene/Engine.h"

namespace slicefall {

Audio& Audio::Of(Engine& engine) {
    return engine.Shared<Audio>();
}

// Builds into locals first, so a bad field throws while the sounds and music in use are still
// untouched.
void Audio::Load(const DataFile::Node& sounds, Engine& engine) {
    sounds.RequireObject();
    std::map<std::string, std::shared_ptr<const Sound>, std::less<>> made;
    std::shared_ptr<const Score> music;
    for (const auto& [name, value] : sounds.Json().items()) {
        if (name == MUSIC) {
            music = std::make_shared<Score>(
                Composer::Compose(Composer::Read(sounds[name]), Synth::SAMPLE_RATE));
            continue;
        }
        const SoundParams params = Synth::Read(sounds[name]);
        auto sound = std::make_shared<Sound>();
        sound->name = name;
        sound->sampleRate = Synth::SAMPLE_RATE;
        sound->samples = Synth::Render(params, Synth::SAMPLE_RATE);
        sound->mix = params.mix;
        made[name] = std::move(sound);
    }
    _sounds = std::move(made);
    // The keys are raw pointers to the sounds just replaced, and a new sound could get an old
    // address.
    _sounding.clear();
    // A music that changed must start again to be heard.
    if (_musicPlaying && _backend != nullptr) {
        _backend->StopMusic(engine.GetTime().UnscaledTime());
        _musicPlaying = false;
    }
    _music = std::move(music);
    SyncMusic(engine);
}

bool Audio::Has(std::string_view name) const {
    return name == MUSIC ? _music != nullptr : _sounds.find(name) != _sounds.end();
}

std::shared_ptr<const Sound> Audio::Find(std::string_view name) const {
    const auto found = _sounds.find(name);
    return found == _sounds.end() ? nullptr : found->second;
}

// The old backend is stopped before the pointer changes; with _musicPlaying false, SyncMusic then
// starts wanted music on the new one.
void Audio::SetBackend(AudioBackend* backend, Engine& engine) {
    if (_backend != nullptr && _musicPlaying) {
        _backend->StopMusic(engine.GetTime().UnscaledTime());
    }
    _musicPlaying = false;
    _backend = backend;
    _sounding.clear();
    SyncMusic(engine);
}

void Audio::SetMusicOn(bool on, Engine& engine) {
    _musicOn = on;
    SyncMusic(engine);
}

void Audio::SyncMusic(Engine& engine) {
    const bool wanted = _backend != nullptr && _musicOn && _music != nullptr;
    if (wanted == _musicPlaying) {
        return;
    }
    const double now = engine.GetTime().UnscaledTime();
    if (wanted) {
        _backend->StartMusic(_music, now);
    } else if (_backend != nullptr) {
        _backend->StopMusic(now);
    }
    _musicPlaying = wanted;
}

void Audio::Play(std::string_view name, Engine& engine) {
    if (_backend == nullptr || !_soundOn) {
        return;
    }
    const std::shared_ptr<const Sound> sound = Find(name);
    if (sound == nullptr || sound->samples.empty()) {
        return;
    }
    const double now = engine.GetTime().UnscaledTime();
    const SoundMix& mix = sound->mix;
    Sounding& sounding = _sounding[sound.get()];
    // Ended plays are dropped first, so the size counts only those still sounding, for the voice
    // limit and the gain below.
    std::erase_if(sounding.ends, [now](double end) { return end <= now; });
    if (static_cast<int>(sounding.ends.size()) >= mix.voices || now - sounding.lastStart < mix.gap) {
        return;
    }
    Voice voice{sound};
    // Each play still sounding multiplies the gain by repeatVolume once more: at 0.5 with two
    // sounding, 0.25 before the variation.
    voice.gain = std::pow(mix.repeatVolume, static_cast<float>(sounding.ends.size())) *
                 (1.0f + mix.volumeVariation * _variation.Range(-1.0f, 1.0f));
    voice.rate = std::exp2(mix.pitchVariation * _variation.Range(-1.0f, 1.0f) / 12.0f);
    sounding.lastStart = now;
    // A faster rate ends sooner: 44100 samples at 44100 Hz and rate 2 last half a second.
    sounding.ends.push_back(now + static_cast<double>(sound->samples.size()) /
                                      (sound->sampleRate * static_cast<double>(voice.rate)));
    _backend->Play(voice, now);
}

}  // namespace slicefall
