#pragma once

#include <string>
#include <vector>

#include "engine/math/Color.h"
#include "engine/scene/Template.h"
#include "game/startup/screens/ScreenKit.h"

namespace slicefall {

class Button;
class LevelCompletePopUp;
class OfflineRewardsPopUp;
class PopUpPanel;
class RewardPopUp;
class UiText;

// The pop-ups over the play screen: the level complete, the offline rewards, the free coins and
// the message box. Each is a dimmed screen, which also keeps taps from the game beneath, and a
// window in the middle that pops in and out.
class PopUpsBuilder : public ScreenKit {
  public:
    using ScreenKit::ScreenKit;

    LevelCompletePopUp& BuildLevelComplete(Transform& canvas);
    OfflineRewardsPopUp& BuildOfflineRewards(Transform& canvas);
    RewardPopUp& BuildReward(Transform& canvas);
    PopUpPanel& BuildMessage(Transform& canvas);
    // The pop-ups built so far; they start hidden once the screens are made.
    const std::vector<SceneObject*>& PopUps() const { return _popUps; }

  private:
    template <class T>
    T& PopUpShell(Transform& canvas, const std::string& name, SceneObject*& window) {
        const UiFactory::PopUpLook look{_layout.popUpSize, Colors().dim, Colors().window,
                                        _layout.popUpShowSeconds, _layout.popUpHideSeconds};
        auto& popUp = _ui.PopUp<T>(canvas, name, look, window);
        _popUps.push_back(&popUp.Object());
        return popUp;
    }
    UiText& WindowTitle(SceneObject& window, const std::string& text);
    UiText& MoneyLine(SceneObject& window, float fromTop);
    // The two buttons along a window's bottom: the left (claim or decline) and the right
    // (video) one.
    Button& WindowButton(SceneObject& window, const std::string& name, const std::string& caption,
                         bool right, Color color);
    Button& VideoButton(SceneObject& window, const std::string& caption);
    Template BurstTemplate() const;

    std::vector<SceneObject*> _popUps;
};

}  // namespace slicefall
