/*
 * Simulates a network with one lasting rewarded ad and any number of interstitials, each with its
 * own `SimulatedAdVideo`. A task on the main-thread queue advances them all through `Core`, and
 * their events are posted to the same queue instead of being raised on the spot. Nothing loads by
 * itself: a caller has to call `LoadAd` again after a failure or a show. Calls that ask about or
 * close the current video look at the rewarded ad first and then at the interstitials in order of
 * creation.
 */
#include "backends/simulated_ads/SimulatedPrimaryAdNetwork.h"

#include <utility>

#include "engine/scene/Engine.h"

namespace slicefall {

namespace {

// Declared early because `Core` holds pointers to both classes, while their bodies use `Core`.
class SimulatedRewarded;
class SimulatedInterstitial;

}  // namespace

// Owns the rewarded ad but only watches the interstitials, which belong to whoever created them.
// The ads refer back to it by plain reference, so loading and showing need the network to be
// alive.
struct SimulatedPrimaryAdNetwork::Core {
    Engine* engine = nullptr;
    bool fill = true;
    SimulatedAdVideo::Settings settings;
    std::string appId;
    std::vector<std::string> loadRequests;
    std::vector<std::string> lastTestDevices;
    std::shared_ptr<SimulatedRewarded> rewarded;
    std::vector<std::weak_ptr<SimulatedInterstitial>> interstitials;

    double Now() const { return engine->GetTime().UnscaledTime(); }
    MainThreadQueue& Queue() const { return engine->GetMainThreadQueue(); }
    void Advance();
    SimulatedAdVideo* Showing();
};

namespace {

using Core = SimulatedPrimaryAdNetwork::Core;

// Reports reach an ad through a weak reference: an interstitial replaced meanwhile hears
// nothing.
template <class Ad, class Fn>
void Report(Core& core, const std::shared_ptr<Ad>& ad, Fn fn) {
    // Only a weak pointer is captured, so a queued event does not extend the ad's life. `fn` gets
    // the ad as an argument and must not capture it.
    core.Queue().Post([weak = std::weak_ptr<Ad>(ad), fn] {
        if (auto target = weak.lock()) {
            fn(*target);
        }
    });
}

// There is one of these for the network's whole life, so the ad unit comes with each `LoadAd` and
// not with the constructor.
class SimulatedRewarded final : public RewardedVideoAd,
                                public std::enable_shared_from_this<SimulatedRewarded> {
  public:
    explicit SimulatedRewarded(Core& core) : _core(core), _video(core.settings) {}

    void LoadAd(const std::string& adUnitId) override {
        // Recorded even when `StartLoad` refuses because a video is already loading, loaded or
        // showing, so the list counts requests and not loads.
        _core.loadRequests.push_back(adUnitId);
        // With the default settings, a load started at 3.0 ends on the first frame at or after
        // 4.5.
        _video.StartLoad(_core.Now());
    }
    bool IsLoaded() const override { return _video.IsLoaded(); }
    void Show() override { _video.Show(_core.Now()); }

    void Advance() {
        switch (_video.Advance(_core.Now(), _core.fill)) {
            case SimulatedAdVideo::Outcome::LoadFailed:
                Report(_core, shared_from_this(),
                       [](SimulatedRewarded& ad) { ad._failedToLoad.Raise("no fill"); });
                break;
            case SimulatedAdVideo::Outcome::Finished:
                Report(_core, shared_from_this(),
                       [](SimulatedRewarded& ad) { ad._rewarded.Raise(); });
                break;
            // A successful load raises no event; callers find out by asking `IsLoaded`.
            case SimulatedAdVideo::Outcome::None:
            case SimulatedAdVideo::Outcome::Loaded:
                break;
        }
    }
    SimulatedAdVideo& Video() { return _video; }

  private:
    Core& _core;
    SimulatedAdVideo _video;
};

// Bound to one ad unit when it is created. It raises its closed event both when the countdown ends
// and when the player closes the video early.
class SimulatedInterstitial final : public InterstitialAd,
                                    public std::enable_shared_from_this<SimulatedInterstitial> {
  public:
    SimulatedInterstitial(Core& core, std::string adUnitId)
        : _core(core), _adUnitId(std::move(adUnitId)), _video(core.settings) {}

    void LoadAd(const std::vector<std::string>& testDevices) override {
        _core.loadRequests.push_back(_adUnitId);
        // Shared by all interstitials, so it holds the devices of the latest request, whichever ad
        // made it.
        _core.lastTestDevices = testDevices;
        _video.StartLoad(_core.Now());
    }
    bool IsLoaded() const override { return _video.IsLoaded(); }
    void Show() override { _video.Show(_core.Now()); }

    void Advance() {
        switch (_video.Advance(_core.Now(), _core.fill)) {
            case SimulatedAdVideo::Outcome::LoadFailed:
                Report(_core, shared_from_this(),
                       [](SimulatedInterstitial& ad) { ad._failedToLoad.Raise("no fill"); });
                break;
            case SimulatedAdVideo::Outcome::Finished:
                ReportClosed();
                break;
            case SimulatedAdVideo::Outcome::None:
            case SimulatedAdVideo::Outcome::Loaded:
                break;
        }
    }
    // Kept apart from `Advance` because `PressClose` stops the video directly, and `Advance` then
    // no longer sees it finish.
    void ReportClosed() {
        Report(_core, shared_from_this(), [](SimulatedInterstitial& ad) { ad._closed.Raise(); });
    }
    SimulatedAdVideo& Video() { return _video; }

  private:
    Core& _core;
    std::string _adUnitId;
    SimulatedAdVideo _video;
};

// Once per frame for as long as the network lives.
void Pump(MainThreadQueue& queue, std::weak_ptr<Core> weak) {
    // The weak pointer lets `Core` go together with the network; the next run then fails to lock
    // it and posts nothing more.
    queue.Post([&queue, weak] {
        if (auto core = weak.lock()) {
            core->Advance();
            Pump(queue, weak);
        }
    });
}

}  // namespace

void SimulatedPrimaryAdNetwork::Core::Advance() {
    rewarded->Advance();
    // Interstitials dropped by their owners are removed here, once a frame, so the list does not
    // grow with each replaced ad.
    std::erase_if(interstitials, [](const auto& weak) { return weak.expired(); });
    // Advancing an ad only posts its events, so no handler can add an interstitial to this list
    // while the loop is running.
    for (const auto& weak : interstitials) {
        if (auto ad = weak.lock()) {
            ad->Advance();
        }
    }
}

// The pointer leads into an ad that this function does not keep alive, so use it at once and do
// not store it.
SimulatedAdVideo* SimulatedPrimaryAdNetwork::Core::Showing() {
    if (rewarded->Video().IsShowing()) {
        return &rewarded->Video();
    }
    for (const auto& weak : interstitials) {
        if (auto ad = weak.lock(); ad && ad->Video().IsShowing()) {
            return &ad->Video();
        }
    }
    return nullptr;
}

SimulatedPrimaryAdNetwork::SimulatedPrimaryAdNetwork(Engine& engine, bool fill,
                                                     SimulatedAdVideo::Settings settings)
    : _core(std::make_shared<Core>()) {
    _core->engine = &engine;
    _core->fill = fill;
    // Must be set before the rewarded ad is made, because its constructor copies these settings
    // into its video.
    _core->settings = settings;
    _core->rewarded = std::make_shared<SimulatedRewarded>(*_core);
    Pump(engine.GetMainThreadQueue(), _core);
}

SimulatedPrimaryAdNetwork::~SimulatedPrimaryAdNetwork() = default;

void SimulatedPrimaryAdNetwork::Initialize(const std::string& appId) {
    // Only stores the id. The frame task has been running since construction, so loads do not wait
    // for this call.
    _core->appId = appId;
}

RewardedVideoAd& SimulatedPrimaryAdNetwork::RewardedVideo() {
    return *_core->rewarded;
}

std::shared_ptr<InterstitialAd> SimulatedPrimaryAdNetwork::CreateInterstitial(
    const std::string& adUnitId) {
    // The caller gets the owning pointer and the network keeps a weak one, so dropping the
    // returned pointer ends the ad along with its unheard events.
    auto ad = std::make_shared<SimulatedInterstitial>(*_core, adUnitId);
    _core->interstitials.push_back(ad);
    return ad;
}

std::string SimulatedPrimaryAdNetwork::DeviceId() const {
    return "simulated-device";
}

void SimulatedPrimaryAdNetwork::SetFill(bool fill) {
    // Also decides loads already under way, since the value is read when a load ends.
    _core->fill = fill;
}

bool SimulatedPrimaryAdNetwork::PressClose() {
    // A rewarded video closed early raises no event, so the reward comes only from a countdown
    // that ran to its end.
    if (_core->rewarded->Video().Stop()) {
        return true;
    }
    for (const auto& weak : _core->interstitials) {
        // `Stop` succeeds only on a showing video, so loaded or loading interstitials are passed
        // over untouched.
        if (auto ad = weak.lock(); ad && ad->Video().Stop()) {
            ad->ReportClosed();
            return true;
        }
    }
    return false;
}

bool SimulatedPrimaryAdNetwork::IsShowing() const {
    return _core->Showing() != nullptr;
}

float SimulatedPrimaryAdNetwork::SecondsLeft() const {
    const SimulatedAdVideo* video = _core->Showing();
    // Gives 0 when nothing is showing, so callers need not check `IsShowing` first.
    return video != nullptr ? video->SecondsLeft(_core->Now()) : 0.0f;
}

const std::string& SimulatedPrimaryAdNetwork::AppId() const {
    return _core->appId;
}

const std::vector<std::string>& SimulatedPrimaryAdNetwork::LoadRequests() const {
    return _core->loadRequests;
}

const std::vector<std::string>& SimulatedPrimaryAdNetwork::LastTestDevices() const {
    return _core->lastTestDevices;
}

}  // namespace slicefall
