/*
 * Shows rewarded videos and interstitials through two networks, whose handles live in
 * engine-shared state that the static methods read. Networks and settings have to be in place
 * before Init, which subscribes to the primary network's events and makes the first load requests.
 * Without a stored consent answer OnStart does not call Init, so another caller has to. A rewarded
 * request parks its callback in the manager until the reward event arrives, or passes it on to the
 * fallback network. Failed loads are requested again after a delay, and a closed interstitial is
 * followed by a request for a new one.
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
    // Borrowed from the primary network, which has to outlive it; null until Init has fetched it.
    RewardedVideoAd* rewardBaseVideo = nullptr;
    std::shared_ptr<InterstitialAd> interstitialAd;
    // Rewarded videos watched to the end, for balance checks.
    int videosWatched = 0;
};

// Instance methods pass their own engine, while static ones have no object to ask and use the
// current engine.
AdsState& State(Engine& engine) {
    return engine.Shared<AdsState>();
}
AdsState& State() {
    return State(Engine::Current());
}

// Decides between the two sets of ids; each platform other than Android, desktop included, gets
// the iOS set.
constexpr bool IsAndroid() {
#ifdef __ANDROID__
    return true;
#else
    return false;
#endif
}

}  // namespace

void AdsManager::SetNetworks(std::shared_ptr<PrimaryAdNetwork> primary,
                             std::shared_ptr<FallbackAdNetwork> fallback) {
    AdsState& state = State();
    state.interstitialAd.reset();
    // This points into the primary network, so it is cleared before the assignment below can free
    // that network. Availability checks then answer false.
    state.rewardBaseVideo = nullptr;
    state.primary = std::move(primary);
    state.fallback = std::move(fallback);
}

void AdsManager::SetSettings(GameSettings settings) {
    State().settings = std::move(settings);
}

const GameSettings& AdsManager::Settings() {
    return State().settings;
}

int AdsManager::VideosWatched() {
    return State().videosWatched;
}

bool AdsManager::IsVideoAvailable() {
    return IsPrimaryRewardedAvailable() || IsFallbackAdsAvailable();
}

void AdsManager::ShowVideoAds(std::function<void(bool)> completed) {
    // Both networks get this wrapper, so counting happens in one place. The count rises before the
    // caller is told, and an empty callback is accepted.
    auto wrapper = [completed = std::move(completed)](bool rewarded) {
        if (rewarded) {
            ++State().videosWatched;
        }
        if (completed) {
            completed(rewarded);
        }
    };
    AdsManager* instance = Instance();
    // The callback is stored in the manager, so without an instance even a loaded primary video is
    // passed over and the fallback is tried.
    if (IsPrimaryRewardedAvailable() && instance != nullptr) {
        // Stored before Show, so that a reward event raised during the call already finds it.
        instance->_pendingCallback = std::move(wrapper);
        State().rewardBaseVideo->Show();
    } else if (IsFallbackAdsAvailable()) {
        ShowFallbackVideoAds(std::move(wrapper));
    } else {
        wrapper(false);
    }
}

void AdsManager::ShowFallbackVideoAds(std::function<void(bool)> completed) {
    if (!IsFallbackAdsAvailable()) {
        completed(false);
        return;
    }
    State().fallback->Show(
        [completed = std::move(completed)](FallbackAdNetwork::ShowResult result) {
            // Each result other than Finished counts as no reward.
            completed(result == FallbackAdNetwork::ShowResult::Finished);
        });
}

bool AdsManager::IsPrimaryRewardedAvailable() {
    const AdsState& state = State();
    return state.rewardBaseVideo != nullptr && state.rewardBaseVideo->IsLoaded();
}

bool AdsManager::IsPrimaryInterstitialAvailable() {
    const AdsState& state = State();
    return state.interstitialAd != nullptr && state.interstitialAd->IsLoaded();
}

bool AdsManager::IsFallbackAdsAvailable() {
    const AdsState& state = State();
    return state.fallback != nullptr && state.fallback->IsReady();
}

void AdsManager::ShowInterstitial() {
    if (IsPrimaryInterstitialAvailable()) {
        State().interstitialAd->Show();
    }
}

std::string AdsManager::PRIMARY_INTERSTITIAL_ID() {
    const GameSettings& settings = Settings();
    return IsAndroid() ? settings.adsSettings.android.interstitialId
                       : settings.adsSettings.ios.interstitialId;
}

std::string AdsManager::PRIMARY_REWARDED_ID() {
    const GameSettings& settings = Settings();
    return IsAndroid() ? settings.adsSettings.android.rewardedId
                       : settings.adsSettings.ios.rewardedId;
}

std::string AdsManager::PrimaryAppId() {
    const GameSettings& settings = Settings();
    return IsAndroid() ? settings.primaryAppIdAndroid : settings.primaryAppIdIos;
}

bool AdsManager::HaveSetupConsent() {
    // Tests that an answer exists, not what it was: a stored "No" also returns true and lets
    // OnStart start the networks.
    return PrefManager::HasKey(PrefKeys::CONSENT_ACTIVE.name);
}

bool AdsManager::ConsentActive() {
    return PrefManager::GetBool(PrefKeys::CONSENT_ACTIVE.name, false);
}

void AdsManager::SetConsentActive(bool value) {
    PrefManager::SetBool(PrefKeys::CONSENT_ACTIVE.name, value);
    // The last answer counts: networks that were told an earlier one hear the new one at once,
    // so a "No" never leaves them believing "Yes".
    if (AdsManager* instance = Instance(); instance != nullptr && instance->_initialized) {
        instance->SendConsent();
    }
}

void AdsManager::OnStart() {
    if (HaveSetupConsent()) {
        Init();
    }
}

void AdsManager::Init() {
    if (_initialized) {
        return;
    }
    AdsState& state = State(GetEngine());
    if (state.fallback != nullptr) {
        // Consent goes out ahead of Initialize, so the fallback network has the answer before it
        // starts.
        SendConsent();
        state.fallback->Initialize(state.settings.fallbackGameId, true);
    }
    if (state.primary != nullptr) {
        state.primary->Initialize(PrimaryAppId());
        state.rewardBaseVideo = &state.primary->RewardedVideo();
        // The handlers look the manager up when the event fires instead of capturing this, so an
        // event that arrives after it is gone does nothing.
        state.rewardBaseVideo->OnAdRewarded().Subscribe([] {
            if (AdsManager* instance = Instance()) {
                instance->RewardBaseVideoOnOnAdRewarded();
            }
        });
        state.rewardBaseVideo->OnAdFailedToLoad().Subscribe([](const std::string&) {
            if (AdsManager* instance = Instance()) {
                // A failed load asks again after 6 seconds, and a repeated failure comes back
                // through this same handler.
                instance->ScheduleCall(REQUEST_REWARDED_CALL, REWARDED_RETRY_SECONDS,
                                       [instance] { instance->RequestPrimaryRewardVideo(); });
            }
        });
        RequestPrimaryRewardVideo();
        RequestPrimaryInterstitial();
    }
    _initialized = true;
}

void AdsManager::SendConsent() {
    FallbackAdNetwork* fallback = State(GetEngine()).fallback.get();
    if (fallback == nullptr) {
        return;
    }
    // Consent that cannot be passed on must not keep the player from every reward.
    try {
        fallback->SetMetaData("gdpr", "consent", ConsentActive() ? "True" : "False");
    } catch (const std::exception& e) {
        GetEngine().GetLog().Warning(std::string("Ad consent metadata rejected: ") + e.what());
    } catch (...) {
        GetEngine().GetLog().Warning("Ad consent metadata rejected");
    }
}

void AdsManager::RequestPrimaryRewardVideo() {
    if (RewardedVideoAd* video = State(GetEngine()).rewardBaseVideo) {
        video->LoadAd(PRIMARY_REWARDED_ID());
    }
}

void AdsManager::RequestPrimaryInterstitial() {
    AdsState& state = State(GetEngine());
    if (state.primary == nullptr) {
        return;
    }
    // Each request makes a new ad object, so its handlers have to be subscribed again before
    // LoadAd can report a result.
    state.interstitialAd = state.primary->CreateInterstitial(PRIMARY_INTERSTITIAL_ID());
    state.interstitialAd->OnAdClosed().Subscribe([] {
        if (AdsManager* instance = Instance()) {
            instance->InterstitialAdOnOnAdClosed();
        }
    });
    state.interstitialAd->OnAdFailedToLoad().Subscribe([](const std::string&) {
        if (AdsManager* instance = Instance()) {
            instance->ScheduleCall(REQUEST_INTERSTITIAL_CALL, INTERSTITIAL_RETRY_SECONDS,
                                   [instance] { instance->RequestPrimaryInterstitial(); });
        }
    });
    state.interstitialAd->LoadAd({state.primary->DeviceId()});
}

void AdsManager::RewardBaseVideoOnOnAdRewarded() {
    // The callback is taken out before it runs, so it may request another video without its new
    // pending callback being cleared afterwards. The explicit null is needed because a moved-from
    // function has an unspecified state; a second reward event then finds nothing to call.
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
