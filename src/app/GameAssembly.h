#pragma once

#include <functional>
#include <memory>
#include <optional>

#include "app/GameBackends.h"
#include "engine/render/DrawList.h"
#include "game/startup/PlayerPolicy.h"

namespace slicefall {

class AutoPlayer;

// The game put together on an engine from the backends a front-end picked, in one order: the
// data (checked before the save, or after a window's first frame), the save, the window and its
// art, the render stage, the consent texts' file, the web page opener, the ads, the scenes.
// `Start` then opens the first scene, lets a bot in if one plays and turns the sound on. Every front-end
// (the desktop, the browser, the lab, the whole-game tests) starts the game through here and
// runs its own loop.
class GameAssembly {
  public:
    GameAssembly(Engine& engine, GameBackends backends);
    // Silences the game and takes the render stage back; the engine may outlive it.
    ~GameAssembly();
    GameAssembly(const GameAssembly&) = delete;
    GameAssembly& operator=(const GameAssembly&) = delete;

    // `bot`: the bot plays with this policy; without one only the pointer plays.
    void Start(std::optional<PlayerPolicy> bot = std::nullopt);

    const DataFile& Data() const { return *_data; }
    // Null without a window.
    WindowBackend* Window() const { return _window.get(); }
    // Null until started, or without a bot.
    AutoPlayer* Bot() const { return _bot; }
    // Null until started, or silent.
    AudioBackend* Sound() const { return _sound.get(); }
    // Detaches the sound, as the run ends: what is asked of it after this is not heard.
    void StopSound();

    // Whether the last frame reached the window: a hidden window skips drawing.
    bool DrawnLast() const { return _drawnLast; }
    // Draws the current frame into the window, shown or not (for its screenshot).
    void DrawToWindow();
    // Every reader of the data has run by now: a field none of them asked for is most often a
    // misspelt one, which would otherwise leave its default in place without a word.
    void WarnOfUnreadFields() const;

  private:
    void CheckData() const;

    Engine& _engine;
    GameBackends _backends;
    std::shared_ptr<const DataFile> _data;
    std::unique_ptr<WindowBackend> _window;
    DrawList _list;
    bool _drawnLast = false;
    std::function<bool()> _videoOnScreen;
    AutoPlayer* _bot = nullptr;
    std::unique_ptr<AudioBackend> _sound;
};

}  // namespace slicefall
