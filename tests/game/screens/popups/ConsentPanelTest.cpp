/*
 * Plays the consent question against simulated ad networks and follows the answer from the panel's
 * click handlers into the ads manager and on to the networks. The networks stay uninitialised
 * until an answer is given, and the panel then hides. The privacy link goes through the engine's
 * URL opener, which is replaced here by one that records addresses. Settings, networks and consent
 * are kept per engine, so a test that needs an unanswered question needs a fresh engine.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "backends/desktop/DesktopUrlOpener.h"
#include "backends/simulated_ads/SimulatedFallbackAdNetwork.h"
#include "backends/simulated_ads/SimulatedPrimaryAdNetwork.h"
#include "engine/scene/Engine.h"
#include "engine/ui/Button.h"
#include "game/ads/AdsManager.h"
#include "game/ads/DisableButtonIfNoAds.h"
#include "game/screens/popups/ConsentPanel.h"

namespace slicefall {
namespace {

// 20 steps a second, so the waits below are short in steps: 30 of them cover 1.5 s.
constexpr float kFrame = 0.05f;

class ConsentPanelTest : public ::testing::Test {
  protected:
    void SetUp() override {
        settings = GameSettings::FromData(DataFile::Load(SLICEFALL_DATA_DIR "/game.json"));
        // Settings and networks are handed over before the manager is created, so it finds them in
        // place when it starts.
        AdsManager::SetSettings(engine, settings);
        primary = std::make_shared<SimulatedPrimaryAdNetwork>(engine, false,
                                                              SimulatedAdVideo::Settings{1, 3});
        fallback = std::make_shared<SimulatedFallbackAdNetwork>(engine, true,
                                                                SimulatedAdVideo::Settings{1, 3});
        AdsManager::SetNetworks(engine, primary, fallback);
        manager = &engine.CreateObject("Ads").AddBehaviour<AdsManager>();
        SceneObject& object = engine.CreateObject("ConsentPanel");
        // Switched off before the panel is added, since Show refuses a panel whose object is
        // already active.
        object.SetActive(false);
        panel = &object.AddBehaviour<ConsentPanel>();
        // Records the address and reports success, so no browser is started.
        engine.SetUrlOpener(std::make_unique<DesktopUrlOpener>([this](const std::string& url) {
            opened.push_back(url);
            return true;
        }));
        // One frame for the manager to start before the question comes up without animation.
        engine.Step(kFrame);
        panel->Show(false, nullptr);
    }

    // Declared before the networks, so the fixture lets go of its own references to them while the
    // engine still exists.
    Engine engine;
    GameSettings settings;
    std::shared_ptr<SimulatedPrimaryAdNetwork> primary;
    std::shared_ptr<SimulatedFallbackAdNetwork> fallback;
    AdsManager* manager = nullptr;
    ConsentPanel* panel = nullptr;
    std::vector<std::string> opened;
};

TEST_F(ConsentPanelTest, EitherAnswerIsStoredStartsTheNetworksAndHidesThePanel) {
    for (const bool consent : {true, false}) {
        // Each answer gets its own engine, because the first one would otherwise already be stored
        // when the second is tried.
        Engine local;
        AdsManager::SetSettings(local, settings);
        auto network = std::make_shared<SimulatedFallbackAdNetwork>(local, true);
        // With no primary network the manager has to initialise on the fallback alone.
        AdsManager::SetNetworks(local, nullptr, network);
        auto& ads = local.CreateObject("Ads").AddBehaviour<AdsManager>();
        SceneObject& object = local.CreateObject("ConsentPanel");
        object.SetActive(false);
        auto& consentPanel = object.AddBehaviour<ConsentPanel>();
        local.Step(kFrame);
        consentPanel.Show(false, nullptr);
        ASSERT_FALSE(ads.Initialized());

        consent ? consentPanel.OnClickYes() : consentPanel.OnClickNo();
        // Initialisation may finish some frames after the click, so Initialized is not read
        // straight away.
        for (int i = 0; i < 5; ++i) {
            local.Step(kFrame);
        }
        EXPECT_TRUE(AdsManager::HaveSetupConsent(local));
        EXPECT_EQ(AdsManager::ConsentActive(local), consent);
        EXPECT_TRUE(ads.Initialized());
        EXPECT_EQ(network->MetaData("gdpr", "consent"), consent ? "True" : "False");
        EXPECT_FALSE(consentPanel.Showing());
    }
}

TEST_F(ConsentPanelTest, AnAnswerAfterThePanelHasGoneChangesNothing) {
    panel->OnClickNo();
    engine.Step(kFrame);
    ASSERT_FALSE(panel->Showing());
    // The late click calls the handler directly on a hidden panel. Had it been taken, consent
    // would flip to true and the network's metadata to "True".
    panel->OnClickYes();
    EXPECT_FALSE(AdsManager::ConsentActive(engine));
    EXPECT_EQ(fallback->MetaData("gdpr", "consent"), "False");
}

TEST_F(ConsentPanelTest, ThePrivacyPageOpensAsItIsAndThePanelStays) {
    panel->OnClickPrivacy();
    EXPECT_EQ(opened, (std::vector<std::string>{settings.privacyPolicyUrl}));
    EXPECT_TRUE(panel->Showing());
    // Reading the privacy page is not an answer, so the question stays open.
    EXPECT_FALSE(AdsManager::HaveSetupConsent(engine));

    GameSettings unsafe = settings;
    // An address with a file scheme must never reach the opener; the log says so instead.
    unsafe.privacyPolicyUrl = "file:///etc/passwd";
    AdsManager::SetSettings(engine, unsafe);
    opened.clear();
    panel->OnClickPrivacy();
    EXPECT_TRUE(opened.empty());
    EXPECT_TRUE(engine.GetLog().Contains("privacy page"));
}

TEST_F(ConsentPanelTest, WithoutAnOpenerThePageIsReportedUnopened) {
    // With no opener set, the click has to end in a log entry, with the panel still up for an
    // answer.
    engine.SetUrlOpener(nullptr);
    panel->OnClickPrivacy();
    EXPECT_TRUE(engine.GetLog().Contains("Could not open the privacy page"));
    EXPECT_TRUE(panel->Showing());
}

TEST_F(ConsentPanelTest, AVideoButtonIsInteractableOnlyWhileAVideoIsReady) {
    SceneObject& object = engine.CreateObject("VideoButton");
    auto& button = object.AddBehaviour<Button>();
    object.AddBehaviour<DisableButtonIfNoAds>();
    engine.Step(kFrame);
    // Nothing has been answered yet, so no network has started and there is no video to offer.
    EXPECT_FALSE(button.Interactable());

    panel->OnClickYes();
    // Stops as soon as a video is ready; the assertion after the loop tells that apart from
    // running out of steps.
    for (int i = 0; i < 30 && !AdsManager::IsVideoAvailable(engine); ++i) {
        engine.Step(kFrame);
    }
    ASSERT_TRUE(AdsManager::IsFallbackAdsAvailable(engine));
    // One more frame lets the button's own update see the video, whatever the update order was in
    // the frame it became ready.
    engine.Step(kFrame);
    EXPECT_TRUE(button.Interactable());

    // A video being shown no longer counts as available, so the button must switch off again.
    AdsManager::ShowVideoAds(engine, nullptr);
    engine.Step(kFrame);
    EXPECT_FALSE(button.Interactable());
}

}  // namespace
}  // namespace slicefall
