#pragma once

#include <functional>
#include <memory>
#include <string>

namespace slicefall {

class AudioBackend;
class DataFile;
class Engine;
class PrefStore;
class UrlOpener;
class WindowBackend;

// What a front-end picks for the game: the machine's parts. `GameAssembly` sets the game up
// from them, in the same order for every front-end.
struct GameBackends {
    // Building both scenes once, so that a bad field stops start-up at once. A window shows
    // its first frame first; elsewhere the data is checked before the save is touched. The
    // whole-game tests play the shipped data, which the game's own runs check, and skip it.
    enum class DataCheck { BeforeSave, AfterFirstFrame, None };
    // Sets up the networks and the toast behind the ads manager; gives what tells the bot that
    // a video covers the screen.
    using Ads = std::function<std::function<bool()>(Engine&, const DataFile&)>;

    std::string dataPath;
    DataCheck check = DataCheck::BeforeSave;
    // The save. Null: the engine keeps the store it has.
    std::function<std::unique_ptr<PrefStore>(Engine&)> openSave;
    // The window, opened once the save is, so that a second game on a held save stops before
    // it shows one. Null, or giving null: no window.
    std::function<std::unique_ptr<WindowBackend>(Engine&)> openWindow;
    // The art's sheets the window draws from.
    std::string assetsPath;
    // Null: no web pages open.
    std::unique_ptr<UrlOpener> urlOpener;
    // Null: no ads manager at all, for tests of the screens alone.
    Ads ads;
    // The sound, asked for once the first scene is up, given the window (null when there is
    // none). Null, or giving null: silent.
    std::function<std::unique_ptr<AudioBackend>(Engine&, WindowBackend*)> openSound;
};

}  // namespace slicefall
