#include "app/DesktopStart.h"

#include <SDL.h>

#include <exception>
#include <filesystem>
#include <iostream>
#include <stdexcept>
#include <system_error>
#include <thread>

#include "app/GameAssembly.h"
#include "app/NoDisplay.h"
#include "app/SimulatedAdsSetup.h"
#include "backends/desktop/DesktopUrlOpener.h"
#include "backends/desktop/SavePath.h"
#include "backends/sdl/WindowBackend.h"
#include "backends/sdl_audio/SdlMixerAudio.h"
#include "backends/sqlite/SaveBatch.h"
#include "backends/sqlite/SqlitePrefStore.h"
#include "backends/wav_audio/WavFileAudio.h"
#include "engine/audio/Synth.h"
#include "engine/input/InputScript.h"
#include "engine/scene/Engine.h"
#include "engine/scene/Screen.h"

namespace slicefall {

// SDL's video (the display's connection and the libraries behind it), started ahead of the
// window so that it overlaps the save's opening; the window takes its own share of it.
class DesktopStart::VideoStartUp {
  public:
    VideoStartUp() : _started(SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) == 0) {}
    ~VideoStartUp() {
        if (_started) {
            SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
        }
    }
    VideoStartUp(const VideoStartUp&) = delete;
    VideoStartUp& operator=(const VideoStartUp&) = delete;

  private:
    bool _started;
};

DesktopStart::DesktopStart(DesktopOptions& options, bool saveGiven)
    : _options(options), _saveGiven(saveGiven) {
    if (!options.headless && !NoDisplay::DisplayExpected()) {
        _noWindow = "no display";
        NoDisplay::PlayInstead(options, saveGiven);
    }
}

DesktopStart::~DesktopStart() = default;

GameBackends DesktopStart::Backends() {
    // An empty path is no save; it must not fall back on the player's own.
    if (_saveGiven && _options.savePath.empty()) {
        throw std::runtime_error("--save must name a save file (or :memory:), not ''");
    }
    // The --ads choices: which simulated networks have videos to give. Both networks always
    // exist, so that with no fill their load retries run as they would on a phone without ads.
    const bool primaryFill = _options.ads == "primary" || _options.ads == "both";
    const bool fallbackFill = _options.ads == "fallback" || _options.ads == "both";
    GameBackends backends;
    backends.dataPath = _options.dataPath;
    backends.assetsPath = _options.AssetsPath();
    backends.urlOpener = std::make_unique<DesktopUrlOpener>();
    backends.ads = SimulatedAdsSetup::Backend(primaryFill, fallbackFill);
    if (_options.headless) {
        backends.openSave = [this](Engine& engine) { return OpenStore(engine); };
    } else {
        // Building both scenes to check the data waits until a window has its first frame up.
        backends.check = GameBackends::DataCheck::AfterFirstFrame;
        backends.openSave = [this](Engine& engine) { return OpenStoreBesideVideo(engine); };
        backends.openWindow = [this](Engine& engine) { return OpenWindow(engine); };
    }
    // A headless run is silent unless asked for the file.
    backends.openSound = [this](Engine& engine,
                                WindowBackend* window) -> std::unique_ptr<AudioBackend> {
        if (!_options.audioOut.empty()) {
            auto wav = std::make_unique<WavFileAudio>(_options.audioOut, Synth::SAMPLE_RATE);
            _wav = wav.get();
            return wav;
        }
        if (window != nullptr) {
            return std::make_unique<SdlMixerAudio>(engine.GetLog());
        }
        return nullptr;
    };
    return backends;
}

void DesktopStart::AddExtras(Engine& engine) const {
    if (_options.traceSave) {
        auto* file = dynamic_cast<SqlitePrefStore*>(&engine.GetPrefs());
        if (file == nullptr) {
            throw std::runtime_error("--trace-save needs a save file");
        }
        // Printed before the writer has the frame, so the file never holds one not shown.
        file->SetFrameWatcher(
            [](const SaveBatch& frame) { std::cout << frame.Json() << std::endl; });
    }
    if (!_options.inputPath.empty()) {
        engine.GetInput().AddSource(
            std::make_unique<InputScript>(InputScript::Load(_options.inputPath)));
    }
}

void DesktopStart::WriteAudio(Engine& engine, GameAssembly& game) const {
    game.StopSound();
    if (_wav != nullptr) {
        _wav->Write(engine.GetTime().UnscaledTime());
    }
}

std::unique_ptr<PrefStore> DesktopStart::OpenStore(Engine& engine) const {
    if (!_options.savePath.empty()) {
        return OpenPrefStore(_options.savePath, engine.GetLog());
    }
    // Only the default save makes its folders: a path typed wrong makes none.
    const std::filesystem::path path = DefaultSavePath();
    std::error_code error;
    std::filesystem::create_directories(path.parent_path(), error);
    if (error) {
        throw std::runtime_error("cannot create the folder '" + path.parent_path().string() +
                                 "' for the save: " + error.message());
    }
    return OpenPrefStore(path, engine.GetLog());
}

std::unique_ptr<PrefStore> DesktopStart::OpenStoreBesideVideo(Engine& engine) {
    NoDisplay::TryOnlyTheNamedDisplay();
    // SDL's video starts while the save opens on a thread of its own; the main thread touches
    // neither the engine nor its log until the save is open.
    std::unique_ptr<PrefStore> store;
    std::exception_ptr refused;
    std::thread opening([&] {
        try {
            store = OpenStore(engine);
        } catch (...) {
            refused = std::current_exception();
        }
    });
    _video = std::make_unique<VideoStartUp>();
    opening.join();
    if (refused) {
        std::rethrow_exception(refused);
    }
    return store;
}

std::unique_ptr<WindowBackend> DesktopStart::OpenWindow(Engine& engine) {
    std::unique_ptr<WindowBackend> window;
    try {
        window = std::make_unique<WindowBackend>(engine, "Slicefall", _options.FontPath());
        const Screen& screen = engine.Shared<Screen>();
        engine.GetLog().Info(std::string("Window open: ") + SDL_GetCurrentVideoDriver() + ", " +
                             std::to_string(screen.width) + " x " +
                             std::to_string(screen.height));
    } catch (const std::exception& e) {
        // A display that cannot be reached after all: the bot must not play on the player's
        // save.
        _noWindow = std::string("no window (") + e.what() + ")";
        NoDisplay::PlayInstead(_options, _saveGiven);
        if (!_saveGiven) {
            engine.SetPrefs(nullptr);
            engine.SetPrefs(OpenStore(engine));
        }
    }
    // The window holds SDL's video from here, or the run goes on without one.
    _video.reset();
    return window;
}

}  // namespace slicefall
