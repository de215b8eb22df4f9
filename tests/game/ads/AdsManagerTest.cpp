/*
 * Drives the ads manager against two simulated networks and checks who gets asked for a video,
 * when a reward is reported and how loads are repeated. A test stores a consent answer in the
 * engine, then calls Start, which hands over the networks, creates the manager and steps one
 * frame. With an answer already stored, that frame starts both networks; without one they wait
 * until Init is called. Time moves in fixed frames, so loads, countdowns and retries fall at
 * predictable moments, and the tests place their checks shortly before and after them.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "backends/simulated_ads/SimulatedFallbackAdNetwork.h"
#include "backends/simulated_ads/SimulatedPrimaryAdNetwork.h"
#include "engine/scene/Engine.h"
#include "game/ads/AdsManager.h"
#include "game/progression/PrefManager.h"

namespace slicefall {
namespace {

constexpr float kFrame = 0.05f;
// A load takes one second and a video runs for three. The waits below are built on these two
// numbers: 1.5 seconds covers a load, 2.8 seconds stops just short of a video's end.
constexpr SimulatedAdVideo::Settings kTiming{1.0f, 3.0f};

// Throws from the consent metadata call and inherits the rest, so a test can see whether
// initialisation carries on after the exception.
class RejectingConsentNetwork : public SimulatedFallbackAdNetwork {
  public:
    using SimulatedFallbackAdNetwork::SimulatedFallbackAdNetwork;
    void SetMetaData(const std::string&, const std::string&, const std::string&) override {
        throw std::runtime_error("metadata rejected");
    }
};

class AdsManagerTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // Identifiers come from the shipped data file, and the tests compare against these
        // settings instead of repeating the values.
        settings = GameSettings::FromData(DataFile::Load(SLICEFALL_DATA_DIR "/game.json"));
        AdsManager::SetSettings(engine, settings);
    }

    // Networks with or without videos to give; the manager is created after them.
    void Start(bool primaryFill, bool fallbackFill,
               std::shared_ptr<SimulatedFallbackAdNetwork> fallbackNetwork = nullptr) {
        primary = std::make_shared<SimulatedPrimaryAdNetwork>(engine, primaryFill, kTiming);
        // A network passed in replaces the default one, and fallbackFill is then ignored: its own
        // constructor arguments decide whether it has videos.
        fallback = fallbackNetwork ? std::move(fallbackNetwork)
                                   : std::make_shared<SimulatedFallbackAdNetwork>(
                                         engine, fallbackFill, kTiming);
        AdsManager::SetNetworks(engine, primary, fallback);
        manager = &engine.CreateObject("Ads").AddBehaviour<AdsManager>();
        // One frame is enough for the manager to initialise itself when consent was stored before
        // Start.
        engine.Step(kFrame);
    }

    // Steps whole frames until the given time has passed: 1.5 seconds take 30 frames. The small
    // tolerance keeps rounding in the summed frame times from adding an extra frame. Unscaled time
    // is used so that the loop also ends while the time scale is zero.
    void RunFor(double seconds) {
        const double end = engine.GetTime().UnscaledTime() + seconds;
        while (engine.GetTime().UnscaledTime() < end - 1e-6) {
            engine.Step(kFrame);
        }
    }

    // Counts the primary network's load requests for one ad unit since the start of the test, so a
    // retry shows as the number going up by one.
    long RequestsFor(const std::string& adUnit) const {
        const auto& requests = primary->LoadRequests();
        return std::count(requests.begin(), requests.end(), adUnit);
    }

    // Declared before the networks, which are built with it: members are destroyed in reverse
    // order, so the fixture lets go of its networks while the engine still exists.
    Engine engine;
    GameSettings settings;
    std::shared_ptr<SimulatedPrimaryAdNetwork> primary;
    std::shared_ptr<SimulatedFallbackAdNetwork> fallback;
    // Points to the behaviour added in Start and does not own it; it stays null until Start has
    // run.
    AdsManager* manager = nullptr;
};

TEST_F(AdsManagerTest, FirstRunWaitsForConsentAndTheAnswerGoesToTheFallbackNetwork) {
    Start(true, true);
    EXPECT_FALSE(AdsManager::HaveSetupConsent(engine));
    EXPECT_FALSE(manager->Initialized());
    EXPECT_FALSE(fallback->IsInitialized());
    EXPECT_TRUE(primary->LoadRequests().empty());

    // Storing the answer does not start the networks here; the Init call that follows does.
    AdsManager::SetConsentActive(engine, false);
    manager->Init();
    EXPECT_TRUE(AdsManager::HaveSetupConsent(engine));
    // The default of -1 tells a stored refusal, 0, from an answer that was not stored at all.
    EXPECT_EQ(PrefManager::GetInt(engine, "ConsentActive", -1), 0);
    EXPECT_TRUE(manager->Initialized());
    EXPECT_EQ(fallback->MetaData("gdpr", "consent"), "False");
    EXPECT_EQ(fallback->GameId(), settings.fallbackGameId);
    EXPECT_TRUE(fallback->TestMode());
    // The iOS identifiers are the ones in use in these tests, for the app id and for both ad
    // units.
    EXPECT_EQ(primary->AppId(), settings.primaryAppIdIos);
    EXPECT_EQ(RequestsFor(settings.adsSettings.ios.rewardedId), 1);
    EXPECT_EQ(RequestsFor(settings.adsSettings.ios.interstitialId), 1);
    EXPECT_EQ(primary->LastTestDevices(), std::vector<std::string>{primary->DeviceId()});

    // The last answer counts: it reaches the started network at once, in either direction,
    // and a second Init starts nothing again.
    for (const bool consent : {true, false}) {
        AdsManager::SetConsentActive(engine, consent);
        EXPECT_EQ(fallback->MetaData("gdpr", "consent"), consent ? "True" : "False");
        manager->Init();
        EXPECT_EQ(fallback->MetaData("gdpr", "consent"), consent ? "True" : "False");
        // Two requests are one rewarded video and one interstitial. A repeated start would raise
        // the number to four.
        EXPECT_EQ(primary->LoadRequests().size(), 2u);
    }
}

TEST_F(AdsManagerTest, AnAnswerBeforeTheNetworksStartOnlyWaitsInTheStore) {
    Start(true, true);
    AdsManager::SetConsentActive(engine, true);
    EXPECT_EQ(fallback->MetaData("gdpr", "consent"), "");
    EXPECT_FALSE(fallback->IsInitialized());
    EXPECT_TRUE(primary->LoadRequests().empty());
}

TEST_F(AdsManagerTest, AnEarlierAnswerInitialisesAtTheFirstFrame) {
    // Consent lives in the engine's store, so it can be set before a manager exists. The single
    // frame inside Start then does what Init does on a first run.
    AdsManager::SetConsentActive(engine, true);
    Start(true, true);
    EXPECT_TRUE(manager->Initialized());
    EXPECT_EQ(fallback->MetaData("gdpr", "consent"), "True");
}

TEST_F(AdsManagerTest, RejectedConsentMetadataDoesNotStopInitialisation) {
    AdsManager::SetConsentActive(engine, true);
    // The exception must end inside the initialisation: both networks still start, and the primary
    // one still gets its two load requests.
    Start(true, true, std::make_shared<RejectingConsentNetwork>(engine, true, kTiming));
    EXPECT_TRUE(manager->Initialized());
    EXPECT_TRUE(fallback->IsInitialized());
    EXPECT_EQ(primary->LoadRequests().size(), 2u);
}

TEST_F(AdsManagerTest, WithoutAVideoTheRequestFailsAtOnce) {
    AdsManager::SetConsentActive(engine, true);
    Start(false, false);
    // Two seconds outlast the one-second loads, so the requests have already failed, and the first
    // retry is still seconds away.
    RunFor(2.0);
    EXPECT_FALSE(AdsManager::IsVideoAvailable(engine));
    // An empty optional means that the callback has not run, which a plain bool could not tell
    // from an answer of false.
    std::optional<bool> result;
    AdsManager::ShowVideoAds(engine, [&](bool rewarded) { result = rewarded; });
    // No frame passes between the request and this check, so the refusal has to arrive inside the
    // call itself.
    EXPECT_EQ(result, false);
    // A caller may pass no callback; the refusal then has nobody to tell and must not try.
    AdsManager::ShowVideoAds(engine, nullptr);
    EXPECT_FALSE(primary->IsShowing());
    EXPECT_FALSE(fallback->IsShowing());
}

TEST_F(AdsManagerTest, NothingIsAvailableBeforeTheNetworksAreStarted) {
    Start(true, true);
    // Both networks have videos to give, and the wait is longer than a load. What is missing is
    // the consent answer, so nothing was requested.
    RunFor(2.0);
    EXPECT_FALSE(AdsManager::IsVideoAvailable(engine));
    EXPECT_FALSE(AdsManager::IsInterstitialAvailable(engine));
    std::optional<bool> result;
    AdsManager::ShowVideoAds(engine, [&](bool rewarded) { result = rewarded; });
    EXPECT_EQ(result, false);
}

TEST_F(AdsManagerTest, ThePrimaryVideoRewardsOnlyWhenItsCountdownEnds) {
    AdsManager::SetConsentActive(engine, true);
    Start(true, true);
    RunFor(1.5);
    ASSERT_TRUE(AdsManager::IsPrimaryRewardedAvailable(engine));
    ASSERT_TRUE(AdsManager::IsFallbackAdsAvailable(engine));

    std::vector<bool> results;
    // Both networks are ready at this point, and the primary one is chosen. Collecting the results
    // in a vector also reveals a reward reported twice.
    AdsManager::ShowVideoAds(engine, [&](bool rewarded) { results.push_back(rewarded); });
    EXPECT_TRUE(primary->IsShowing());
    EXPECT_FALSE(fallback->IsShowing());
    // At 2.8 of 3 seconds the video still runs, so a reward here would be too early.
    RunFor(2.8);
    EXPECT_TRUE(results.empty());
    EXPECT_GT(primary->SecondsLeft(), 0.0f);
    // The game's pause does not hold the video.
    engine.GetTime().SetTimeScale(0.0f);
    // With the time scale at zero, half a second of unscaled time still carries the countdown past
    // its end.
    RunFor(0.5);
    EXPECT_EQ(results, std::vector<bool>{true});
    EXPECT_FALSE(primary->IsShowing());
}

TEST_F(AdsManagerTest, AClosedPrimaryVideoReportsNothingAndTheNextRequestReplacesIt) {
    AdsManager::SetConsentActive(engine, true);
    Start(true, true);
    RunFor(1.5);
    // The numbers show which callback ran: 1 is the first request's, 2 the second's with a reward
    // and -2 the second's without one.
    std::vector<int> calls;
    AdsManager::ShowVideoAds(engine, [&](bool) { calls.push_back(1); });
    RunFor(1.0);
    EXPECT_TRUE(primary->PressClose());
    // Five seconds would have covered the rest of the closed video, so a reward that was merely
    // delayed would show up here.
    RunFor(5.0);
    EXPECT_TRUE(calls.empty());

    // The primary video is spent, so this one comes from the fallback network.
    ASSERT_FALSE(AdsManager::IsPrimaryRewardedAvailable(engine));
    AdsManager::ShowVideoAds(engine, [&](bool rewarded) { calls.push_back(rewarded ? 2 : -2); });
    EXPECT_TRUE(fallback->IsShowing());
    RunFor(3.5);
    // A single 2 also proves that the first callback was dropped and did not run along with the
    // second.
    EXPECT_EQ(calls, std::vector<int>{2});
}

TEST_F(AdsManagerTest, FallbackResultsGiveTheRewardOnlyWhenFinished) {
    enum class Ending { Watch, Skip, Close, Fail };
    struct Case {
        Ending ending;
        bool rewarded;
    };
    for (const Case c : {Case{Ending::Watch, true}, Case{Ending::Skip, false},
                         Case{Ending::Close, false}, Case{Ending::Fail, false}}) {
        // A fresh engine for each ending keeps stored consent, loaded videos and pending reports
        // from reaching the next case.
        Engine local;
        AdsManager::SetSettings(local, settings);
        AdsManager::SetConsentActive(local, true);
        // Without primary videos the request has to go to the fallback network, whose endings are
        // under test.
        auto primaryNetwork = std::make_shared<SimulatedPrimaryAdNetwork>(local, false, kTiming);
        auto fallbackNetwork = std::make_shared<SimulatedFallbackAdNetwork>(local, true, kTiming);
        AdsManager::SetNetworks(local, primaryNetwork, fallbackNetwork);
        local.CreateObject("Ads").AddBehaviour<AdsManager>();
        // Thirty frames are 1.5 seconds, enough for the one-second load.
        for (int i = 0; i < 30; ++i) {
            local.Step(kFrame);
        }
        ASSERT_FALSE(AdsManager::IsPrimaryRewardedAvailable(local));
        ASSERT_TRUE(AdsManager::IsVideoAvailable(local));

        // Set only after loading, so the video counts as available and the failure comes from
        // showing it.
        fallbackNetwork->SetShowFails(c.ending == Ending::Fail);
        std::vector<bool> results;
        AdsManager::ShowVideoAds(local, [&](bool rewarded) { results.push_back(rewarded); });
        // Reports, failures too, wait for the next frame's queue.
        EXPECT_TRUE(results.empty());
        local.Step(kFrame);
        if (c.ending == Ending::Skip) {
            EXPECT_TRUE(fallbackNetwork->PressSkip());
        } else if (c.ending == Ending::Close) {
            EXPECT_TRUE(fallbackNetwork->PressClose());
        }
        // A failed show is left out because its report may already have arrived with the frame
        // just stepped.
        if (c.ending != Ending::Fail) {
            EXPECT_TRUE(results.empty());
        }
        // Eighty frames are four seconds, longer than the three a watched video needs. The exact
        // comparison below then also catches a second report.
        for (int i = 0; i < 80; ++i) {
            local.Step(kFrame);
        }
        EXPECT_EQ(results, std::vector<bool>{c.rewarded}) << static_cast<int>(c.ending);
    }
}

TEST_F(AdsManagerTest, FailedPrimaryLoadsAreRetriedAfterSixAndTenSeconds) {
    AdsManager::SetConsentActive(engine, true);
    Start(false, false);
    const std::string rewarded = settings.adsSettings.ios.rewardedId;
    const std::string interstitial = settings.adsSettings.ios.interstitialId;
    // Each load takes a second to fail, then waits for its retry.
    RunFor(6.8);
    EXPECT_EQ(RequestsFor(rewarded), 1);
    RunFor(0.5);
    EXPECT_EQ(RequestsFor(rewarded), 2);
    EXPECT_EQ(RequestsFor(interstitial), 1);
    RunFor(3.5);
    EXPECT_EQ(RequestsFor(interstitial), 1);
    RunFor(0.5);
    EXPECT_EQ(RequestsFor(interstitial), 2);
    EXPECT_EQ(RequestsFor(rewarded), 2);

    // Once the network has videos again, the next retry loads one.
    primary->SetFill(true);
    // The second rewarded load failed near 8 seconds, so its next retry comes near 14 and has
    // loaded by 15, well inside this wait.
    RunFor(8.0);
    EXPECT_TRUE(AdsManager::IsPrimaryRewardedAvailable(engine));
    EXPECT_EQ(RequestsFor(rewarded), 3);
    // Long enough for one more interstitial retry after ten seconds, should the request already
    // under way still fail. The rewarded count stays at three because a loaded video is not
    // requested again.
    RunFor(12.0);
    EXPECT_TRUE(AdsManager::IsInterstitialAvailable(engine));
    EXPECT_EQ(RequestsFor(rewarded), 3);
}

TEST_F(AdsManagerTest, AClosedInterstitialIsReplacedByANewRequest) {
    AdsManager::SetConsentActive(engine, true);
    Start(true, false);
    RunFor(1.5);
    ASSERT_TRUE(AdsManager::IsInterstitialAvailable(engine));
    const std::string interstitial = settings.adsSettings.ios.interstitialId;
    AdsManager::ShowInterstitial(engine);
    // An interstitial is used up as soon as it is shown, not when it is closed.
    EXPECT_FALSE(AdsManager::IsInterstitialAvailable(engine));
    RunFor(0.5);
    EXPECT_TRUE(primary->PressClose());
    // Closing does not send the new request at once; it follows within the next four frames.
    EXPECT_EQ(RequestsFor(interstitial), 1);
    RunFor(0.2);
    EXPECT_EQ(RequestsFor(interstitial), 2);
    RunFor(1.5);
    EXPECT_TRUE(AdsManager::IsInterstitialAvailable(engine));
}

}  // namespace
}  // namespace slicefall
