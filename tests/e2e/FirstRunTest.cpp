/*
 * Plays the game from an empty save through the consent question, the lesson on the first cutter
 * and the lesson on the collect button, checking what is shown, stored and told to the ad
 * networks. FirstRun drives the engine by stepping frames and sending pointer input, and the
 * fixtures build on it so that a test body begins at the stage it is about. The stages depend on
 * each other in order: Start, the consent answer, Main, the message and its Next button, three
 * taps on the cutter, then a full cutter and its collect button. A later start is made by handing
 * a copy of one game's save to a new FirstRun. Frame counts are read at sixty a second, so 3600
 * frames stand for a minute.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "app/FramePicture.h"
#include "app/SimulatedAdsSetup.h"
#include "backends/simulated_ads/SimulatedFallbackAdNetwork.h"
#include "backends/simulated_ads/SimulatedPrimaryAdNetwork.h"
#include "engine/render/Camera.h"
#include "engine/scene/Engine.h"
#include "engine/scene/Screen.h"
#include "engine/store/MemoryPrefStore.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiImage.h"
#include "engine/ui/UiText.h"
#include "game/ads/AdsManager.h"
#include "game/playfield/cutters/Cutter.h"
#include "game/playfield/cutters/CuttersSystem.h"
#include "game/progression/ResourceManager.h"
#include "game/screens/buttons/CollectButton.h"
#include "game/screens/buttons/MainUpgradeBtn.h"
#include "game/screens/play/CutterTileUI.h"
#include "game/screens/play/GamePlayPanel.h"
#include "game/screens/popups/ConsentPanel.h"
#include "game/screens/popups/OfflineRewardsPopUp.h"
#include "game/screens/popups/PopUpPanel.h"
#include "game/screens/popups/UIManager.h"
#include "game/startup/GameScenes.h"
#include "game/tutorials/core/GestureHighlightPanel.h"
#include "game/tutorials/core/SharedUIManager.h"
#include "game/tutorials/core/TutorialPanel.h"
#include "game/tutorials/core/UIHighlightPanel.h"
#include "game/tutorials/TutorialManager.h"
#include "TappedGame.h"

namespace slicefall {
namespace {

// Written out rather than taken from the game: the double space is part of the text.
constexpr const char* kBasicMessage = "Tap the Cutter to increase the  cutting speed";

using ::testing::AssertionFailure;
using ::testing::AssertionResult;
using ::testing::AssertionSuccess;

// The whole game as it starts (the ads, then the start-up scene), on an in-memory save, played
// only through pointer taps at what is on screen.
class FirstRun : public testing::TappedGame {
  public:
    explicit FirstRun(std::unique_ptr<PrefStore> save = nullptr) : TappedGame(7, std::move(save)) {
        // Networks without videos, kept so that what the manager tells them can be read.
        SimulatedAdsSetup ads;
        // Backend fills in `ads` as well as returning the backend, so this call has to come before
        // the two networks are taken from it. Keeping shared pointers lets a test read them for as
        // long as the game lives.
        Assemble(testing::TestBackends(SimulatedAdsSetup::Backend(false, false, &ads)));
        primary = ads.primary;
        fallback = ads.fallback;
    }

    // The frame number lets tests compare two events exactly, such as a hide and the scene change
    // one frame later, where a time would need a tolerance.
    std::int64_t Frame() { return engine.GetTime().FrameCount(); }
    double Now() { return engine.GetTime().GameTime(); }
    bool InMain() const { return engine.ActiveSceneName() == GameScenes::MAIN; }

    // A snapshot by value: what the running game stores afterwards does not reach it, and it
    // outlives that game. The cast is to a reference, so a store of another type throws
    // std::bad_cast instead of giving a null pointer.
    std::unique_ptr<MemoryPrefStore> CopySave() {
        return std::make_unique<MemoryPrefStore>(
            dynamic_cast<const MemoryPrefStore&>(engine.GetPrefs()));
    }

    // Depth first below `under`, inactive objects included.
    static SceneObject& Object(const std::string& name, SceneObject& under) {
        // Throwing on a missing name lets callers use the result as a reference without a check,
        // and the message tells which name was missing and where. Because inactive objects are
        // found too, a button can be looked up before it appears.
        if (SceneObject* found = Search(under.GetTransform(), name)) {
            return *found;
        }
        throw std::runtime_error("no object named '" + name + "' under '" + under.Name() + "'");
    }
    AssertionResult Tap(SceneObject& widget) { return TapWidget(widget); }

    // Looked up again on each call, since the cutters exist only in a running scene. With no
    // cutter yet, at(0) throws rather than reading past the end.
    Cutter& FirstCutter() { return *CuttersSystem::Instance(engine)->Cutters().at(0); }
    // Where the main camera shows the first cutter: its tap area is centred there.
    void TapFirstCutter() {
        // The position is projected anew for each tap, so the tap still meets the cutter after the
        // camera has scrolled. It does not check that the point lies on the screen.
        const Vector3 world = FirstCutter().GetTransform().Position();
        const Vector3 pixels = Camera::Main(engine)->WorldToScreen(world);
        TapAt({pixels.x, pixels.y});
    }
    // The tile is matched through the cutter it shows, not by its place in the list, and empty
    // references are passed over.
    CutterTileUI& FirstTile() {
        for (const Ref<CutterTileUI>& tile :
             UIManager::Instance(engine)->GetGamePlayPanel()->Cutters()) {
            if (tile && tile->GetCutter() == &FirstCutter()) {
                return *tile.Get();
            }
        }
        throw std::runtime_error("no tile for the first cutter");
    }

    // These four look the shared panel up in this game's engine, so two games alive in one test
    // each get their own.
    ConsentPanel& Consent() { return SharedUIManager::GetConsentPanel(engine); }
    TutorialPanel& Message() { return SharedUIManager::GetTutorialPanel(engine); }
    UIHighlightPanel& Overlay() { return SharedUIManager::GetUIHighlightPanel(engine); }
    GestureHighlightPanel& Hand() { return SharedUIManager::GetGestureHighlightPanel(engine); }

    // Waits for the panel to settle before tapping, then for Main, because the scene changes only
    // after the panel has hidden. Returning an AssertionResult lets the caller's ASSERT_TRUE stop
    // the test and print which stage was not reached.
    AssertionResult AnswerConsent(bool yes) {
        if (!RunUntil([&] { return Settled(Consent()); }, 2.0f)) {
            return AssertionFailure() << "the consent question never settled";
        }
        if (AssertionResult tapped =
                Tap(Object(yes ? "Yes Button" : "No Button", Consent().Object()));
            !tapped) {
            return tapped;
        }
        if (!RunUntil([this] { return InMain(); }, 3.0f)) {
            return AssertionFailure() << "Main never opened";
        }
        return AssertionSuccess();
    }
    // A later start: the offline reward greets the player first.
    AssertionResult ClaimOfflineReward() {
        OfflineRewardsPopUp& popUp = *UIManager::Instance(engine)->GetOfflineRewardPopUp();
        if (!RunUntil([&] { return popUp.Showing(); }, 1.0f)) {
            return AssertionFailure() << "no offline reward on a later start";
        }
        // The button is fetched while it may still be inactive, which is why the wait below asks
        // for it to be active as well as for the pop-up to be settled.
        SceneObject& claim = Object("Claim Button", popUp.Object());
        if (!RunUntil([&] { return Settled(popUp) && claim.ActiveInHierarchy(); }, 5.0f)) {
            return AssertionFailure() << "the offline reward's claim button never came";
        }
        if (AssertionResult tapped = Tap(claim); !tapped) {
            return tapped;
        }
        // Waiting until the pop-up has gone keeps it from covering what the caller taps next.
        if (!RunUntil([&] { return !popUp.Showing(); }, 2.0f)) {
            return AssertionFailure() << "the offline reward never went";
        }
        return AssertionSuccess();
    }
    AssertionResult PressNext() {
        // The message is tapped only once settled. This returns straight after the tap, so the
        // message may still be hiding when the caller goes on.
        if (!RunUntil([&] { return Settled(Message()); }, 3.0f)) {
            return AssertionFailure() << "the tutorial message never settled";
        }
        return Tap(Object("Next Button", Message().Object()));
    }

    // Where nothing of the UI is under the finger, so a drag there scrolls.
    Vector2 PlayfieldPoint() {
        const Screen& screen = Screen::Of(engine);
        const float w = static_cast<float>(screen.width);
        const float h = static_cast<float>(screen.height);
        // Screen y grows upward here, and the search starts at the top row, 0.7 of the height,
        // because callers drag downward: from there a pull of 0.6 ends at 0.1, still on the
        // screen. Within a row it goes from left to right, and the first point where the raycast
        // finds no UI wins.
        for (float y = 0.7f * h; y > 0.3f * h; y -= 0.05f * h) {
            for (float x = 0.3f * w; x < 0.75f * w; x += 0.05f * w) {
                if (EventSystem::Current(engine)->RaycastAll({x, y}).empty()) {
                    return {x, y};
                }
            }
        }
        throw std::runtime_error("no playfield to drag on");
    }
    // A finger pulled down from `from` over 60 % of the screen, which on the playfield shows
    // what lies above.
    void DragDown(Vector2 from) {
        const float length = 0.6f * static_cast<float>(Screen::Of(engine).height);
        pointer->Then([from](Input& input) { input.Press(from); });
        // Twenty equal steps, so on a screen 1000 pixels high the finger moves 30 pixels at a time
        // and 600 in all. The points are captured by value because the queued actions run later,
        // inside Frames, when `at` no longer exists.
        for (int step = 1; step <= 20; ++step) {
            const Vector2 at{from.x, from.y - length * static_cast<float>(step) / 20.0f};
            pointer->Then([at](Input& input) { input.Move(at); });
        }
        const Vector2 to{from.x, from.y - length};
        pointer->Then([to](Input& input) { input.Release(to); });
        // One frame for each queued action: the press, twenty moves and the release. When this
        // returns the finger is up again.
        Frames(22);
    }

    std::shared_ptr<SimulatedPrimaryAdNetwork> primary;
    std::shared_ptr<SimulatedFallbackAdNetwork> fallback;
};

// Counts every time a panel really comes up, however briefly.
class ShowCounter {
  public:
    // Counting begins here, so a panel already up is not counted. Tests therefore create the
    // counter before the frames they want watched, and it catches a panel that comes and goes
    // between two checks.
    explicit ShowCounter(ShowHidable& panel) {
        // Shared with the handler, which the panel may outlive this counter with.
        panel.ShowStateChanged().Subscribe([shows = _shows](ShowHidable&, bool showing) {
            if (showing) {
                ++*shows;
            }
        });
    }
    int Shows() const { return *_shows; }

  private:
    // Set by its initializer before the constructor body runs, so the handler copies a pointer
    // that already holds the zero count.
    std::shared_ptr<int> _shows = std::make_shared<int>(0);
};

TEST(FirstRunConsent, EitherAnswerIsStoredStartsBothNetworksAndMainOpensTheFrameAfterTheHide) {
    const struct {
        bool yes;
        const char* metaData;
    } answers[] = {{false, "False"}, {true, "True"}};
    for (const auto& answer : answers) {
        SCOPED_TRACE(answer.yes ? "Yes" : "No");
        // A new game for each answer, since a stored answer would keep the question from coming up
        // the second time.
        FirstRun game;
        game.Start();
        game.Frames(1);
        ConsentPanel& consent = game.Consent();
        ASSERT_TRUE(consent.Showing());
        EXPECT_FALSE(AdsManager::HaveSetupConsent(game.engine));
        ASSERT_TRUE(game.RunUntil([&] { return FirstRun::Settled(consent); }, 2.0f));
        // Nothing is started before the player has answered.
        EXPECT_FALSE(AdsManager::Instance(game.engine)->Initialized());
        EXPECT_FALSE(game.fallback->IsInitialized());
        EXPECT_TRUE(game.primary->AppId().empty());
        EXPECT_EQ(game.engine.ActiveSceneName(), GameScenes::STARTUP);

        ASSERT_TRUE(
            game.Tap(FirstRun::Object(answer.yes ? "Yes Button" : "No Button", consent.Object())));
        // Read right after the tap, with no further frames run: the answer is stored and both
        // networks are started by the tap itself, not by the later opening of Main.
        EXPECT_TRUE(AdsManager::HaveSetupConsent(game.engine));
        EXPECT_EQ(AdsManager::ConsentActive(game.engine), answer.yes);
        EXPECT_TRUE(AdsManager::Instance(game.engine)->Initialized());
        EXPECT_TRUE(game.fallback->IsInitialized());
        EXPECT_EQ(game.fallback->MetaData("gdpr", "consent"), answer.metaData);
        EXPECT_FALSE(game.primary->AppId().empty());
        EXPECT_FALSE(game.primary->LoadRequests().empty());

        // Observed: the hide animation ends in frame H (Showing() is false after Step H); the
        // splash's wait sees that in frame H + 1, at whose end Main is built.
        std::int64_t hiddenAt = -1;
        std::int64_t mainAt = -1;
        // Up to three seconds, one frame at a time, noting the first frame of each event. If the
        // panel is first seen hidden in frame 90, Main must first be seen in frame 91; both in the
        // same frame would fail as surely as a longer delay.
        for (int i = 0; i < 180 && mainAt < 0; ++i) {
            game.Frames(1);
            if (hiddenAt < 0 && !consent.Showing()) {
                hiddenAt = game.Frame();
            }
            if (game.InMain()) {
                mainAt = game.Frame();
            }
        }
        ASSERT_GE(hiddenAt, 0) << "the consent panel never hid";
        ASSERT_GE(mainAt, 0) << "Main never opened";
        EXPECT_EQ(mainAt, hiddenAt + 1);
        EXPECT_FALSE(consent.Showing()) << "the shared panel survives into Main, hidden";
    }
}

TEST(FirstRunConsent, ASecondAnswerWhileThePanelLeavesIsTheOneStoredAndSent) {
    const struct {
        bool first;
        bool last;
        const char* metaData;
    } cases[] = {{true, false, "False"}, {false, true, "True"}};
    for (const auto& answer : cases) {
        SCOPED_TRACE(answer.last ? "No, then Yes" : "Yes, then No");
        // Declared outside the inner block so that the copy survives the first game, which is
        // destroyed before the second one starts.
        std::unique_ptr<MemoryPrefStore> save;
        {
            FirstRun game;
            game.Start();
            ConsentPanel& consent = game.Consent();
            ASSERT_TRUE(game.RunUntil([&] { return FirstRun::Settled(consent); }, 2.0f));
            const auto button = [&](bool yes) -> SceneObject& {
                return FirstRun::Object(yes ? "Yes Button" : "No Button", consent.Object());
            };
            ASSERT_TRUE(game.Tap(button(answer.first)));
            // Guards the case itself: had the hide already finished, the second tap would no
            // longer be a change of answer on a leaving panel.
            ASSERT_EQ(consent.CurrentShowState(), ShowState::HideAnimation)
                << "the case needs the panel still leaving";
            ASSERT_TRUE(game.Tap(button(answer.last)));
            EXPECT_EQ(AdsManager::ConsentActive(game.engine), answer.last);
            EXPECT_EQ(game.fallback->MetaData("gdpr", "consent"), answer.metaData);

            // The second answer does not hold the game back: Main still opens the frame after
            // the first answer's hide.
            std::int64_t hiddenAt = -1;
            for (int i = 0; i < 180 && !game.InMain(); ++i) {
                game.Frames(1);
                if (hiddenAt < 0 && !consent.Showing()) {
                    hiddenAt = game.Frame();
                }
            }
            ASSERT_TRUE(game.InMain());
            // If the panel were never seen hidden, hiddenAt would still be -1 and the comparison
            // would be with frame 0, so a missed hide fails here too.
            EXPECT_EQ(game.Frame(), hiddenAt + 1);
            EXPECT_EQ(game.fallback->MetaData("gdpr", "consent"), answer.metaData);
            save = game.CopySave();
        }
        FirstRun next(std::move(save));
        next.Start();
        next.Frames(1);
        // The restarted game has only the save to go by, so this shows that the last answer was
        // stored and not merely sent in the first session.
        EXPECT_EQ(next.fallback->MetaData("gdpr", "consent"), answer.metaData);
    }
}

TEST(FirstRunConsent, ASecondStartOpensMainOnTheSplashsFirstFrameWithoutAsking) {
    std::unique_ptr<MemoryPrefStore> save;
    {
        FirstRun first;
        first.Start();
        ASSERT_TRUE(first.AnswerConsent(false));
        save = first.CopySave();
    }
    FirstRun second(std::move(save));
    second.Start();
    // Subscribed after Start but before the first frame. A panel put up during Start itself would
    // not be counted, which is why the end of the test also checks that it is not showing.
    ShowCounter asked(second.Consent());
    EXPECT_EQ(second.engine.ActiveSceneName(), GameScenes::STARTUP);
    second.Frames(1);
    EXPECT_TRUE(second.InMain());
    // The stored answer starts the networks on the manager's first frame.
    EXPECT_TRUE(second.fallback->IsInitialized());
    EXPECT_EQ(second.fallback->MetaData("gdpr", "consent"), "False");
    second.Frames(60);
    EXPECT_EQ(asked.Shows(), 0);
    EXPECT_FALSE(second.Consent().Showing());
}

// From a fresh save to the hand on the first cutter.
class BasicTutorial : public ::testing::Test {
  protected:
    // Hands over with Main open and the message up but perhaps still animating, so a test goes on
    // with PressNext, which waits for it to settle. Each test gets its own fixture object and with
    // it a fresh game.
    void SetUp() override {
        game.Start();
        ASSERT_TRUE(game.AnswerConsent(true));
        ASSERT_TRUE(game.RunUntil([&] { return game.Message().Showing(); }, 2.0f));
    }
    FirstRun game;
};

TEST_F(BasicTutorial, TheMessageComesFirstAndTheHandOnlyAfterNext) {
    TutorialPanel& message = game.Message();
    EXPECT_EQ(message.Message(), kBasicMessage);
    // The panel's own record and the text on the widget are compared separately, so a message that
    // is set but never reaches the screen fails.
    EXPECT_EQ(FirstRun::Object("Message", message.Object()).GetBehaviour<UiText>()->Text(),
              kBasicMessage);
    UIHighlightPanel& overlay = game.Overlay();
    EXPECT_TRUE(overlay.Showing());
    // No widget is singled out during this step. The collect lesson uses the same overlay with the
    // button as its target, which is how other tests tell the two apart.
    EXPECT_EQ(overlay.Target(), nullptr);
    EXPECT_FLOAT_EQ(overlay.Opacity(), 0.1f);
    // Two seconds are watched with a counter, because a hand that flashed up and went again would
    // pass the plain Showing check at the end.
    ShowCounter hand(game.Hand());
    game.Frames(120);
    EXPECT_TRUE(message.Showing()) << "the message waits for the player";
    EXPECT_EQ(hand.Shows(), 0);
    EXPECT_FALSE(game.Hand().Showing());

    ASSERT_TRUE(game.PressNext());
    EXPECT_TRUE(game.Hand().Showing());
    EXPECT_TRUE(game.Hand().IsTap());
    const Vector3 cutter = game.FirstCutter().GetTransform().Position();
    // The hand's target is in the same world units as the cutter: 1.5 to its left and at the same
    // height. A cutter at x = 2 gives a target at x = 0.5.
    EXPECT_FLOAT_EQ(game.Hand().TargetPosition().x, cutter.x - 1.5f);
    EXPECT_FLOAT_EQ(game.Hand().TargetPosition().y, cutter.y);
    EXPECT_TRUE(overlay.Showing());
    // The overlay turns fully transparent but stays up, so it can still take taps meant for the
    // buttons below it.
    EXPECT_FLOAT_EQ(overlay.Opacity(), 0.0f);
    // The message is given time to finish hiding, since the hand already appears while it leaves.
    EXPECT_TRUE(game.RunUntil([&] { return !message.Showing(); }, 2.0f));
}

TEST_F(BasicTutorial, TheTransparentOverlayKeepsButtonsFromTapsAndTheThirdCutterTapEndsIt) {
    ASSERT_TRUE(game.PressNext());
    UIManager& screens = *UIManager::Instance(game.engine);
    SceneObject& upgrade =
        FirstRun::Object("Speed Multiplier Upgrade", screens.GetGamePlayPanel()->Object());
    ASSERT_TRUE(upgrade.GetBehaviour<MainUpgradeBtn>()->Intractable())
        << "the upgrade must be affordable for this to show";
    // Taken before any tap, so that a purchase through the overlay would show as a change of
    // money. A button that could not be afforded would stay silent for the wrong reason, hence the
    // check above.
    const std::int32_t money = ResourceManager::Money(game.engine);
    const struct {
        SceneObject* widget;
        std::function<bool()> reacted;
    } controls[] = {
        {&upgrade, [&] { return ResourceManager::Money(game.engine) != money; }},
        // With no video to offer it answers with a message box.
        {&FirstRun::Object("2x Button", screens.Object()), [&] { return screens.ShowingPopUp(); }},
    };
    for (const auto& control : controls) {
        SCOPED_TRACE(control.widget->Name());
        // The tap goes to the widget's centre as a bare point, because here it is meant to end on
        // the overlay lying over the widget.
        game.TapAt(FirstRun::CentreOf(*control.widget));
        game.Frames(2);
        EXPECT_FALSE(control.reacted());
    }

    Cutter& cutter = game.FirstCutter();
    int clicks = 0;
    cutter.Clicked().Subscribe([&](Cutter&) { ++clicks; });
    // After each of the first two taps the lesson must still be open, with hand and overlay in
    // place, and each tap must reach the cutter exactly once through the overlay.
    for (int tap = 1; tap <= 2; ++tap) {
        game.TapFirstCutter();
        game.Frames(5);
        EXPECT_EQ(clicks, tap);
        EXPECT_FALSE(TutorialManager::HasBasicTutorialCompleted(game.engine));
        EXPECT_TRUE(game.Hand().Showing());
        EXPECT_TRUE(game.Overlay().Showing());
    }
    game.TapFirstCutter();
    // No extra frames are run after the third tap, so the lesson has to end with the tap itself.
    EXPECT_EQ(clicks, 3);
    EXPECT_TRUE(TutorialManager::HasBasicTutorialCompleted(game.engine));
    EXPECT_FALSE(game.Hand().Showing());
    EXPECT_FALSE(game.Overlay().Showing());
    EXPECT_FALSE(TutorialManager::HasCollectButtonTutorialCompleted(game.engine));

    // With the overlay gone the same taps work: the first ones were kept away, not misplaced.
    for (const auto& control : controls) {
        SCOPED_TRACE(control.widget->Name());
        // The upgrade is tapped first and the 2x button last, as the box that one opens is left up
        // when the loop ends.
        ASSERT_TRUE(game.Tap(*control.widget));
        EXPECT_TRUE(control.reacted());
    }
}

TEST_F(BasicTutorial, TwoTapsThenARestartBeginAgainFromTheMessage) {
    ASSERT_TRUE(game.PressNext());
    game.TapFirstCutter();
    game.TapFirstCutter();
    game.Frames(5);
    ASSERT_TRUE(game.Hand().Showing());
    ASSERT_FALSE(TutorialManager::HasBasicTutorialCompleted(game.engine));

    // The first game stays alive beside this one. The copied save is all that passes between them,
    // and it holds the consent answer but no finished lesson.
    FirstRun again(game.CopySave());
    again.Start();
    ShowCounter hand(again.Hand());
    again.Frames(1);
    ASSERT_TRUE(again.InMain()) << "consent is not asked again";
    // The offline reward has to be claimed before the message is waited for, because on a later
    // start it stands in front of the lesson.
    ASSERT_TRUE(again.ClaimOfflineReward());
    ASSERT_TRUE(again.RunUntil([&] { return again.Message().Showing(); }, 2.0f));
    EXPECT_EQ(again.Message().Message(), kBasicMessage);
    EXPECT_EQ(hand.Shows(), 0);
    ASSERT_TRUE(again.PressNext());
    EXPECT_TRUE(again.Hand().Showing());
    for (int tap = 0; tap < 3; ++tap) {
        again.TapFirstCutter();
    }
    EXPECT_TRUE(TutorialManager::HasBasicTutorialCompleted(again.engine));
}

TEST(FirstRunBasicTutorial, ADragHeldWhileTheMessageComesUpCannotLeaveTheCutterOffTheScreen) {
    FirstRun game;
    game.Start();
    ASSERT_TRUE(game.AnswerConsent(true));
    game.Frames(1);
    // One frame into Main the message is not up yet, so the press lands on the open playfield. The
    // drag then takes 22 frames, and the message has to appear within them for the case to hold.
    ASSERT_FALSE(game.Message().Showing()) << "the drag must begin before the message";
    // The finger goes down on the playfield and is still moving when the dim comes up.
    game.DragDown(game.PlayfieldPoint());
    ASSERT_TRUE(game.Message().Showing());
    const auto cutterOnScreen = [&game] {
        const Vector3 at =
            Camera::Main(game.engine)->WorldToScreen(game.FirstCutter().GetTransform().Position());
        const Screen& screen = Screen::Of(game.engine);
        return at.x >= 0.0f && at.y >= 0.0f && at.x <= static_cast<float>(screen.width) &&
               at.y <= static_cast<float>(screen.height);
    };
    // Half a second more for the scrolling to play out. The cutter must really be gone from view,
    // or the rest would pass without the camera ever having to bring it back.
    game.Frames(30);
    ASSERT_FALSE(cutterOnScreen()) << "the drag did not carry the cutter away";

    ASSERT_TRUE(game.PressNext());
    // Set in the frame where the hand is first seen showing with the cutter outside the screen. It
    // stays set, so a cutter that came back afterwards could not hide it.
    bool handOffScreen = false;
    ASSERT_TRUE(game.RunUntil(
        [&] {
            handOffScreen = handOffScreen || (game.Hand().Showing() && !cutterOnScreen());
            return game.Hand().Showing();
        },
        3.0f));
    EXPECT_FALSE(handOffScreen);
    EXPECT_TRUE(cutterOnScreen());
    for (int tap = 0; tap < 3; ++tap) {
        game.TapFirstCutter();
    }
    EXPECT_TRUE(TutorialManager::HasBasicTutorialCompleted(game.engine));
    EXPECT_FALSE(game.Overlay().Showing());
}

TEST_F(BasicTutorial, AFingerHeldOnThePlayfieldAsTheCollectDimComesUpCannotScrollUnderIt) {
    ASSERT_TRUE(game.PressNext());
    for (int tap = 0; tap < 3; ++tap) {
        game.TapFirstCutter();
    }
    ASSERT_TRUE(TutorialManager::HasBasicTutorialCompleted(game.engine));
    CollectButton& collect = *game.FirstTile().CollectBtn();
    // Both conditions are needed: the basic lesson shows the same overlay without this target.
    const auto lesson = [&] {
        return game.Overlay().Showing() &&
               game.Overlay().Target() == collect.GetBehaviour<RectTransform>();
    };
    ASSERT_FALSE(lesson());
    const Vector2 from = game.PlayfieldPoint();
    // Pressed and not released, so the finger is still down when the dim appears, however long the
    // cutter takes to fill.
    game.pointer->Then([from](Input& input) { input.Press(from); });
    ASSERT_TRUE(game.RunUntil(lesson, 60.0f));

    // The camera's height is the measure of scrolling, read after the dim is up and before the
    // finger moves.
    const float cameraY = Camera::Main(game.engine)->GetTransform().Position().y;
    const Vector2 to{from.x, from.y - 0.5f * static_cast<float>(Screen::Of(game.engine).height)};
    for (int step = 1; step <= 20; ++step) {
        const float t = static_cast<float>(step) / 20.0f;
        const Vector2 at{from.x, from.y + (to.y - from.y) * t};
        game.pointer->Then([at](Input& input) { input.Move(at); });
    }
    game.pointer->Then([to](Input& input) { input.Release(to); });
    // Twenty moves and the release take 21 frames; the other 29 give a scroll that started late,
    // or kept gliding, time to show.
    game.Frames(50);
    EXPECT_NEAR(Camera::Main(game.engine)->GetTransform().Position().y, cameraY, 1e-3f);
    EXPECT_TRUE(lesson());
    ASSERT_TRUE(game.Tap(collect.Object()));
    EXPECT_TRUE(TutorialManager::HasCollectButtonTutorialCompleted(game.engine));
}

// What is in the collect tutorial's way when the basic one ends: only the runner's pause (the
// first cutter is already full), the cutter still filling, or a pop-up the player opened.
enum class InTheWay { Pause, Filling, PopUp };

// Each value runs the same body, so the three cases share one rule for when the lesson may start
// and differ only in what holds it back.
class CollectTutorial : public BasicTutorial, public ::testing::WithParamInterface<InTheWay> {};

TEST_P(CollectTutorial, StartsOnTheFirstFrameItMayAndItsButtonEndsItAndCollects) {
    const InTheWay way = GetParam();
    ASSERT_TRUE(game.PressNext());
    Cutter& cutter = game.FirstCutter();
    const auto full = [&] { return cutter.CurrentState() == Cutter::State::Wait; };
    // In this case the cutter is filled while the basic lesson is still open, before the three
    // taps that end it. In the other two the taps come first and the cutter must still be filling
    // afterwards, which the check below confirms.
    if (way == InTheWay::Pause) {
        ASSERT_TRUE(game.RunUntil(full, 60.0f));
    }
    for (int tap = 0; tap < 3; ++tap) {
        game.TapFirstCutter();
    }
    ASSERT_TRUE(TutorialManager::HasBasicTutorialCompleted(game.engine));
    ASSERT_EQ(full(), way == InTheWay::Pause) << "the case needs another timing";
    // The routine ended in the frame of the third tap's release, the last one stepped.
    const double completedTime = game.Now();

    UIManager& screens = *UIManager::Instance(game.engine);
    // ShowingTutorial is read from the game's own manager type, while the instance is handed out
    // as its base, so the cast is checked before use.
    auto* manager = dynamic_cast<TutorialManager*>(Core::TutorialManager::Instance(game.engine));
    ASSERT_NE(manager, nullptr);
    CollectButton& collect = *game.FirstTile().CollectBtn();
    UIHighlightPanel& overlay = game.Overlay();
    const auto started = [&] {
        return overlay.Showing() && overlay.Target() == collect.GetBehaviour<RectTransform>();
    };
    // What the trigger reads, after every frame; element 0 is the completing frame.
    struct Seen {
        double time;
        bool full;
        bool popUp;
        bool tutorial;
    };
    std::vector<Seen> seen{
        {completedTime, full(), screens.ShowingPopUp(), manager->ShowingTutorial()}};
    SceneObject& message = screens.GetPopUpPanel()->Object();
    if (way == InTheWay::PopUp) {
        // With no video to offer, the 2x button answers with a message box.
        ASSERT_TRUE(game.Tap(FirstRun::Object("2x Button", screens.Object())));
        ASSERT_TRUE(screens.ShowingPopUp());
        // The tap runs its frames without samples in between, so this is one entry for the state
        // after it.
        seen.push_back({game.Now(), full(), screens.ShowingPopUp(), manager->ShowingTutorial()});
    }
    int fullFrames = 0;
    while (!started() && seen.size() < 3600) {
        // A second after the cutter is full, the player closes the box: press, then release.
        fullFrames = full() ? fullFrames + 1 : 0;
        if (way == InTheWay::PopUp && fullFrames == 60) {
            const Vector2 ok = FirstRun::CentreOf(FirstRun::Object("First Button", message));
            EXPECT_EQ(EventSystem::Current(game.engine)->ClickTargetAt(ok),
                      &FirstRun::Object("First Button", message));
            // Only queued, not run: the loop's own Frames(1) carries it out, so the frames of the
            // press, the release and the hide are all sampled.
            game.pointer->Tap(ok);
        }
        game.Frames(1);
        seen.push_back({game.Now(), full(), screens.ShowingPopUp(), manager->ShowingTutorial()});
    }
    ASSERT_TRUE(started());
    // Shows that the box stood in front of a full cutter in the pop-up case and never did in the
    // other two.
    const bool anyPopUp =
        std::any_of(seen.begin(), seen.end(), [](const Seen& s) { return s.full && s.popUp; });
    EXPECT_EQ(anyPopUp, way == InTheWay::PopUp);
    // In a frame the cutters and a tapped button update before the manager, while the runner's
    // pause and a pop-up's hide animation end after it.
    const auto may = [&](std::size_t frame) {
        const Seen& before = seen[frame - 1];
        return seen[frame].full && !seen[frame].popUp && !before.popUp && !before.tutorial;
    };
    const std::size_t start = seen.size() - 1;
    EXPECT_TRUE(may(start));
    // With the start allowed and each earlier sample refused, the lesson began on the first frame
    // the rule permits, neither early nor late.
    for (std::size_t frame = 1; frame < start; ++frame) {
        EXPECT_FALSE(may(frame)) << "it could have started " << frame << " frames after";
    }
    // The runner's pause is at least 0.2 seconds from the completing frame; the small allowance
    // absorbs rounding in the summed frame times.
    EXPECT_GE(seen[start].time - completedTime, 0.2 - 1e-6);
    // And what kept it from the frame before is what was in its way.
    ASSERT_GE(start, 2u);
    const Seen& last = seen[start - 1];
    const Seen& lastButOne = seen[start - 2];
    // The entries follow the order of InTheWay, whose value is the index. A tutorial or pop-up
    // blocks one frame late, so its trace is looked for two samples before the start; an unfilled
    // cutter blocks in its own frame, so that is read one sample before.
    const bool blockedBy[] = {lastButOne.tutorial, !last.full, last.popUp || lastButOne.popUp};
    EXPECT_TRUE(blockedBy[static_cast<int>(way)]);

    // The dim leaves exactly the button open, dims behind it too, and the hand taps on it.
    EXPECT_FLOAT_EQ(overlay.Opacity(), 0.3f);
    ASSERT_NE(overlay.TargetFill(), nullptr);
    EXPECT_TRUE(overlay.TargetFill()->Object().ActiveInHierarchy());
    EXPECT_TRUE(game.Hand().Showing());
    EXPECT_TRUE(game.Hand().IsTap());
    // Corners 0 and 2 are opposite ends of the rectangle. Corners at (10, 20) and (110, 60) give
    // 100 times 40, which is 4000.
    const auto area = [](const std::array<Vector3, 4>& c) {
        return (c[2].x - c[0].x) * (c[2].y - c[0].y);
    };
    const auto button = collect.GetBehaviour<RectTransform>()->GetWorldCorners();
    float fills = 0.0f;
    ASSERT_EQ(overlay.OutSideFills().size(), 4u);
    for (const Ref<UiImage>& fill : overlay.OutSideFills()) {
        const auto c = fill->GetRectTransform()->GetWorldCorners();
        // Width and height of the overlap between fill and button; both are positive only where
        // they really overlap. A fill ending at x = 100 beside a button starting at 100 gives 0,
        // and half a unit is allowed for rounding.
        const float w = std::min(c[2].x, button[2].x) - std::max(c[0].x, button[0].x);
        const float h = std::min(c[2].y, button[2].y) - std::max(c[0].y, button[0].y);
        EXPECT_FALSE(w > 0.5f && h > 0.5f) << "a fill covers part of the button";
        fills += area(c);
    }
    const float screen = area(overlay.GetRectTransform()->GetWorldCorners());
    // The fills and the button together must add up to the whole overlay, within one part in ten
    // thousand. A strip left undimmed would make the sum too small.
    EXPECT_NEAR(fills + area(button), screen, screen * 1e-4f) << "the fills leave a gap";

    // It waits for the button, whatever else happens.
    game.Frames(120);
    EXPECT_TRUE(started());
    EXPECT_FALSE(TutorialManager::HasCollectButtonTutorialCompleted(game.engine));

    // Read just before the tap, after the long wait. The balance must be above zero, or a button
    // that paid out nothing would pass the comparison.
    const std::int32_t money = ResourceManager::Money(game.engine);
    const std::int32_t balance = cutter.CollectedBalance();
    ASSERT_GT(balance, 0);
    ASSERT_TRUE(game.Tap(collect.Object()));
    EXPECT_EQ(ResourceManager::Money(game.engine), money + balance);
    EXPECT_EQ(cutter.CollectedBalance(), 0);
    EXPECT_TRUE(TutorialManager::HasCollectButtonTutorialCompleted(game.engine));
    EXPECT_FALSE(overlay.Showing());
    EXPECT_FALSE(game.Hand().Showing());
    // Full again later, it is not shown again.
    ASSERT_TRUE(game.RunUntil(full, 60.0f));
    game.Frames(30);
    EXPECT_FALSE(overlay.Showing());
}

std::string WayName(const ::testing::TestParamInfo<InTheWay>& info) {
    // Listed in the order of InTheWay, so a value added to the enum needs its name at the same
    // place. They become part of the test names, which may hold only letters, digits and
    // underscores and must differ from each other.
    const char* names[] = {"Pause", "Filling", "PopUp"};
    return names[static_cast<int>(info.param)];
}

INSTANTIATE_TEST_SUITE_P(FirstRun, CollectTutorial,
                         ::testing::Values(InTheWay::Pause, InTheWay::Filling, InTheWay::PopUp),
                         WayName);

// The basic lesson done, the player scrolls the first cutter's tile off the screen before the
// cutter fills.
class CollectTutorialAfterScrolling : public BasicTutorial {
  protected:
    // Leaves the basic lesson finished, the collect button off the screen and the cutter not yet
    // full, so the lesson still has to start when the test body begins.
    void SetUp() override {
        BasicTutorial::SetUp();
        ASSERT_TRUE(game.PressNext());
        for (int tap = 0; tap < 3; ++tap) {
            game.TapFirstCutter();
        }
        ASSERT_TRUE(TutorialManager::HasBasicTutorialCompleted(game.engine));
        ASSERT_FALSE(Full()) << "the case needs the cutter still filling";
        dragFrom = game.PlayfieldPoint();
        // At most three pulls, stopping as soon as the button is out of view. The starting point
        // is kept so that a test can repeat the very same drag once the dim is up.
        for (int drag = 0; drag < 3 && OnScreen(Collect()); ++drag) {
            game.DragDown(dragFrom);
        }
        game.Frames(30);
        // Checked again after half a second, because the view may move on after the finger lifts.
        // The cutter must also not have filled during the drags.
        ASSERT_FALSE(OnScreen(Collect())) << "the drags did not scroll the button away";
        ASSERT_FALSE(Full());
    }

    bool Full() { return game.FirstCutter().CurrentState() == Cutter::State::Wait; }
    CollectButton& Collect() { return *game.FirstTile().CollectBtn(); }
    // The whole rectangle has to lie inside the screen: a button with its top one pixel above the
    // edge counts as off the screen.
    bool OnScreen(const CollectButton& button) {
        const auto c = button.GetBehaviour<RectTransform>()->GetWorldCorners();
        const Screen& screen = Screen::Of(button.GetEngine());
        return c[0].x >= 0.0f && c[0].y >= 0.0f && c[2].x <= static_cast<float>(screen.width) &&
               c[2].y <= static_cast<float>(screen.height);
    }
    bool Lesson() {
        return game.Overlay().Showing() &&
               game.Overlay().Target() == Collect().GetBehaviour<RectTransform>();
    }
    // The dim leaves exactly the button open: no fill covers any of it.
    bool HoleOverButton() {
        // Corners are fetched on each call, so this holds for wherever the button and the fills
        // are at that moment. One fill overlapping by more than half a unit in both directions is
        // enough to fail.
        const auto button = Collect().GetBehaviour<RectTransform>()->GetWorldCorners();
        for (const Ref<UiImage>& fill : game.Overlay().OutSideFills()) {
            const auto c = fill->GetRectTransform()->GetWorldCorners();
            const float w = std::min(c[2].x, button[2].x) - std::max(c[0].x, button[0].x);
            const float h = std::min(c[2].y, button[2].y) - std::max(c[0].y, button[0].y);
            if (w > 0.5f && h > 0.5f) {
                return false;
            }
        }
        return true;
    }
    void SaveScreenshot(const std::string& path) {
        // The directory is a macro holding a string literal, joined to the rest of the path by the
        // compiler, so the build has to define it with its quotes. The picture directory used by
        // the caller works the same way.
        FramePicture::Save(game.engine, path, SLICEFALL_DATA_DIR "/fonts/DejaVuSans.ttf");
    }

    Vector2 dragFrom;
};

TEST_F(CollectTutorialAfterScrolling, TheCameraBringsTheButtonIntoViewBeforeTheDimAndATapEndsIt) {
    const float scrolledTo = Camera::Main(game.engine)->GetTransform().Position().y;
    bool dimOffScreen = false;
    bool glided = false;
    // Both flags are updated in the waiting condition and stay set, so they cover the whole
    // approach. The drags raised the camera, so gliding back means its y falls, by more than half
    // a unit to count.
    ASSERT_TRUE(game.RunUntil(
        [&] {
            dimOffScreen = dimOffScreen || (game.Overlay().Showing() && !OnScreen(Collect()));
            glided = glided ||
                     Camera::Main(game.engine)->GetTransform().Position().y < scrolledTo - 0.5f;
            return Lesson();
        },
        60.0f));
    EXPECT_FALSE(dimOffScreen) << "the dim went up while the button was off the screen";
    EXPECT_TRUE(glided) << "the camera did not move toward the button";
    EXPECT_TRUE(OnScreen(Collect()));
    EXPECT_TRUE(HoleOverButton());
    EXPECT_TRUE(game.Hand().Showing());
    SaveScreenshot(SLICEFALL_PICTURES_DIR "/collect-lesson-after-glide.png");

    // The same drag on the dim moves nothing: the button stays where the hole is.
    ASSERT_FALSE(EventSystem::Current(game.engine)->RaycastAll(dragFrom).empty());
    game.DragDown(dragFrom);
    EXPECT_TRUE(Lesson());
    EXPECT_TRUE(OnScreen(Collect()));
    EXPECT_TRUE(HoleOverButton());

    const std::int32_t money = ResourceManager::Money(game.engine);
    const std::int32_t balance = game.FirstCutter().CollectedBalance();
    ASSERT_TRUE(game.Tap(Collect().Object()));
    EXPECT_EQ(ResourceManager::Money(game.engine), money + balance);
    EXPECT_TRUE(TutorialManager::HasCollectButtonTutorialCompleted(game.engine));
    EXPECT_FALSE(game.Overlay().Showing());
    EXPECT_FALSE(game.Hand().Showing());
}

TEST_F(CollectTutorialAfterScrolling, ADimWhoseButtonIsCoveredGoesAndTheLessonComesBackLater) {
    ASSERT_TRUE(game.RunUntil([this] { return Lesson(); }, 60.0f));
    // Something drawn over the button while the dim is up: the message box.
    UIManager& screens = *UIManager::Instance(game.engine);
    bool closed = false;
    // Shown directly on the panel, without a tap, since the dim would keep a tap from the buttons
    // that open it. The callback only records that the box was answered.
    screens.GetPopUpPanel()->ShowAsInfo("No Ads", "Please turn on your internet connection!",
                                        [&] { closed = true; });
    game.Frames(2);
    EXPECT_FALSE(game.Overlay().Showing()) << "a dim with no way through is left up";
    EXPECT_FALSE(game.Hand().Showing());
    // Giving way to the box must not count as finishing, or the lesson could not come back.
    EXPECT_FALSE(TutorialManager::HasCollectButtonTutorialCompleted(game.engine));

    // The player can use the screen: the box closes with its button.
    SceneObject& ok = FirstRun::Object("First Button", screens.GetPopUpPanel()->Object());
    ASSERT_TRUE(game.RunUntil([&] { return FirstRun::Settled(*screens.GetPopUpPanel()); }, 3.0f));
    ASSERT_TRUE(game.Tap(ok));
    EXPECT_TRUE(closed);
    ASSERT_TRUE(game.RunUntil([&] { return !screens.ShowingPopUp(); }, 3.0f));
    // Still full, the cutter does not bring the lesson straight back.
    game.Frames(60);
    // A second after the box has gone the cutter is still full and the dim is still down: the
    // lesson waits for a new filling, not just for a free screen.
    EXPECT_FALSE(game.Overlay().Showing());

    // Collected by hand, the next time it is full the lesson comes again and a tap ends it.
    ASSERT_TRUE(game.Tap(Collect().Object()));
    EXPECT_FALSE(Full());
    ASSERT_TRUE(game.RunUntil([this] { return Lesson(); }, 60.0f));
    EXPECT_TRUE(HoleOverButton());
    ASSERT_TRUE(game.Tap(Collect().Object()));
    EXPECT_TRUE(TutorialManager::HasCollectButtonTutorialCompleted(game.engine));
    EXPECT_FALSE(game.Overlay().Showing());
}

TEST(FirstRunDone, WithBothTutorialsDoneNoneOfTheirPanelsShowsInAMinuteOfPlay) {
    FirstRun game;
    // The answers are written to the save before Start, so start-up already finds consent given
    // and both lessons done, as for a returning player.
    AdsManager::SetConsentActive(game.engine, true);
    TutorialManager::SetHasBasicTutorialCompleted(game.engine, true);
    TutorialManager::SetHasCollectButtonTutorialCompleted(game.engine, true);
    game.Start();
    // All four counters are in place before the first frame, so a panel that appeared for a single
    // frame on the way into Main would be counted.
    ShowCounter message(game.Message());
    ShowCounter overlay(game.Overlay());
    ShowCounter hand(game.Hand());
    ShowCounter consent(game.Consent());
    game.Frames(1);
    ASSERT_TRUE(game.InMain());
    bool filled = false;
    for (int frame = 0; frame < 3600; ++frame) {
        game.Frames(1);
        // Remembers whether the cutter was full in at least one frame; without that the zero
        // counts below would say nothing about the collect lesson.
        filled = filled || game.FirstCutter().CurrentState() == Cutter::State::Wait;
    }
    EXPECT_TRUE(filled) << "the cutter never filled, so the collect trigger was never tried";
    EXPECT_EQ(message.Shows(), 0);
    EXPECT_EQ(overlay.Shows(), 0);
    EXPECT_EQ(hand.Shows(), 0);
    EXPECT_EQ(consent.Shows(), 0);
    EXPECT_FALSE(UIManager::Instance(game.engine)->ShowingPopUp());
}

}  // namespace
}  // namespace slicefall
