#pragma once

#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/audio/AudioBackend.h"
#include "engine/audio/Score.h"
#include "engine/core/Random.h"
#include "engine/data/DataFile.h"

namespace slicefall {

class Engine;

// The engine's sounds: made once from the data file's "sounds" section, played by name through
// the backend the app chose. Without a backend (headless, tests) nothing plays. Sound and
// music are switched apart; a muted effect is not sent at all. Each play obeys its sound's
// mix (SoundMix): a play over the sound's voice limit or within its gap is left out, and the
// rest vary a little in pitch and loudness, drawn from a random source of the audio's own so
// that what is heard never changes what is played.
class Audio {
  public:
    static constexpr const char* MUSIC = "music";

    static Audio& Of(Engine& engine);

    // Each member of `sounds` is one sound's parameters (Synth::Read), the music's those of
    // Composer::Read; throws a DataError naming a bad field.
    void Load(const DataFile::Node& sounds, Engine& engine);
    bool Loaded() const { return !_sounds.empty() || _music != nullptr; }
    bool Has(std::string_view name) const;
    std::shared_ptr<const Sound> Find(std::string_view name) const;
    std::shared_ptr<const Score> Music() const { return _music; }

    AudioBackend* Backend() const { return _backend; }
    // Not owned; cleared with nullptr before the backend goes.
    void SetBackend(AudioBackend* backend, Engine& engine);

    bool SoundOn() const { return _soundOn; }
    void SetSoundOn(bool on) { _soundOn = on; }
    bool MusicOn() const { return _musicOn; }
    void SetMusicOn(bool on, Engine& engine);

    // Plays the named effect now, within its mix; an unknown name plays nothing.
    void Play(std::string_view name, Engine& engine);

  private:
    // The plays of one sound still sounding, by the time each ends.
    struct Sounding {
        std::vector<double> ends;
        double lastStart = -1e9;
    };

    void SyncMusic(Engine& engine);

    std::map<std::string, std::shared_ptr<const Sound>, std::less<>> _sounds;
    std::shared_ptr<const Score> _music;
    std::map<const Sound*, Sounding> _sounding;
    Random _variation{0x5EEDu};
    AudioBackend* _backend = nullptr;
    bool _soundOn = true;
    bool _musicOn = true;
    bool _musicPlaying = false;
};

}  // namespace slicefall
