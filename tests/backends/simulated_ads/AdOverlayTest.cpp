/*
 * Runs the simulated ad networks, the overlay that shows their videos and the toast inside a real
 * engine, with a scripted pointer as the player. The fixture puts one full-screen button at the
 * bottom and counts its clicks, which tells a tap the overlay kept from one that reached the game.
 * Both networks are built first and then handed to the overlay. After each show or tap the tests
 * step the engine before they look at the outcome, because the results arrive with frames.
 */
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "backends/desktop/ToastOverlay.h"
#include "backends/simulated_ads/SimulatedAdOverlay.h"
#include "backends/simulated_ads/SimulatedFallbackAdNetwork.h"
#include "backends/simulated_ads/SimulatedPrimaryAdNetwork.h"
#include "engine/scene/Engine.h"
#include "engine/scene/Screen.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiImage.h"
#include "engine/ui/UiText.h"
#include "support/Frame.h"
#include "support/PointerScript.h"

namespace slicefall {
namespace {

using testing::kFrame;
// The countdown expected below, "3", "2", "1", follows from the three second video, so the two
// change together.
constexpr SimulatedAdVideo::Settings kTiming{1.0f, 3.0f};

// Takes corners 0 and 2 as opposite ones and returns their mean: (0, 0) and (1080, 1920) give
// (540, 960). The object must have a RectTransform, as the pointer is used unchecked.
Vector2 CentreOf(const SceneObject& object) {
    const auto corners = object.GetBehaviour<RectTransform>()->GetWorldCorners();
    return {(corners[0].x + corners[2].x) * 0.5f, (corners[0].y + corners[2].y) * 0.5f};
}

// A game screen whose one button covers the whole screen, under the overlays.
class AdOverlayTest : public ::testing::Test {
  protected:
    AdOverlayTest() : pointer(testing::PointerScript::AttachTo(engine)) {
        Screen::Of(engine) = {1080, 1920};
        engine.CreateObject("Event System").AddBehaviour<EventSystem>();
        SceneObject& canvas = engine.CreateObject("Game Canvas");
        canvas.AddBehaviour<Canvas>();
        canvas.AddBehaviour<RectTransform>();
        SceneObject& game = engine.CreateObject("Game Button", &canvas.GetTransform());
        game.AddBehaviour<RectTransform>().FillParent();
        game.AddBehaviour<UiImage>();
        game.AddBehaviour<Button>().Clicked().Subscribe([this] { ++gameClicks; });

        primary = std::make_shared<SimulatedPrimaryAdNetwork>(engine, true, kTiming);
        primary->RewardedVideo().OnAdRewarded().Subscribe([this] { ++rewards; });
        fallback = std::make_shared<SimulatedFallbackAdNetwork>(engine, true, kTiming);
        fallback->Initialize("game", true);
        overlay = &SimulatedAdOverlay::Create(engine);
        overlay->SetNetworks(primary, fallback);
        toast = &ToastOverlay::Create(engine);
        primary->RewardedVideo().LoadAd("rewarded");
        // Runs 0.1 s past the load time, so a test starts with a primary video ready to show.
        RunFor(kTiming.loadSeconds + 0.1);
    }

    // Counts unscaled time, so it also ends when the time scale is 0. The 1e-6 keeps a rounding
    // error in the summed frames from costing one frame more.
    void RunFor(double seconds) {
        const double end = engine.GetTime().UnscaledTime() + seconds;
        while (engine.GetTime().UnscaledTime() < end - 1e-6) {
            engine.Step(kFrame);
        }
    }
    // Press, then release a frame later, at a screen point.
    void Tap(Vector2 at) {
        pointer.Tap(at);
        testing::RunFrames(engine, 2);
    }
    // Asks for the state in the hierarchy, so a button under a hidden parent counts as not shown,
    // as does a null one.
    bool Shows(const SceneObject* object) const {
        return object != nullptr && object->ActiveInHierarchy();
    }
    std::string CountdownText() const { return overlay->Countdown()->Text(); }

    // Declared before pointer, whose initialiser already attaches to it.
    Engine engine;
    testing::PointerScript& pointer;
    std::shared_ptr<SimulatedPrimaryAdNetwork> primary;
    std::shared_ptr<SimulatedFallbackAdNetwork> fallback;
    SimulatedAdOverlay* overlay = nullptr;
    ToastOverlay* toast = nullptr;
    int gameClicks = 0;
    int rewards = 0;
};

TEST_F(AdOverlayTest, APrimaryVideoCoversTheGameAndClosingItEarnsNothing) {
    const Vector2 middle{540, 960};
    // Shows that the button can be reached at all; without this, an unchanged count later would
    // prove nothing.
    Tap(middle);
    ASSERT_EQ(gameClicks, 1);
    ASSERT_FALSE(overlay->IsVisible());
    ASSERT_TRUE(primary->RewardedVideo().IsLoaded());

    primary->RewardedVideo().Show();
    engine.Step(kFrame);
    EXPECT_TRUE(overlay->IsVisible());
    EXPECT_EQ(CountdownText(), "3");
    EXPECT_NE(overlay->Caption()->Text().find("primary"), std::string::npos);
    EXPECT_TRUE(Shows(overlay->CloseButton()));
    EXPECT_FALSE(Shows(overlay->SkipButton()));

    // Neither the cover's middle nor its corner lets a tap through to the game.
    Tap(middle);
    Tap({5, 5});
    EXPECT_EQ(gameClicks, 1);
    EXPECT_TRUE(primary->IsShowing());

    Tap(CentreOf(*overlay->CloseButton()));
    EXPECT_FALSE(primary->IsShowing());
    EXPECT_FALSE(overlay->IsVisible());
    // Longer than the whole video, 3 + 1 s, so a reward still pending after the close would have
    // arrived.
    RunFor(kTiming.videoSeconds + 1.0);
    EXPECT_EQ(rewards, 0);
    EXPECT_EQ(gameClicks, 1);

    Tap(middle);
    EXPECT_EQ(gameClicks, 2);
}

TEST_F(AdOverlayTest, TheCountdownRoundsUpAndTheFullVideoIsRewarded) {
    primary->RewardedVideo().Show();
    std::vector<std::string> shown;
    // The first pass runs whatever the overlay shows, since it need not be up before a step. The
    // 240 frames bound a video that does not end.
    for (int frame = 0; frame < 4 * 60 && (frame == 0 || overlay->IsVisible()); ++frame) {
        engine.Step(kFrame);
        // Stores a text only when it changes, so the many frames of one number give one entry and
        // a final "0" would show up as a fourth.
        if (overlay->IsVisible() && (shown.empty() || shown.back() != CountdownText())) {
            shown.push_back(CountdownText());
        }
    }
    EXPECT_EQ(shown, (std::vector<std::string>{"3", "2", "1"}));
    EXPECT_FALSE(overlay->IsVisible());
    engine.Step(kFrame);
    EXPECT_EQ(rewards, 1);
}

TEST_F(AdOverlayTest, TheFallbackVideoCanBeSkippedOrClosedAndEitherReportsSkipped) {
    struct Case {
        const char* button;
        SceneObject* (SimulatedAdOverlay::*find)() const;
    };
    // Both buttons go through the same steps by way of a pointer to the overlay's getter.
    for (const Case& c : {Case{"skip", &SimulatedAdOverlay::SkipButton},
                          Case{"close", &SimulatedAdOverlay::CloseButton}}) {
        SCOPED_TRACE(c.button);
        // The pass before used up a video and the test asks for no new load, so the network needs
        // this time to be ready again.
        RunFor(kTiming.loadSeconds + 0.1);
        ASSERT_TRUE(fallback->IsReady());
        // Stays empty until the callback runs, and an empty optional does not equal Skipped.
        std::optional<FallbackAdNetwork::ShowResult> result;
        fallback->Show([&result](FallbackAdNetwork::ShowResult r) { result = r; });
        engine.Step(kFrame);
        ASSERT_TRUE(overlay->IsVisible());
        EXPECT_TRUE(Shows(overlay->SkipButton()));
        EXPECT_NE(overlay->Caption()->Text().find("fallback"), std::string::npos);

        Tap(CentreOf(*(overlay->*c.find)()));
        engine.Step(kFrame);
        EXPECT_EQ(result, FallbackAdNetwork::ShowResult::Skipped);
        EXPECT_FALSE(overlay->IsVisible());
        EXPECT_EQ(gameClicks, 0);
    }
}

TEST_F(AdOverlayTest, TheToastShowsTheLatestMessageForItsTimeAndLetsTapsThrough) {
    // Real time: a paused game still clears its notice.
    engine.GetTime().SetTimeScale(0.0f);
    toast->Show("first");
    engine.Step(kFrame);
    EXPECT_TRUE(toast->IsVisible());
    EXPECT_EQ(toast->Text()->Text(), "first");

    RunFor(ToastOverlay::SHOW_SECONDS - 0.5);
    toast->Show("second");
    // By the check below, 2 * SHOW_SECONDS - 0.7 s have passed since "first" was shown, so a toast
    // still visible means that the second Show started the time anew.
    RunFor(ToastOverlay::SHOW_SECONDS - 0.2);
    EXPECT_TRUE(toast->IsVisible());
    EXPECT_EQ(toast->Text()->Text(), "second");

    Tap(CentreOf(toast->Text()->Object()));
    EXPECT_EQ(gameClicks, 1);

    // Less than 0.2 s of the second message is left, so 0.3 s passes its end.
    RunFor(0.3);
    EXPECT_FALSE(toast->IsVisible());
}

}  // namespace
}  // namespace slicefall
