#include "game/tutorials/core/TutorialManager.h"

#include <algorithm>
#include <stdexcept>

#include "engine/render/Camera.h"
#include "engine/scene/Engine.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "game/tutorials/core/GestureHighlightPanel.h"
#include "game/tutorials/core/SharedUIManager.h"
#include "game/tutorials/core/Tutorial.h"
#include "game/tutorials/core/UIHighlightPanel.h"

namespace slicefall::Core {

namespace {
// The pause after each tutorial of a run, in seconds of game time.
constexpr float PAUSE_AFTER_TUTORIAL = 0.2f;

// Through a Ref: the routine may be yielded from another host's routine and outlive the
// manager.
Routine RunTutorials(Ref<TutorialManager> manager,
                     std::vector<std::shared_ptr<slicefall::Tutorial>> tutorials) {
    for (const std::shared_ptr<slicefall::Tutorial>& tutorial : tutorials) {
        if (!manager) {
            co_return;
        }
        manager->SetCurrentTutorial(tutorial);
        co_await tutorial->AsExecuteEnumerator();
        co_await Wait::Seconds(PAUSE_AFTER_TUTORIAL);
    }
    if (manager) {
        manager->SetCurrentTutorial(nullptr);
    }
}
}  // namespace

TutorialPanel& TutorialManager::GetTutorialPanel(Engine& engine) {
    return SharedUIManager::GetTutorialPanel(engine);
}

UIHighlightPanel& TutorialManager::GetUIHighlightPanel(Engine& engine) {
    return SharedUIManager::GetUIHighlightPanel(engine);
}

GestureHighlightPanel& TutorialManager::GetGestureHighlightPanel(Engine& engine) {
    return SharedUIManager::GetGestureHighlightPanel(engine);
}

void TutorialManager::ShowTutorial(std::shared_ptr<slicefall::Tutorial> tutorial) {
    std::vector<std::shared_ptr<slicefall::Tutorial>> tutorials;
    tutorials.push_back(std::move(tutorial));
    ShowTutorials(std::move(tutorials));
}

void TutorialManager::ShowTutorials(std::vector<std::shared_ptr<slicefall::Tutorial>> tutorials) {
    StartRoutine(ShowTutorialsEnumerator(std::move(tutorials)));
}

Routine TutorialManager::ShowTutorialsEnumerator(
    std::vector<std::shared_ptr<slicefall::Tutorial>> tutorials) {
    // Refused before anything runs, rather than failing halfway through a run.
    if (std::any_of(tutorials.begin(), tutorials.end(),
                    [](const auto& tutorial) { return tutorial == nullptr; })) {
        throw std::invalid_argument("a tutorial run holds no tutorial");
    }
    return RunTutorials(Ref<TutorialManager>(this), std::move(tutorials));
}

void TutorialManager::HighlightUI(RectTransform* rectTransform, float opacity, bool fill,
                                  bool showTap) {
    UIHighlightPanel& overlay = GetUIHighlightPanel(GetEngine());
    GestureHighlightPanel& hand = GetGestureHighlightPanel(GetEngine());

    overlay.SetTarget(rectTransform);
    overlay.SetOpacity(opacity);
    overlay.SetFill(fill);

    if (rectTransform != nullptr && showTap) {
        Camera* camera = Camera::Main(GetEngine());
        if (camera == nullptr) {
            throw std::logic_error("no main camera to place the hand with");
        }
        // The UI sits on a screen-space canvas: its position is in screen pixels. Read through
        // the layout, so that a change made this frame is already in.
        const Vector2 pixels = rectTransform->ScreenPosition();
        const Vector3 screen{pixels.x, pixels.y, rectTransform->GetTransform().Position().z};
        hand.SetTargetPosition(camera->ScreenToWorld(screen));
        hand.RestartAnimIfNeeded();
        hand.SetIsTap(true);
    }

    if (showTap && rectTransform != nullptr && !hand.Showing()) {
        hand.Show(true, nullptr);
    } else if (hand.Showing() && (rectTransform == nullptr || !showTap)) {
        hand.Hide(true, nullptr);
    }

    // The overlay's own arrow marks the target only when no hand does.
    overlay.SetShowArrow(!showTap);

    if (!overlay.Showing()) {
        overlay.Show(true, nullptr);
    }
}

void TutorialManager::ClearHighlightUI() {
    UIHighlightPanel& overlay = GetUIHighlightPanel(GetEngine());
    if (overlay.Showing()) {
        overlay.Hide(true, nullptr);
    }
    GestureHighlightPanel& hand = GetGestureHighlightPanel(GetEngine());
    if (hand.Showing()) {
        hand.Hide(true, nullptr);
    }
}

void TutorialManager::DeActivateAllActiveButtons(const std::vector<Button*>& excepts) {
    for (Button* button : GetEngine().FindAll<Button>()) {
        if (std::find(excepts.begin(), excepts.end(), button) != excepts.end()) {
            continue;
        }
        deActivatedButtons.emplace_back(button);
        button->SetInteractable(false);
    }
}

void TutorialManager::ClearDeActivatedButtons() {
    // A button destroyed meanwhile has nothing left to switch back on.
    for (const Ref<Button>& button : deActivatedButtons) {
        if (Button* live = button.Get()) {
            live->SetInteractable(true);
        }
    }
}

}  // namespace slicefall::Core
