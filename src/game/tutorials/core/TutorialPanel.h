#pragma once

#include <string>

#include "engine/core/Event.h"
#include "engine/core/NamedEvents.h"
#include "engine/core/Ref.h"
#include "game/screens/widgets/ShowHidable.h"

namespace slicefall {

class UiText;

// The tutorial's message box with a next button. Its "ClickedNext" can be waited on by name.
class TutorialPanel : public ShowHidable, public NamedEvents {
  public:
    TutorialPanel();

    Event<>& ClickedNext() { return _clickedNext; }

    void SetMsgTxt(UiText* text);
    // Both throw std::logic_error while the panel has no text widget.
    std::string Message() const;
    void SetMessage(std::string message);
    // The next button's handler.
    void OnClickNext();

  private:
    UiText& MsgTxt() const;

    Event<> _clickedNext;
    Ref<UiText> _msgTxt;
};

}  // namespace slicefall
