/*
 * Shows the notice in the shared message pop-up, or does nothing when the UI manager or the pop-up
 * is absent.
 */
#include "game/screens/popups/NoAdsMessage.h"

#include "game/screens/popups/PopUpPanel.h"
#include "game/screens/popups/UIManager.h"

namespace slicefall {

void NoAdsMessage::Show(Engine& engine) {
    UIManager* manager = UIManager::Instance(engine);
    PopUpPanel* popUp = manager != nullptr ? manager->GetPopUpPanel() : nullptr;
    // Tested first, because ShowAsInfo would replace the open box's content and then throw.
    if (popUp == nullptr || popUp->Showing()) {
        return;
    }
    popUp->ShowAsInfo(TITLE, MESSAGE, nullptr);
}

}  // namespace slicefall
