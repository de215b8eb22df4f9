/*
 * Shows rewarded videos and interstitials from two ad networks, keeping networks, settings and
 * loaded ads in one state object held by the engine, so the static calls work from the engine
 * alone. Networks and settings have to be set before Init, which OnStart runs only if a consent
 * answer is stored. Init starts the networks, subscribes to the primary one's events and requests
 * its first ads. From then on a failed load is scheduled again and a closed interstitial is
 * replaced by a new request.
 */
#include "game/ads/AdsManager.h"

#include <exception>
#include <utility>

#include "game/progression/PrefKeys.h"
#include "game/progression/PrefManager.h"

namespace slicefall {

namespace {

// The game's static members, kept by the engine. The networks come first so that the
// interstitial, which may refer to its network, goes before them.
struct AdsState {
    std::shared_ptr<PrimaryAdNetwork> primary;
    std::shared_ptr<FallbackAdNetwork> fallback;
    GameSettings settings;
    // Borrowed from `primary`, which owns it; null until Init has run with a primary network.
    RewardedVideoAd* rewardBaseVideo = nullptr;
    std::shared_ptr<InterstitialAd> interstitialAd;
    // Rewarded videos watched to the end, for balance checks.
    int videosWatched = 0;
};

AdsState& State(Engine& engine) {
    return engine.Shared<AdsState>();
}

constexpr bool IsAndroid() {
#ifdef __ANDROID__
    return true;
#else
    return false;
#endif
}

}  // namespace

void AdsManager::SetNetworks(Engine& engine, std::shared_ptr<PrimaryAdNetwork> primary,
                             std::shared_ptr<FallbackAdNetwork> fallback) {
    AdsState& state = State(engine);
    // Both ads are dropped before the networks are replaced, because the interstitial may refer to
    // the old network and the video pointer points into it.
    state.interstitialAd.reset();
    state.rewardBaseVideo = nullptr;
    state.primary = std::move(primary);
    state.fallback = std::move(fallback);
}

void AdsManager::SetSettings(Engine& engine, GameSettings settings) {
    State(engine).settings = std::move(settings);
}

const GameSettings& AdsManager::Settings(Engine& engine) {
    return State(engine).settings;
}

int AdsManager::VideosWatched(Engine& engine) {
    return State(engine).videosWatched;
}

bool AdsManager::IsVideoAvailable(Engine& engine) {
    return IsPrimaryRewardedAvailable(engine) || IsFallbackAdsAvailable(engine);
}

// Tries the primary network, then the fallback; with neither ready, `completed(false)` runs before
// this call returns.
void AdsManager::ShowVideoAds(Engine& engine, std::function<void(bool)> completed) {
    // Both networks report through this wrapper, so a reward is counted in one place. The count
    // goes up before `completed` runs, so a callback that reads VideosWatched already sees this
    // video. The engine is held by reference and must outlive the video.
    auto wrapper = [&engine, completed = std::move(completed)](bool rewarded) {
        if (rewarded) {
            ++State(engine).videosWatched;
        }
        if (completed) {
            completed(rewarded);
        }
    };
    // The primary path needs a live manager, since the callback waits in its `_pendingCallback`
    // until the reward event. Without one, the fallback is tried even if a primary video is
    // loaded.
    AdsManager* instance = Instance(engine);
    if (IsPrimaryRewardedAvailable(engine) && instance != nullptr) {
        instance->_pendingCallback = std::move(wrapper);
        State(engine).rewardBaseVideo->Show();
    } else if (IsFallbackAdsAvailable(engine)) {
        ShowFallbackVideoAds(engine, std::move(wrapper));
    } else {
        wrapper(false);
    }
}

void AdsManager::ShowFallbackVideoAds(Engine& engine, std::function<void(bool)> completed) {
    if (!IsFallbackAdsAvailable(engine)) {
        completed(false);
        return;
    }
    State(engine).fallback->Show(
        [completed = std::move(completed)](FallbackAdNetwork::ShowResult result) {
            // Only a finished video earns the reward; Skipped and Failed both report false.
            completed(result == FallbackAdNetwork::ShowResult::Finished);
        });
}

bool AdsManager::IsPrimaryRewardedAvailable(Engine& engine) {
    const AdsState& state = State(engine);
    return state.rewardBaseVideo != nullptr && state.rewardBaseVideo->IsLoaded();
}

bool AdsManager::IsPrimaryInterstitialAvailable(Engine& engine) {
    const AdsState& state = State(engine);
    return state.interstitialAd != nullptr && state.interstitialAd->IsLoaded();
}

bool AdsManager::IsFallbackAdsAvailable(Engine& engine) {
    const AdsState& state = State(engine);
    return state.fallback != nullptr && state.fallback->IsReady();
}

void AdsManager::ShowInterstitial(Engine& engine) {
    if (IsPrimaryInterstitialAvailable(engine)) {
        State(engine).interstitialAd->Show();
    }
}

std::string AdsManager::PRIMARY_INTERSTITIAL_ID(Engine& engine) {
    const GameSettings& settings = Settings(engine);
    return IsAndroid() ? settings.adsSettings.android.interstitialId
                       : settings.adsSettings.ios.interstitialId;
}

std::string AdsManager::PRIMARY_REWARDED_ID(Engine& engine) {
    const GameSettings& settings = Settings(engine);
    return IsAndroid() ? settings.adsSettings.android.rewardedId
                       : settings.adsSettings.ios.rewardedId;
}

std::string AdsManager::PrimaryAppId(Engine& engine) {
    const GameSettings& settings = Settings(engine);
    return IsAndroid() ? settings.primaryAppIdAndroid : settings.primaryAppIdIos;
}

// Tests that an answer exists, not what it is: after a stored "No" this is true while
// ConsentActive is false. ConsentActive alone cannot tell "No" from a question not yet answered.
bool AdsManager::HaveSetupConsent(Engine& engine) {
    return PrefManager::HasKey(engine, PrefKeys::CONSENT_ACTIVE.name);
}

bool AdsManager::ConsentActive(Engine& engine) {
    return PrefManager::GetBool(engine, PrefKeys::CONSENT_ACTIVE.name, false);
}

// Only stores and forwards the answer; it does not start the networks, which is left to Init.
void AdsManager::SetConsentActive(Engine& engine, bool value) {
    PrefManager::SetBool(engine, PrefKeys::CONSENT_ACTIVE.name, value);
    // The last answer counts: networks that were told an earlier one hear the new one at once,
    // so a "No" never leaves them believing "Yes".
    if (AdsManager* instance = Instance(engine); instance != nullptr && instance->_initialized) {
        instance->SendConsent();
    }
}

// Without a stored answer nothing starts here, and Init has to be called once the player has
// answered.
void AdsManager::OnStart() {
    if (HaveSetupConsent(GetEngine())) {
        Init();
    }
}

// Runs once per manager: a second call returns at once, so events are not subscribed twice. A
// network that is absent now is skipped, and a later call will not pick it up.
void AdsManager::Init() {
    if (_initialized) {
        return;
    }
    AdsState& state = State(GetEngine());
    if (state.fallback != nullptr) {
        // Consent goes first, so that the fallback network already has the answer when it
        // initializes.
        SendConsent();
        state.fallback->Initialize(state.settings.fallbackGameId, true);
    }
    if (state.primary != nullptr) {
        state.primary->Initialize(PrimaryAppId(GetEngine()));
        state.rewardBaseVideo = &state.primary->RewardedVideo();
        // The handlers capture the engine rather than `this` and look the manager up when the
        // event arrives, so an event that comes when there is no manager is ignored.
        state.rewardBaseVideo->OnAdRewarded().Subscribe([&engine = GetEngine()] {
            if (AdsManager* instance = Instance(engine)) {
                instance->RewardBaseVideoOnOnAdRewarded();
            }
        });
        // A failed load is tried again after REWARDED_RETRY_SECONDS, and a further failure comes
        // back here, so the retries go on until a load succeeds.
        state.rewardBaseVideo->OnAdFailedToLoad().Subscribe(
            [&engine = GetEngine()](const std::string&) {
                if (AdsManager* instance = Instance(engine)) {
                    instance->ScheduleCall(REQUEST_REWARDED_CALL, REWARDED_RETRY_SECONDS,
                                           [instance] { instance->RequestPrimaryRewardVideo(); });
                }
            });
        RequestPrimaryRewardVideo();
        RequestPrimaryInterstitial();
    }
    _initialized = true;
}

// Only an explicit stored "Yes" is sent as "True". An exception from the network is logged and
// swallowed, so Init goes on to start the networks.
void AdsManager::SendConsent() {
    FallbackAdNetwork* fallback = State(GetEngine()).fallback.get();
    if (fallback == nullptr) {
        return;
    }
    // Consent that cannot be passed on must not keep the player from every reward.
    try {
        fallback->SetMetaData("gdpr", "consent", ConsentActive(GetEngine()) ? "True" : "False");
    } catch (const std::exception& e) {
        GetEngine().GetLog().Warning(std::string("Ad consent metadata rejected: ") + e.what());
    } catch (...) {
        GetEngine().GetLog().Warning("Ad consent metadata rejected");
    }
}

void AdsManager::RequestPrimaryRewardVideo() {
    if (RewardedVideoAd* video = State(GetEngine()).rewardBaseVideo) {
        video->LoadAd(PRIMARY_REWARDED_ID(GetEngine()));
    }
}

// Makes a new ad object for each request, replacing the last one, so the handlers have to be
// subscribed anew every time.
void AdsManager::RequestPrimaryInterstitial() {
    AdsState& state = State(GetEngine());
    if (state.primary == nullptr) {
        return;
    }
    state.interstitialAd = state.primary->CreateInterstitial(PRIMARY_INTERSTITIAL_ID(GetEngine()));
    // Subscribed before LoadAd, so that a failure reported during the load call is not missed.
    state.interstitialAd->OnAdClosed().Subscribe([&engine = GetEngine()] {
        if (AdsManager* instance = Instance(engine)) {
            instance->InterstitialAdOnOnAdClosed();
        }
    });
    state.interstitialAd->OnAdFailedToLoad().Subscribe([&engine = GetEngine()](const std::string&) {
        if (AdsManager* instance = Instance(engine)) {
            instance->ScheduleCall(REQUEST_INTERSTITIAL_CALL, INTERSTITIAL_RETRY_SECONDS,
                                   [instance] { instance->RequestPrimaryInterstitial(); });
        }
    });
    state.interstitialAd->LoadAd({state.primary->DeviceId()});
}

void AdsManager::RewardBaseVideoOnOnAdRewarded() {
    // The callback is moved out and the member cleared before the call. A callback that starts
    // another video stores a new one there, and clearing afterwards would erase it. A reward event
    // with nothing pending does nothing.
    auto callback = std::move(_pendingCallback);
    _pendingCallback = nullptr;
    if (callback) {
        callback(true);
    }
}

void AdsManager::InterstitialAdOnOnAdClosed() {
    RequestPrimaryInterstitial();
}

}  // namespace slicefall
