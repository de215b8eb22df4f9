#pragma once

#include "engine/core/Ref.h"
#include "game/progression/Singleton.h"

namespace slicefall {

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
    static ConsentPanel& GetConsentPanel();
    static TutorialPanel& GetTutorialPanel();
    static GestureHighlightPanel& GetGestureHighlightPanel();
    static UIHighlightPanel& GetUIHighlightPanel();

  private:
    static SharedUIManager& Required();

    Ref<GestureHighlightPanel> _gestureHighlightPanel;
    Ref<UIHighlightPanel> _uiHighlightPanel;
    Ref<TutorialPanel> _tutorialPanel;
    Ref<ConsentPanel> _consentPanel;
};

}  // namespace slicefall
