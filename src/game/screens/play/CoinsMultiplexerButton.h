#pragma once

#include <string>

#include "engine/core/Connection.h"
#include "engine/core/Ref.h"
#include "engine/scene/Behaviour.h"

namespace slicefall {

class Button;
class UiText;

// The 2x earnings offer: a confirmation, a video, then the boost with its time left on the
// button while it runs.
class CoinsMultiplexerButton : public Behaviour {
  public:
    static constexpr const char* TITLE = "2x Earning";

    void SetWidgets(UiText* timerTxt, SceneObject* rewardEffect);

    void OnClick();
    void Refresh();
    // "mm:ss"; an hour or more throws std::logic_error ("not implemented").
    static std::string ToTimeString(float time);

  protected:
    void OnCreate() override;
    void OnFrame() override { Refresh(); }

  private:
    void OnConfirmed(bool yes);

    Ref<UiText> _timerTxt;
    Ref<SceneObject> _rewardEffect;
    Ref<Button> _button;
    Connection _buttonClicked;
};

}  // namespace slicefall
