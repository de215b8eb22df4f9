#pragma once

#include <memory>
#include <optional>
#include <string>

#include "app/DesktopOptions.h"
#include "app/GameBackends.h"

namespace slicefall {

class Engine;
class GameAssembly;
class WavFileAudio;

// The desktop's backends, picked from the command line: the save file (the player's own by
// default), the window or none, the desktop's web pages, the simulated ads, the speakers or
// the WAV file. Without a display, or when the window cannot open after all, the
// run turns headless on a throw-away save (see NoDisplay).
class DesktopStart {
  public:
    DesktopStart(DesktopOptions& options, bool saveGiven);
    ~DesktopStart();
    DesktopStart(const DesktopStart&) = delete;
    DesktopStart& operator=(const DesktopStart&) = delete;

    GameBackends Backends();
    // What the command line adds once the game is assembled: the save's trace and the input
    // script.
    void AddExtras(Engine& engine) const;
    // Writes what --audio-out heard, once the run is over.
    void WriteAudio(Engine& engine, GameAssembly& game) const;
    // Why the run is headless though a window was asked for; empty when it is not.
    const std::string& NoWindow() const { return _noWindow; }

  private:
    class VideoStartUp;

    std::unique_ptr<PrefStore> OpenStore(Engine& engine) const;
    std::unique_ptr<PrefStore> OpenStoreBesideVideo(Engine& engine);
    std::unique_ptr<WindowBackend> OpenWindow(Engine& engine);

    DesktopOptions& _options;
    bool _saveGiven;
    std::string _noWindow;
    std::unique_ptr<VideoStartUp> _video;
    WavFileAudio* _wav = nullptr;
};

}  // namespace slicefall
