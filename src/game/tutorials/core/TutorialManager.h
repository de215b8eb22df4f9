#pragma once

#include <memory>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/Routine.h"
#include "game/progression/SceneInstance.h"

namespace slicefall {

class Engine;

class Button;
class GestureHighlightPanel;
class Tutorial;
class RectTransform;
class TutorialPanel;
class UIHighlightPanel;

namespace Core {

// Runs tutorials one after another and points the shared overlays (message box, dimming
// overlay, hand) where a step needs them.
class TutorialManager : public SceneInstance<TutorialManager> {
  public:
    slicefall::Tutorial* CurrentTutorial() const { return _currentTutorial.get(); }
    void SetCurrentTutorial(std::shared_ptr<slicefall::Tutorial> tutorial) {
        _currentTutorial = std::move(tutorial);
    }
    bool ShowingTutorial() const { return _currentTutorial != nullptr; }

    static TutorialPanel& GetTutorialPanel(Engine& engine);
    static UIHighlightPanel& GetUIHighlightPanel(Engine& engine);
    static GestureHighlightPanel& GetGestureHighlightPanel(Engine& engine);

    void ShowTutorial(std::shared_ptr<slicefall::Tutorial> tutorial);
    void ShowTutorials(std::vector<std::shared_ptr<slicefall::Tutorial>> tutorials);
    Routine ShowTutorialsEnumerator(std::vector<std::shared_ptr<slicefall::Tutorial>> tutorials);

    // `rectTransform` may be null: the whole screen is dimmed.
    void HighlightUI(RectTransform* rectTransform, float opacity, bool fill, bool showTap);
    void ClearHighlightUI();
    // Every active button of the loaded scenes but `excepts` becomes non-interactive and is
    // remembered; ClearDeActivatedButtons makes the remembered ones interactive again.
    void DeActivateAllActiveButtons(const std::vector<Button*>& excepts);
    void ClearDeActivatedButtons();

  protected:
    const std::vector<Ref<Button>>& DeActivatedButtons() const { return deActivatedButtons; }

    std::vector<Ref<Button>> deActivatedButtons;

  private:
    std::shared_ptr<slicefall::Tutorial> _currentTutorial;
};

}  // namespace Core
}  // namespace slicefall
