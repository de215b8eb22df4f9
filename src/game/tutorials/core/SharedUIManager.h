#pragma once

#include "engine/core/Ref.h"
#include "game/progression/Singleton.h"

namespace slicefall {

class Engine;

class ConsentPanel;
class GestureHighlightPanel;
class TutorialPanel;
class UIHighlightPanel;

// Where the panels shared by every scene are found: the consent question, the tutorial's
// message box, its dimming overlay and its hand. It survives scene changes.
class SharedUIManager : public Singleton<SharedUIManager> {
  public:
    struct Panels {
        GestureHighlightPanel* gestureHighlightPanel = nullptr;
        UIHighlightPanel* uiHighlightPanel = nullptr;
        TutorialPanel* tutorialPanel = nullptr;
        ConsentPanel* consentPanel = nullptr;
    };
    void SetPanels(const Panels& panels);

    // Each throws std::logic_error while no manager exists.
    static ConsentPanel& GetConsentPanel(Engine& engine);
    static TutorialPanel& GetTutorialPanel(Engine& engine);
    static GestureHighlightPanel& GetGestureHighlightPanel(Engine& engine);
    static UIHighlightPanel& GetUIHighlightPanel(Engine& engine);

  private:
    static SharedUIManager& Required(Engine& engine);

    Ref<GestureHighlightPanel> _gestureHighlightPanel;
    Ref<UIHighlightPanel> _uiHighlightPanel;
    Ref<TutorialPanel> _tutorialPanel;
    Ref<ConsentPanel> _consentPanel;
};

}  // namespace slicefall
