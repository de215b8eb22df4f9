/*
 * Runs one simulated placement that reloads itself and reports each show through a callback. The
 * state lives in a shared `Core`, which a task on the main-thread queue advances and then posts
 * itself again. That task holds `Core` weakly, so it ends once the network is destroyed.
 * `Initialize` starts the first load; until then `Advance` does nothing and `Show` reports a
 * failure.
 */
#include "backends/simulated_ads/SimulatedFallbackAdNetwork.h"

#include "engine/scene/Engine.h"

namespace slicefall {

struct SimulatedFallbackAdNetwork::Core {
    explicit Core(SimulatedAdVideo::Settings settings) : video(settings) {}

    Engine* engine = nullptr;
    bool fill = true;
    bool showFails = false;
    bool initialized = false;
    bool testMode = false;
    std::string gameId;
    std::map<std::pair<std::string, std::string>, std::string> metaData;
    SimulatedAdVideo video;
    std::function<void(ShowResult)> onResult;

    double Now() const { return engine->GetTime().UnscaledTime(); }

    // The callback is moved out before it is posted, so one show reports at most once. The posted
    // task owns its copy and needs nothing from `Core`, so a result already queued still arrives
    // after the network is gone.
    void Report(ShowResult result) {
        auto callback = std::move(onResult);
        onResult = nullptr;
        if (callback) {
            engine->GetMainThreadQueue().Post([callback, result] { callback(result); });
        }
    }

    // With the default settings, a video shown at 20.0 finishes on the first frame at or after
    // 25.0. The next load starts in that same call and is ready 1.5 seconds later. `StartLoad`
    // refuses while a video is loading, loaded or showing, so calling it every frame is harmless.
    void Advance() {
        if (!initialized) {
            return;
        }
        const auto outcome = video.Advance(Now(), fill);
        if (outcome == SimulatedAdVideo::Outcome::Finished) {
            Report(ShowResult::Finished);
        }
        // Keeps the placement filled; a failed load just tries again.
        video.StartLoad(Now());
    }
};

namespace {

// The lock keeps `Core` alive during `Advance`, and a failed lock ends the chain because nothing
// is posted again.
void Pump(MainThreadQueue& queue, std::weak_ptr<SimulatedFallbackAdNetwork::Core> weak) {
    queue.Post([&queue, weak] {
        if (auto core = weak.lock()) {
            core->Advance();
            Pump(queue, weak);
        }
    });
}

}  // namespace

SimulatedFallbackAdNetwork::SimulatedFallbackAdNetwork(Engine& engine, bool fill,
                                                       SimulatedAdVideo::Settings settings)
    : _core(std::make_shared<Core>(settings)) {
    _core->engine = &engine;
    _core->fill = fill;
    Pump(engine.GetMainThreadQueue(), _core);
}

SimulatedFallbackAdNetwork::~SimulatedFallbackAdNetwork() = default;

void SimulatedFallbackAdNetwork::SetMetaData(const std::string& category, const std::string& key,
                                             const std::string& value) {
    _core->metaData[{category, key}] = value;
}

void SimulatedFallbackAdNetwork::Initialize(const std::string& gameId, bool testMode) {
    _core->gameId = gameId;
    _core->testMode = testMode;
    // A repeated call updates the id and the test mode but does not start another load.
    if (!_core->initialized) {
        _core->initialized = true;
        _core->video.StartLoad(_core->Now());
    }
}

bool SimulatedFallbackAdNetwork::IsReady() const {
    return _core->video.IsLoaded();
}

void SimulatedFallbackAdNetwork::Show(std::function<void(ShowResult)> onResult) {
    if (_core->video.IsShowing()) {
        // One video at a time; the one on screen keeps its caller.
        if (onResult) {
            _core->engine->GetMainThreadQueue().Post([onResult] { onResult(ShowResult::Failed); });
        }
        return;
    }
    // Stored before the attempt, because `Report` takes the callback from here when the show
    // fails.
    _core->onResult = std::move(onResult);
    // `showFails` is tested first, so a forced failure leaves a loaded video loaded for a later
    // show.
    if (_core->showFails || !_core->video.Show(_core->Now())) {
        _core->Report(ShowResult::Failed);
    }
}

void SimulatedFallbackAdNetwork::SetFill(bool fill) {
    _core->fill = fill;
}

void SimulatedFallbackAdNetwork::SetShowFails(bool fails) {
    _core->showFails = fails;
}

bool SimulatedFallbackAdNetwork::PressSkip() {
    if (!_core->video.Stop()) {
        return false;
    }
    // `Stop` has already made the video idle, so the next `Advance` starts a reload.
    _core->Report(ShowResult::Skipped);
    return true;
}

bool SimulatedFallbackAdNetwork::PressClose() {
    // Closing early counts as a skip, so the caller gets `Skipped` and not `Finished`.
    return PressSkip();
}

bool SimulatedFallbackAdNetwork::IsShowing() const {
    return _core->video.IsShowing();
}

float SimulatedFallbackAdNetwork::SecondsLeft() const {
    return _core->video.SecondsLeft(_core->Now());
}

bool SimulatedFallbackAdNetwork::IsInitialized() const {
    return _core->initialized;
}

const std::string& SimulatedFallbackAdNetwork::GameId() const {
    return _core->gameId;
}

bool SimulatedFallbackAdNetwork::TestMode() const {
    return _core->testMode;
}

std::string SimulatedFallbackAdNetwork::MetaData(const std::string& category,
                                                 const std::string& key) const {
    const auto found = _core->metaData.find({category, key});
    return found != _core->metaData.end() ? found->second : std::string();
}

}  // namespace slicefall
