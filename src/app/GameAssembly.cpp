#include "app/GameAssembly.h"

#include <string>
#include <utility>
#include <vector>

#include "backends/sdl/WindowBackend.h"
#include "engine/audio/Audio.h"
#include "engine/audio/AudioBackend.h"
#include "engine/core/UrlOpener.h"
#include "engine/data/DataFile.h"
#include "engine/render/Camera.h"
#include "engine/render/Renderer.h"
#include "engine/scene/Engine.h"
#include "engine/store/PrefStore.h"
#include "game/ads/GameSettings.h"
#include "game/startup/AutoPlayer.h"
#include "game/startup/GameScenes.h"

namespace slicefall {

GameAssembly::GameAssembly(Engine& engine, GameBackends backends)
    : _engine(engine), _backends(std::move(backends)) {
    _data = std::make_shared<const DataFile>(DataFile::Load(_backends.dataPath));
    const bool windowFirst = _backends.check == GameBackends::DataCheck::AfterFirstFrame;
    if (_backends.check == GameBackends::DataCheck::BeforeSave) {
        CheckData();
    }
    if (_backends.openSave) {
        engine.SetPrefs(_backends.openSave(engine));
    }
    if (_backends.openWindow) {
        _window = _backends.openWindow(engine);
    }
    if (_window) {
        // The art's sheet is read on a thread of its own while the data is checked and the
        // scenes are built; the first frame of the game waits only for what is left of it.
        _window->UseAtlas(_backends.assetsPath);
        // Only the frames someone can see are drawn, so a hidden window costs little more than
        // the game's own step.
        engine.SetRenderStage([this] {
            _drawnLast = _window->Shown();
            if (_drawnLast) {
                DrawToWindow();
            }
        });
    }
    if (windowFirst) {
        CheckData();
    }
    GameSettings::SetResourcePath(engine, _backends.dataPath);
    engine.SetUrlOpener(std::move(_backends.urlOpener));
    // The ads manager and its overlays survive every scene; they come first.
    if (_backends.ads) {
        _videoOnScreen = _backends.ads(engine, *_data);
    }
    GameScenes::Add(engine, _data);
}

GameAssembly::~GameAssembly() {
    StopSound();
    if (_window) {
        _engine.SetRenderStage(nullptr);
    }
}

void GameAssembly::Start(std::optional<PlayerPolicy> bot) {
    _engine.StartScene(GameScenes::STARTUP);
    if (bot) {
        std::function<bool()> videoOnScreen = _videoOnScreen;
        if (!videoOnScreen) {
            videoOnScreen = [] { return false; };
        }
        auto player = std::make_unique<AutoPlayer>(_engine, std::move(videoOnScreen), *bot);
        _bot = player.get();
        _engine.GetInput().AddSource(std::move(player));
    }
    if (_backends.openSound) {
        _sound = _backends.openSound(_engine, _window.get());
    }
    if (_sound) {
        Audio::Of(_engine).SetBackend(_sound.get(), _engine);
    }
}

void GameAssembly::StopSound() {
    if (_sound) {
        Audio::Of(_engine).SetBackend(nullptr, _engine);
    }
}

void GameAssembly::DrawToWindow() {
    Renderer::BuildDrawList(_engine, _list);
    _window->Draw(_list, Camera::Main(_engine));
}

void GameAssembly::WarnOfUnreadFields() const {
    constexpr std::size_t kShown = 20;
    const std::vector<std::string> unread = _data->UnreadFields();
    for (std::size_t i = 0; i < unread.size() && i < kShown; ++i) {
        _engine.GetLog().Warning(_data->Name() + ": " + unread[i] +
                                 " is not a field the game reads; it is ignored");
    }
    if (unread.size() > kShown) {
        _engine.GetLog().Warning(_data->Name() + ": " + std::to_string(unread.size() - kShown) +
                                 " more fields the game does not read");
    }
}

void GameAssembly::CheckData() const {
    GameScenes::Check(*_data);
    _engine.GetLog().Info("Game data checked: both scenes build");
}

}  // namespace slicefall
