// The browser's entry: the same game as the desktop's window, stepped on the page's animation
// frames, saved in the page's storage.
#include <SDL.h>
#include <emscripten.h>
#include <emscripten/html5.h>

#include <algorithm>
#include <exception>
#include <iostream>
#include <memory>
#include <string>

#include "app/GameAssembly.h"
#include "app/SimulatedAdsSetup.h"
#include "backends/sdl/WindowBackend.h"
#include "backends/sdl_audio/SdlMixerAudio.h"
#include "backends/web/BrowserAudio.h"
#include "backends/web/BrowserLocalTime.h"
#include "backends/web/BrowserPage.h"
#include "backends/web/BrowserPrefStore.h"
#include "backends/web/BrowserSaveTransfer.h"
#include "backends/web/BrowserUrlOpener.h"
#include "backends/web/LocalStorage.h"
#include "backends/web/VisibleFrameClock.h"
#include "engine/scene/Engine.h"
#include "game/progression/PrefKeys.h"

namespace {

using slicefall::Engine;

// Where the build packs data/ in the page's file system.
constexpr const char* kDataPath = "/data/game.json";
// The build's generated art and font.
constexpr const char* kAssetsPath = "/assets";
constexpr const char* kFontPath = "/assets/GameFont.otf";

// Everything the page keeps between frames; lives until the page goes.
struct WebGame {
    Engine engine{0};
    std::unique_ptr<slicefall::GameAssembly> assembly;
    // The save, owned by the engine; its problems are told on the page as they come.
    slicefall::BrowserPrefStore* store = nullptr;
    std::string toldWriteProblem;
    slicefall::VisibleFrameClock clock;
    long long frames = 0;
    // The frame rate the game asks for (the battery saver halves it), as animation frames taken.
    int frameRate = 60;
    // The game moved to another tab: nothing steps or writes here any more.
    bool stopped = false;
    // Milliseconds spent in the game's steps (simulation and drawing), for the budgets.
    double stepMilliseconds = 0;
};

WebGame* game = nullptr;

void Frame() {
    WebGame& g = *game;
    const double start = emscripten_get_now();
    g.engine.Step(static_cast<float>(g.clock.Next(start)));
    g.stepMilliseconds += emscripten_get_now() - start;
    if (const int rate = g.engine.TargetFrameRate(); rate > 0 && rate != g.frameRate) {
        g.frameRate = rate;
        // Every animation frame at 60, every second one at 30.
        emscripten_set_main_loop_timing(EM_TIMING_RAF, std::max(1, 60 / rate));
    }
    if (++g.frames == 1) {
        slicefall::BrowserPage::FirstFrameShown();
        if (!g.store->StartProblem().empty()) {
            slicefall::BrowserPage::ShowMessage(g.store->StartProblem());
        }
    }
    if (g.store->WriteProblem() != g.toldWriteProblem) {
        g.toldWriteProblem = g.store->WriteProblem();
        if (g.toldWriteProblem.empty()) {
            slicefall::BrowserPage::HideMessage();
        } else {
            slicefall::BrowserPage::ShowMessage(g.toldWriteProblem);
        }
    }
}

// A hidden page stops stepping and writes its last frame at once: it may never be shown again.
EM_BOOL OnVisibility(int, const EmscriptenVisibilityChangeEvent* event, void*) {
    if (game->stopped) {
        return EM_FALSE;
    }
    if (event->hidden) {
        emscripten_pause_main_loop();
        game->clock.Hide();
        game->store->Flush();
    } else {
        emscripten_resume_main_loop();
    }
    return EM_FALSE;
}

// The page's backends: its storage and save transfer, the canvas at the viewport's size, a new
// tab for web pages, the simulated ads, the speakers.
slicefall::GameBackends PageBackends() {
    slicefall::GameBackends backends;
    backends.dataPath = kDataPath;
    backends.openSave = [](Engine& engine) {
        auto store = std::make_unique<slicefall::BrowserPrefStore>(
            std::make_unique<slicefall::LocalStorage>(), engine.GetLog(),
            [] { return emscripten_get_now() / 1000.0; }, slicefall::PrefKeys::IsGameKey);
        game->store = store.get();
        engine.SetSaveTransfer(std::make_unique<slicefall::BrowserSaveTransfer>(
            *store, slicefall::PrefKeys::IsGameKey));
        return store;
    };
    backends.openWindow = [](Engine& engine) {
        // The canvas's context without a depth buffer: the game draws in 2D, and the browser
        // would clear one of the canvas's size every frame.
        if (SDL_InitSubSystem(SDL_INIT_VIDEO) == 0) {
            SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 0);
        }
        return std::make_unique<slicefall::WindowBackend>(
            engine, "Slicefall", kFontPath, slicefall::BrowserPage::ViewportWidth(),
            slicefall::BrowserPage::ViewportHeight());
    };
    backends.assetsPath = kAssetsPath;
    backends.urlOpener = std::make_unique<slicefall::BrowserUrlOpener>();
    backends.ads = slicefall::SimulatedAdsSetup::Backend(true, true);
    backends.openSound = [](Engine& engine, slicefall::WindowBackend*) {
        return std::make_unique<slicefall::SdlMixerAudio>(engine.GetLog());
    };
    return backends;
}

}  // namespace

// For the browser test: how many frames the game has stepped.
extern "C" EMSCRIPTEN_KEEPALIVE long long slicefall_frames() {
    return game != nullptr ? game->frames : 0;
}

extern "C" EMSCRIPTEN_KEEPALIVE double slicefall_step_milliseconds() {
    return game != nullptr ? game->stepMilliseconds : 0;
}

// The page is being left: what the last frames changed is written now.
extern "C" EMSCRIPTEN_KEEPALIVE void slicefall_save_now() {
    if (game != nullptr && game->store != nullptr) {
        game->store->Flush();
    }
}

// Another tab takes the game. This one writes its last frame when it was asked to let go, but
// not when the game was taken from it (the other tab may have read the save already); then it
// neither steps, writes nor sounds again.
extern "C" EMSCRIPTEN_KEEPALIVE void slicefall_stop(int save) {
    if (game == nullptr || game->stopped) {
        return;
    }
    game->stopped = true;
    if (game->store != nullptr) {
        if (save != 0) {
            game->store->Flush();
        }
        game->store->Stop();
    }
    emscripten_pause_main_loop();
    slicefall::BrowserAudio::Silence();
}

int main() {
    game = new WebGame();
    Engine& engine = game->engine;
    engine.GetLog().SetEcho(slicefall::Log::Echo::Problems);
    engine.GetClock().SetLocalTime(slicefall::BrowserLocalTime::Ticks);
    try {
        game->assembly = std::make_unique<slicefall::GameAssembly>(engine, PageBackends());
        game->assembly->Start();
        slicefall::BrowserAudio::KeepResumed();
    } catch (const std::exception& e) {
        std::cerr << "error: " << e.what() << '\n';
        slicefall::BrowserPage::ShowMessage(std::string("The game cannot start: ") + e.what());
        return 1;
    }
    emscripten_set_visibilitychange_callback(nullptr, EM_FALSE, OnVisibility);
    slicefall::BrowserPage::CallWhenLeft("slicefall_save_now");
    slicefall::BrowserPage::GameStarted();
    // On the browser's animation frames; main's state stays alive after it returns.
    emscripten_set_main_loop(Frame, 0, EM_TRUE);
    return 0;
}
