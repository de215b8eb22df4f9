/*
 * Hands out the shared panels as references, so callers need no null check of their own. Every
 * getter goes through two steps: Required finds the manager, then Present resolves the stored
 * panel, and either one throws if it finds nothing.
 */
#include "game/tutorials/core/SharedUIManager.h"

#include <stdexcept>
#include <string>

#include "game/screens/popups/ConsentPanel.h"
#include "game/tutorials/core/GestureHighlightPanel.h"
#include "game/tutorials/core/TutorialPanel.h"
#include "game/tutorials/core/UIHighlightPanel.h"

namespace slicefall {

namespace {
// A panel that was never set and one destroyed since look the same here: both give a null pointer
// and an error that names the panel.
template <class T>
T& Present(const Ref<T>& panel, const char* name) {
    T* found = panel.Get();
    if (found == nullptr) {
        throw std::logic_error(std::string("the shared UI has no ") + name);
    }
    return *found;
}
}  // namespace

// Replaces all four panels together; a field left null in the argument clears the panel stored
// before.
void SharedUIManager::SetPanels(const Panels& panels) {
    _gestureHighlightPanel = panels.gestureHighlightPanel;
    _uiHighlightPanel = panels.uiHighlightPanel;
    _tutorialPanel = panels.tutorialPanel;
    _consentPanel = panels.consentPanel;
}

SharedUIManager& SharedUIManager::Required(Engine& engine) {
    SharedUIManager* manager = Instance(engine);
    if (manager == nullptr) {
        throw std::logic_error("no shared UI manager exists yet");
    }
    return *manager;
}

ConsentPanel& SharedUIManager::GetConsentPanel(Engine& engine) {
    return Present(Required(engine)._consentPanel, "consent panel");
}

TutorialPanel& SharedUIManager::GetTutorialPanel(Engine& engine) {
    return Present(Required(engine)._tutorialPanel, "tutorial panel");
}

GestureHighlightPanel& SharedUIManager::GetGestureHighlightPanel(Engine& engine) {
    return Present(Required(engine)._gestureHighlightPanel, "gesture highlight panel");
}

UIHighlightPanel& SharedUIManager::GetUIHighlightPanel(Engine& engine) {
    return Present(Required(engine)._uiHighlightPanel, "UI highlight panel");
}

}  // namespace slicefall
