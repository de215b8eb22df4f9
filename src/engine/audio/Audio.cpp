/*
 * Keeps a table of synthesised sounds and passes them to the current backend, stamped with the
 * engine's unscaled time. Music runs while there is a backend, the music switch is on and a sound
 * named MUSIC is loaded. Load, SetBackend and SetMusicOn each change one of these and then call
 * SyncMusic, so they can come in any order.
 */
#include "engine/audio/Audio.h"

#include "engine/audio/Synth.h"
#include "engine/scene/Engine.h"

namespace slicefall {

Audio& Audio::Of(Engine& engine) {
    return engine.Shared<Audio>();
}

void Audio::Load(const DataFile::Node& sounds, Engine& engine) {
    sounds.RequireObject();
    std::map<std::string, std::shared_ptr<const Sound>, std::less<>> made;
    for (const auto& [name, value] : sounds.Json().items()) {
        auto sound = std::make_shared<Sound>();
        sound->name = name;
        sound->sampleRate = Synth::SAMPLE_RATE;
        sound->samples = Synth::Render(Synth::Read(sounds[name]), Synth::SAMPLE_RATE);
        made[name] = std::move(sound);
    }
    // Replaced only once every sound is made, so a bad entry that throws leaves the previous table
    // whole.
    _sounds = std::move(made);
    SyncMusic(engine);
}

bool Audio::Has(std::string_view name) const {
    return _sounds.find(name) != _sounds.end();
}

std::shared_ptr<const Sound> Audio::Find(std::string_view name) const {
    const auto found = _sounds.find(name);
    return found == _sounds.end() ? nullptr : found->second;
}

void Audio::SetBackend(AudioBackend* backend, Engine& engine) {
    // The old backend is stopped while the pointer still reaches it; clearing the flag then lets
    // SyncMusic start the music on the new one.
    if (_backend != nullptr && _musicPlaying) {
        _backend->StopMusic(engine.GetTime().UnscaledTime());
    }
    _musicPlaying = false;
    _backend = backend;
    SyncMusic(engine);
}

void Audio::SetMusicOn(bool on, Engine& engine) {
    _musicOn = on;
    SyncMusic(engine);
}

void Audio::SyncMusic(Engine& engine) {
    const std::shared_ptr<const Sound> music = Find(MUSIC);
    const bool wanted = _backend != nullptr && _musicOn && music != nullptr;
    // Acts only on a change, so repeated calls do not start the music twice.
    if (wanted == _musicPlaying) {
        return;
    }
    const double now = engine.GetTime().UnscaledTime();
    if (wanted) {
        _backend->StartMusic(music, now);
    } else if (_backend != nullptr) {
        _backend->StopMusic(now);
    }
    _musicPlaying = wanted;
}

void Audio::Play(std::string_view name, Engine& engine) const {
    if (_backend == nullptr || !_soundOn) {
        return;
    }
    if (const std::shared_ptr<const Sound> sound = Find(name)) {
        _backend->Play(sound, engine.GetTime().UnscaledTime());
    }
}

}  // namespace slicefall
