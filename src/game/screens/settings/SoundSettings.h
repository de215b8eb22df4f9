#pragma once

namespace slicefall {

class Engine;

// The player's sound and music switches: kept in the save, applied to the engine's audio.
class SoundSettings {
  public:
    // Reads both switches from the save into the audio.
    static void Apply(Engine& engine);
    static bool SoundOn(Engine& engine);
    static bool MusicOn(Engine& engine);
    static void SetSoundOn(Engine& engine, bool on);
    static void SetMusicOn(Engine& engine, bool on);
};

}  // namespace slicefall
