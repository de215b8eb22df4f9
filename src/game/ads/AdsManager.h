#pragma once

#include <functional>
#include <memory>
#include <string>

#include "game/ads/FallbackAdNetwork.h"
#include "game/ads/GameSettings.h"
#include "game/ads/PrimaryAdNetwork.h"
#include "game/progression/Singleton.h"

namespace slicefall {

class Engine;

// Every rewarded video goes through here: the primary network when it has a video loaded, the
// fallback network otherwise. The networks are started once the player has answered the
// consent question, and only then.
class AdsManager : public Singleton<AdsManager> {
  public:
    static constexpr float REWARDED_RETRY_SECONDS = 6.0f;
    static constexpr float INTERSTITIAL_RETRY_SECONDS = 10.0f;
    static constexpr const char* REQUEST_REWARDED_CALL = "RequestPrimaryRewardVideo";
    static constexpr const char* REQUEST_INTERSTITIAL_CALL = "RequestPrimaryInterstitial";

    // What the game runs with; set before the manager's first frame. Either network may be
    // absent, and then it never has a video.
    static void SetNetworks(Engine& engine, std::shared_ptr<PrimaryAdNetwork> primary,
                            std::shared_ptr<FallbackAdNetwork> fallback);
    static void SetSettings(Engine& engine, GameSettings settings);
    static const GameSettings& Settings(Engine& engine);

    static bool IsVideoAvailable(Engine& engine);
    // completed(true) only when the reward was earned; completed may be empty.
    static void ShowVideoAds(Engine& engine, std::function<void(bool)> completed);
    // How many of this game's rewarded videos were watched to the end.
    static int VideosWatched(Engine& engine);
    static bool IsPrimaryRewardedAvailable(Engine& engine);
    static bool IsPrimaryInterstitialAvailable(Engine& engine);
    static bool IsInterstitialAvailable(Engine& engine) {
        return IsPrimaryInterstitialAvailable(engine);
    }
    static bool IsFallbackAdsAvailable(Engine& engine);
    static void ShowInterstitial(Engine& engine);

    static std::string PRIMARY_INTERSTITIAL_ID(Engine& engine);
    static std::string PRIMARY_REWARDED_ID(Engine& engine);

    static bool HaveSetupConsent(Engine& engine);
    static bool ConsentActive(Engine& engine);
    // Stores the answer; once the networks are started they are told it at once.
    static void SetConsentActive(Engine& engine, bool value);

    bool Initialized() const { return _initialized; }
    void Init();
    void RequestPrimaryRewardVideo();
    void RequestPrimaryInterstitial();
    void RewardBaseVideoOnOnAdRewarded();
    void InterstitialAdOnOnAdClosed();

  protected:
    void OnStart() override;

  private:
    static void ShowFallbackVideoAds(Engine& engine, std::function<void(bool)> completed);
    static std::string PrimaryAppId(Engine& engine);
    // Hands the stored answer to the fallback network, the one that takes consent.
    void SendConsent();

    bool _initialized = false;
    std::function<void(bool)> _pendingCallback;
};

}  // namespace slicefall
