/*
 * Plays the game through the input alone, one gesture at a time. Poll either carries on the
 * gesture in hand or, after a pause, asks NextGesture for another. NextGesture goes through the
 * screens in a fixed order of priority, from video and consent down to upgrades, and its helpers
 * read the scene without changing it. Nearly every tap is made by TapOn, which refuses widgets
 * that a real finger could not hit.
 */
#include "game/startup/AutoPlayer.h"

#include <algorithm>
#include <array>
#include <limits>

#include "engine/scene/Engine.h"
#include "engine/scene/Screen.h"
#include "engine/ui/Button.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/RectTransform.h"
#include "game/ads/AdsManager.h"
#include "game/screens/CoinsMultiplexerButton.h"
#include "game/screens/CollectButton.h"
#include "game/screens/ConsentPanel.h"
#include "game/screens/GamePlayPanel.h"
#include "game/screens/LevelCompletePopUp.h"
#include "game/screens/MainUpgradeBtn.h"
#include "game/screens/OfflineRewardsPopUp.h"
#include "game/screens/PartUpgradeBtn.h"
#include "game/screens/PopUpPanel.h"
#include "game/screens/RewardPopUp.h"
#include "game/screens/RewardTile.h"
#include "game/tutorials/core/GestureHighlightPanel.h"
#include "game/tutorials/core/TutorialPanel.h"
#include "game/tutorials/core/UIHighlightPanel.h"

namespace slicefall {

namespace {

// A drag scrolls at most this share of the screen height, over this many frames.
constexpr float kMaxScrollShare = 0.35f;
// The press is followed by 11 moves, and the twelfth call releases.
constexpr int kScrollFrames = 12;

// Depth first: a child's own name is tested before its descendants, and the first match wins. The
// parent itself is not tested, and neither is whether the match is active; TapOn sees to that.
SceneObject* FindChild(const SceneObject& parent, std::string_view name) {
    for (const Transform* child : parent.GetTransform().Children()) {
        if (child->Object().Name() == name) {
            return &child->Object();
        }
        if (SceneObject* deeper = FindChild(child->Object(), name)) {
            return deeper;
        }
    }
    return nullptr;
}

bool Shown(const SceneObject* object) {
    return object != nullptr && object->ActiveInHierarchy();
}

// A widget without a Button passes once it is shown, so a tutorial target need not be a button.
bool Pressable(const SceneObject* object) {
    if (!Shown(object)) {
        return false;
    }
    const auto* button = object->GetBehaviour<Button>();
    return button == nullptr || button->Interactable();
}

// The mean of all four corners is the centre of a turned rectangle too.
Vector2 CentreOf(const RectTransform& rect) {
    const auto corners = rect.GetWorldCorners();
    return {0.25f * (corners[0].x + corners[1].x + corners[2].x + corners[3].x),
            0.25f * (corners[0].y + corners[1].y + corners[2].y + corners[3].y)};
}

// Only a pop-up that has finished arriving is read and answered.
bool Settled(const ShowHidable& popUp) {
    return popUp.CurrentShowState() == ShowState::Show;
}

}  // namespace

// Call it once a frame: gestures are counted in calls, while the pauses between them are measured
// in real time.
void AutoPlayer::Poll(Input& input, double realTime) {
    if (_gesture) {
        Gesture& gesture = *_gesture;
        ++gesture.frame;
        // A tap has one frame, so the call after its press comes straight to the release. A scroll
        // of 12 frames moves by twelfths in between.
        if (gesture.frame < gesture.frames) {
            const float t = static_cast<float>(gesture.frame) / static_cast<float>(gesture.frames);
            input.Move({gesture.from.x + (gesture.to.x - gesture.from.x) * t,
                        gesture.from.y + (gesture.to.y - gesture.from.y) * t});
            return;
        }
        // The last move stopped at 11/12 of the way; the release supplies the end point.
        input.Release(gesture.to);
        _gesture.reset();
        _readyAt = realTime + PAUSE_SECONDS;
        return;
    }
    if (realTime < _readyAt) {
        return;
    }
    // The pause set below does not hold up a gesture just begun, because the branch above runs
    // before the time is checked.
    _gesture = NextGesture();
    // Looking again every frame would cost more than it finds; a player glances too.
    _readyAt = realTime + PAUSE_SECONDS;
    if (_gesture) {
        input.Press(_gesture->from);
        ++(_gesture->frames > 1 ? _scrolls : _taps);
    }
}

// The order of the checks is the priority. A consent, tutorial or pop-up screen that is found ends
// the search even when it yields no gesture, so nothing beneath it is tapped while it is still
// arriving. The steps after those fall through to the next when they find nothing to tap.
std::optional<AutoPlayer::Gesture> AutoPlayer::NextGesture() const {
    if (_videoOnScreen && _videoOnScreen()) {
        return std::nullopt;  // sit through the video: only a watched one pays
    }
    if (const auto* consent = _engine.FindFirst<ConsentPanel>()) {
        // Yes: a player who wants the video rewards.
        return Settled(*consent) ? TapOn(FindChild(consent->Object(), "Yes Button")) : std::nullopt;
    }
    if (_engine.FindFirst<TutorialPanel>() != nullptr ||
        _engine.FindFirst<UIHighlightPanel>() != nullptr) {
        return FollowTutorial();
    }
    const ShowHidable* popUps[] = {
        _engine.FindFirst<PopUpPanel>(), _engine.FindFirst<LevelCompletePopUp>(),
        _engine.FindFirst<OfflineRewardsPopUp>(), _engine.FindFirst<RewardPopUp>()};
    if (std::any_of(std::begin(popUps), std::end(popUps),
                    [](const ShowHidable* p) { return p != nullptr; })) {
        return AnswerPopUp();
    }
    if (const auto* panel = _engine.FindFirst<GamePlayPanel>()) {
        if (auto tap = TapOn(FindChild(panel->Object(), "Level Complete Button"))) {
            return tap;
        }
    }
    if (auto gesture = CollectFullCutter()) {
        return gesture;
    }
    if (auto tap = TakeVideoOffer()) {
        return tap;
    }
    return BuyCheapestUpgrade();
}

// Gives no gesture unless the widget is shown, enabled, on the screen and the click target at its
// own centre. Callers may therefore pass null or the unchecked result of FindChild.
std::optional<AutoPlayer::Gesture> AutoPlayer::TapOn(const SceneObject* widget) const {
    if (!Pressable(widget)) {
        return std::nullopt;
    }
    const auto* rect = widget->GetBehaviour<RectTransform>();
    const EventSystem* events = EventSystem::Current();
    if (rect == nullptr || events == nullptr) {
        return std::nullopt;
    }
    const Vector2 at = CentreOf(*rect);
    const Screen& screen = Screen::Current();
    // The centre must lie at least one pixel inside the edge: on a screen 1080 wide, x may run
    // from 1 to 1079.
    if (at.x < 1.0f || at.y < 1.0f || at.x > static_cast<float>(screen.width) - 1.0f ||
        at.y > static_cast<float>(screen.height) - 1.0f) {
        return std::nullopt;
    }
    // Something drawn over it would take the tap instead.
    if (events->ClickTargetAt(at) != widget) {
        return std::nullopt;
    }
    // Equal ends and a single frame make this a tap.
    return Gesture{at, at, 0, 1};
}

// A tutorial panel comes before an overlay's target, and the target before the pointing hand. The
// first two return even without a tap; only an overlay that has no target lets the search go on to
// the hand.
std::optional<AutoPlayer::Gesture> AutoPlayer::FollowTutorial() const {
    if (const auto* panel = _engine.FindFirst<TutorialPanel>()) {
        return Settled(*panel) ? TapOn(FindChild(panel->Object(), "Next Button")) : std::nullopt;
    }
    if (const auto* overlay = _engine.FindFirst<UIHighlightPanel>()) {
        if (const RectTransform* target = overlay->Target()) {
            return TapOn(&target->Object());
        }
    }
    if (const auto* hand = _engine.FindFirst<GestureHighlightPanel>()) {
        // Where the fingertip points, through the overlay, which lets that tap by.
        const Transform& panel = hand->Object().GetTransform();
        const auto* finger = panel.ChildCount() > 0
                                 ? panel.GetChild(0).Object().GetBehaviour<RectTransform>()
                                 : nullptr;
        if (finger != nullptr && Settled(*hand)) {
            const Vector2 at = finger->ScreenPosition();
            // Built directly because there is only a point here, no widget for TapOn to compare
            // with the click target.
            return Gesture{at, at, 0, 1};
        }
    }
    return std::nullopt;
}

// The first pop-up found decides, the message box before the rewards. One that is not settled
// yields no gesture, and the pop-ups after it are not tried.
std::optional<AutoPlayer::Gesture> AutoPlayer::AnswerPopUp() const {
    const bool video = AdsManager::IsVideoAvailable();
    if (const auto* message = _engine.FindFirst<PopUpPanel>()) {
        if (!Settled(*message)) {
            return std::nullopt;
        }
        // A confirmation offers "No" then "Yes"; an information box has one button.
        const bool confirmation = message->MViewModel().Buttons.size() > 1;
        // Says yes only to the coin multiplier, and only with a video ready. Other confirmations
        // get the first button, which is also the one an information box has.
        const bool yes =
            confirmation && video && message->MViewModel().Title == CoinsMultiplexerButton::TITLE;
        return TapOn(FindChild(message->Object(), yes ? "Second Button" : "First Button"));
    }
    const ShowHidable* rewards[] = {_engine.FindFirst<LevelCompletePopUp>(),
                                    _engine.FindFirst<OfflineRewardsPopUp>()};
    for (const ShowHidable* popUp : rewards) {
        if (popUp == nullptr) {
            continue;
        }
        if (!Settled(*popUp)) {
            return std::nullopt;
        }
        if (video) {
            // If the video button cannot be tapped, the plain claim below still closes the pop-up.
            if (auto tap = TapOn(FindChild(popUp->Object(), "Video Button"))) {
                return tap;
            }
        }
        return TapOn(FindChild(popUp->Object(), "Claim Button"));
    }
    if (const auto* reward = _engine.FindFirst<RewardPopUp>()) {
        if (!Settled(*reward)) {
            return std::nullopt;
        }
        if (video) {
            if (auto tap = TapOn(FindChild(reward->Object(), "Video Button"))) {
                return tap;
            }
        }
        // This pop-up has no plain claim to fall back on, so without a video it is declined.
        return TapOn(FindChild(reward->Object(), "Decline Button"));
    }
    return std::nullopt;
}

// Handles the first button that can be tapped or brought closer. One that needs a scroll is dealt
// with before later ones are looked at, even if those could be tapped at once.
std::optional<AutoPlayer::Gesture> AutoPlayer::CollectFullCutter() const {
    const Screen& screen = Screen::Current();
    const float height = static_cast<float>(screen.height);
    for (const CollectButton* collect : _engine.FindAll<CollectButton>()) {
        if (!collect->Highlighting() || !collect->Intractable()) {
            continue;
        }
        if (auto tap = TapOn(&collect->Object())) {
            return tap;
        }
        // Out of sight or under the bars: drag the playfield until it comes to the middle.
        const auto* rect = collect->GetBehaviour<RectTransform>();
        if (rect == nullptr) {
            continue;
        }
        // On a screen 1920 high, a button at y = 200 is 760 from the middle. The limit is 672, so
        // this drag moves 672 and a later one covers the rest.
        const float distance = 0.5f * height - CentreOf(*rect).y;
        const float limit = kMaxScrollShare * height;
        const float drag = std::clamp(distance, -limit, limit);
        // The button is already at mid-height and still cannot be tapped, so scrolling would not
        // help; try the next one.
        if (std::abs(drag) < 1.0f) {
            continue;
        }
        // Starting from the centre with at most 35% of the height to go, the finger ends between
        // 15% and 85% of it.
        const Vector2 from{0.5f * static_cast<float>(screen.width), 0.5f * height};
        return Gesture{from, {from.x, from.y + drag}, 0, kScrollFrames};
    }
    return std::nullopt;
}

std::optional<AutoPlayer::Gesture> AutoPlayer::TakeVideoOffer() const {
    if (!AdsManager::IsVideoAvailable()) {
        return std::nullopt;
    }
    // A tile that cannot be tapped does not end the search; the multiplier gets its turn.
    if (const auto* tile = _engine.FindFirst<RewardTile>()) {
        if (auto tap = TapOn(&tile->Object())) {
            return tap;
        }
    }
    if (const auto* boost = _engine.FindFirst<CoinsMultiplexerButton>()) {
        return TapOn(&boost->Object());
    }
    return std::nullopt;
}

std::optional<AutoPlayer::Gesture> AutoPlayer::BuyCheapestUpgrade() const {
    const bool video = AdsManager::IsVideoAvailable();
    std::optional<Gesture> best;
    long long bestPrice = std::numeric_limits<long long>::max();
    // Keeps the cheapest offer that can really be tapped. The price is compared first, so the hit
    // test runs only for a button that would win, and on equal prices the earlier one stays.
    const auto consider = [&](const UpgradeBtn& button, const LockDetails& terms) {
        // A video upgrade costs nothing but the watching, when a video is there to watch.
        const bool offered = terms.useCoins ? button.Intractable() : video;
        // At zero, a video upgrade beats any that costs coins.
        const long long price = terms.useCoins ? terms.unlockCoins : 0;
        if (!offered || price >= bestPrice) {
            return;
        }
        if (auto tap = TapOn(&button.Object())) {
            // The bar drops only together with a tap: if a button at 300 is covered, one at 500
            // can still be chosen.
            best = tap;
            bestPrice = price;
        }
    };
    // Part upgrades are considered first and so win a tie against the main ones.
    for (const PartUpgradeBtn* button : _engine.FindAll<PartUpgradeBtn>()) {
        consider(*button, button->MViewModel().lockDetails);
    }
    for (const MainUpgradeBtn* button : _engine.FindAll<MainUpgradeBtn>()) {
        consider(*button, button->MViewModel().lockDetails);
    }
    return best;
}

}  // namespace slicefall
