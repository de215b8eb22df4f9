/*
 * Runs two lessons as coroutines: tapping the first cutter, then pressing its collect button.
 * OnStart launches the basic one, and OnFrame polls until the conditions for the second hold. Run
 * wraps either routine in a SimpleTutorial, whose done callback goes to the coroutine runner. Each
 * lesson stores its completed flag as its last step, so one cut short plays again from the
 * beginning. Both share the highlight overlay and must clear it before they end; the hand is
 * shared by the basic lesson and ShowGesture.
 */
#include "tutorials/TutorialManager.h"

#include <cmath>
#include <functional>
#include <memory>
#include <stdexcept>
#include <vector>

#include "cutters/Cutter.h"
#include "cutters/CuttersSystem.h"
#include "platform/RectTransform.h"
#include "platform/UiImage.h"
#include "progression/PrefKeys.h"
#include "progression/PrefManager.h"
#include "screens/CollectButton.h"
#include "screens/ColliderButton.h"
#include "screens/CutterTileUI.h"
#include "screens/GamePlayPanel.h"
#include "screens/OfflineRewardsPopUp.h"
#include "screens/UIManager.h"
#include "tutorials/core/GestureHighlightPanel.h"
#include "tutorials/core/SimpleTutorial.h"
#include "tutorials/core/TutorialPanel.h"
#include "tutorials/core/UIHighlightPanel.h"
#include "tutorials/core/WaitUntilEvent.h"
#include "util/SimpleCoroutine.h"

namespace slicefall {

namespace {

// Throws std::out_of_range both without a roster and with an empty one, so callers get a reference
// they need not check.
Cutter& FirstCutter() {
    const CuttersSystem* roster = CuttersSystem::Instance();
    const std::vector<Cutter*> cutters =
        roster != nullptr ? roster->Cutters() : std::vector<Cutter*>{};
    if (cutters.empty()) {
        throw std::out_of_range("no cutters");
    }
    return *cutters.front();
}

// The outside fills of the overlay, which taps on the first cutter may pass through.
std::vector<RectTransform*> FillRects() {
    // Fills that no longer exist are skipped, so the list can be shorter than the panel's.
    std::vector<RectTransform*> rects;
    for (const Ref<UiImage>& fill : Core::TutorialManager::GetUIHighlightPanel().OutSideFills()) {
        if (fill) {
            rects.push_back(fill->GetBehaviour<RectTransform>());
        }
    }
    return rects;
}

}  // namespace

UIManager* TutorialManager::GetUIManager() {
    return UIManager::Instance();
}

// A save without the key counts as not completed, so a new player gets the lesson.
bool TutorialManager::HasBasicTutorialCompleted() {
    return PrefManager::GetBool(PrefKeys::HAS_BASIC_TUTORIAL_COMPLETED.name, false);
}

void TutorialManager::SetHasBasicTutorialCompleted(bool completed) {
    PrefManager::SetBool(PrefKeys::HAS_BASIC_TUTORIAL_COMPLETED.name, completed);
}

bool TutorialManager::HasCollectButtonTutorialCompleted() {
    return PrefManager::GetBool(PrefKeys::HAS_COLLECT_BUTTON_TUTORIAL_COMPLETED.name, false);
}

void TutorialManager::SetHasCollectButtonTutorialCompleted(bool completed) {
    PrefManager::SetBool(PrefKeys::HAS_COLLECT_BUTTON_TUTORIAL_COMPLETED.name, completed);
}

// Takes a member function pointer so that both lessons share one launch path. The lambda holds a
// Ref rather than a bare this, because it may be called after the manager is gone.
void TutorialManager::Run(Routine (TutorialManager::*routine)()) {
    Ref<TutorialManager> self = this;
    ShowTutorial(std::make_shared<SimpleTutorial>([self, routine](SimpleTutorial::Action done) {
        if (self) {
            TutorialManager& host = *self;
            host.StartRoutine(SimpleCoroutine::RoutineEnumerator((host.*routine)(), done));
        }
    }));
}

void TutorialManager::OnStart() {
    Run(&TutorialManager::ShowBaseTutorial);
}

void TutorialManager::OnFrame() {
    // Checked on every frame: the basic lesson must be done, this one not yet, and no tutorial on
    // screen. The last test keeps a lesson already under way from being launched again, since its
    // flag is stored only at its end.
    if (!HasBasicTutorialCompleted() || HasCollectButtonTutorialCompleted() || ShowingTutorial()) {
        return;
    }
    const UIManager* screens = GetUIManager();
    if (screens == nullptr || screens->ShowingPopUp()) {
        return;
    }
    // The lesson points at the first cutter's collect button, so it waits until that cutter is in
    // the Wait state.
    const CuttersSystem* roster = CuttersSystem::Instance();
    if (roster == nullptr || roster->Cutters().empty() ||
        roster->Cutters().front()->CurrentState() != Cutter::State::Wait) {
        return;
    }
    Run(&TutorialManager::ShowCollectButtonEnumerator);
}

Routine TutorialManager::ShowBaseTutorial() {
    co_await Wait::EndOfFrame();
    // OnStart launches this routine on every start; a player who has finished the lesson leaves
    // here, before any panel is touched.
    if (HasBasicTutorialCompleted()) {
        co_return;
    }
    // Conditions and wait objects are named locals throughout: g++ 12 destroys a temporary in
    // a co_await expression twice.
    const std::function<bool()> offlineClosed = [] {
        const UIManager* screens = UIManager::Instance();
        const OfflineRewardsPopUp* offline =
            screens != nullptr ? screens->GetOfflineRewardPopUp() : nullptr;
        return offline == nullptr || !offline->Showing();
    };
    // The offline rewards pop-up goes first. Without a screen manager or such a pop-up the
    // condition holds at once.
    co_await Wait::Until(offlineClosed);
    const CuttersSystem* roster = CuttersSystem::Instance();
    if (roster == nullptr) {
        throw std::logic_error("the basic tutorial needs a cutter roster");
    }
    const std::vector<Cutter*> cutters = roster->Cutters();
    co_await Wait::Seconds(0.1f);
    if (cutters.empty()) {
        throw std::out_of_range("no cutters");
    }
    Ref<Cutter> first = cutters.front();

    TutorialPanel& panel = GetTutorialPanel();
    // The message is set before the panel shows, so that an older text does not appear.
    panel.SetMessage(BASIC_MESSAGE);
    panel.Show(true, nullptr);
    HighlightUI(nullptr, 0.1f, true, true);
    const auto next = std::make_shared<WaitUntilEvent<>>(panel, "ClickedNext");
    co_await Wait::For(next);

    panel.Hide(true, nullptr);
    // Fully transparent, the overlay still keeps every control from the player's taps; only
    // the first cutter's taps pass through it.
    HighlightUI(nullptr, 0.0f, true, true);
    // The cast gives null when the tap button is not a ColliderButton, and the pass-through steps
    // are then skipped.
    Ref<ColliderButton> tap = first ? dynamic_cast<ColliderButton*>(first->TapBtn()) : nullptr;
    // Kept for the whole lesson, so that the rectangles removed from the ignore list at the end
    // are the same ones added here.
    const std::vector<RectTransform*> fills = FillRects();
    for (RectTransform* fill : fills) {
        if (tap) {
            tap->AddIgnoreUIRayCast(fill);
        }
    }
    GestureHighlightPanel& hand = GetGestureHighlightPanel();
    const Vector3 at = first ? first->GetTransform().Position() : Vector3{};
    hand.SetTargetPosition({at.x - HAND_LEFT_OF_CUTTER, at.y, at.z});
    hand.SetIsTap(true);
    if (!hand.Showing()) {
        hand.Show(true, nullptr);
    }

    // The handler and the condition share ownership of the counter, so neither depends on the
    // other's lifetime. Taps made before this point do not count.
    auto taps = std::make_shared<int>(0);
    const auto token = first ? first->Clicked().Subscribe([taps](Cutter&) { ++*taps; }) : 0;
    // Compares with >= because several taps may arrive between two checks of the condition.
    const std::function<bool()> tapped = [taps] { return *taps >= BASIC_TAPS; };
    co_await Wait::Until(tapped);
    if (first) {
        first->Clicked().Unsubscribe(token);
    }
    // Undoes the pass-through, so that a later overlay blocks the first cutter's taps again.
    for (RectTransform* fill : fills) {
        if (tap) {
            tap->RemoveIgnoreUIRayCast(fill);
        }
    }
    if (hand.Showing()) {
        hand.Hide(true, nullptr);
    }
    ClearHighlightUI();
    SetHasBasicTutorialCompleted(true);
}

Routine TutorialManager::ShowCollectButtonEnumerator() {
    const Cutter& first = FirstCutter();
    const UIManager* screens = GetUIManager();
    const GamePlayPanel* play = screens != nullptr ? screens->GetGamePlayPanel() : nullptr;
    CollectButton* collect = nullptr;
    if (play != nullptr) {
        // Tiles are matched by the cutter they show, not by position. A matching tile without a
        // collect button ends in the same exception as no match at all.
        for (const Ref<CutterTileUI>& tile : play->Cutters()) {
            if (tile && tile->GetCutter() == &first) {
                collect = tile->CollectBtn();
                break;
            }
        }
    }
    if (collect == nullptr) {
        throw std::out_of_range("no tile for the first cutter");
    }
    HighlightUI(collect->GetBehaviour<RectTransform>(), 0.3f, true, true);
    // The template argument is the type the button's "Clicked" event passes to its listeners.
    const auto pressed = std::make_shared<WaitUntilEvent<SimpleBtn&>>(*collect, "Clicked");
    co_await Wait::For(pressed);
    ClearHighlightUI();
    SetHasCollectButtonTutorialCompleted(true);
}

void TutorialManager::ShowGesture(Vector2 from, Vector2 end) {
    GestureHighlightPanel& hand = GetGestureHighlightPanel();
    const Vector2 way{end.x - from.x, end.y - from.y};
    const float length = std::sqrt(way.x * way.x + way.y * way.y);
    // Scales the way to length one: from (1, 1) to (4, 5) it is (3, 4), the length 5 and the
    // direction (0.6, 0.8, 0). Equal points give a zero direction instead of a division by zero.
    const Vector3 direction =
        length > 0.0f ? Vector3{way.x / length, way.y / length, 0.0f} : Vector3{0.0f, 0.0f, 0.0f};
    hand.SetGestureDirection(direction);
    hand.SetTargetPosition({from.x, from.y, 0.0f});
    // The basic lesson leaves the same hand in tap mode, so the mode is set each time.
    hand.SetIsTap(false);
    hand.SetGestureDistance(length);
    if (!hand.Showing()) {
        hand.Show(true, nullptr);
    }
}

void TutorialManager::HideGesture() {
    GestureHighlightPanel& hand = GetGestureHighlightPanel();
    if (hand.Showing()) {
        hand.Hide(true, nullptr);
    }
}

}  // namespace slicefall
