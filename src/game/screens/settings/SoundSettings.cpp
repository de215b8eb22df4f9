/*
 * Stores the sound and music switches in the saved preferences, both falling back to on, and
 * passes them to the engine's audio. Each setter writes the save and updates the audio in the same
 * call, while Apply pushes both stored values into the audio together.
 */
#include "game/screens/settings/SoundSettings.h"

#include "engine/audio/Audio.h"
#include "game/progression/PrefKeys.h"
#include "game/progression/PrefManager.h"

namespace slicefall {

void SoundSettings::Apply(Engine& engine) {
    Audio& audio = Audio::Of(engine);
    audio.SetSoundOn(SoundOn(engine));
    audio.SetMusicOn(MusicOn(engine), engine);
}

bool SoundSettings::SoundOn(Engine& engine) {
    return PrefManager::GetBool(engine, PrefKeys::SOUND_ON.name, true);
}

bool SoundSettings::MusicOn(Engine& engine) {
    return PrefManager::GetBool(engine, PrefKeys::MUSIC_ON.name, true);
}

void SoundSettings::SetSoundOn(Engine& engine, bool on) {
    PrefManager::SetBool(engine, PrefKeys::SOUND_ON.name, on);
    Audio::Of(engine).SetSoundOn(on);
}

void SoundSettings::SetMusicOn(Engine& engine, bool on) {
    PrefManager::SetBool(engine, PrefKeys::MUSIC_ON.name, on);
    Audio::Of(engine).SetMusicOn(on, engine);
}

}  // namespace slicefall
