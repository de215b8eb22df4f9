/*
 * Gives access to the tutorial's message text and passes clicks on to the subscribers of its
 * event; reading or setting the message throws std::logic_error while no text is wired.
 */
#include "game/tutorials/core/TutorialPanel.h"

#include <stdexcept>

#include "engine/ui/UiText.h"

namespace slicefall {

TutorialPanel::TutorialPanel() {
    AddNamedEvent("ClickedNext", _clickedNext);
}

void TutorialPanel::SetMsgTxt(UiText* text) {
    _msgTxt = text;
}

std::string TutorialPanel::Message() const {
    return MsgTxt().Text();
}

void TutorialPanel::SetMessage(std::string message) {
    MsgTxt().SetText(std::move(message));
}

void TutorialPanel::OnClickNext() {
    if (_clickedNext.HasSubscribers()) {
        _clickedNext.Raise();
    }
}

// Message and SetMessage both go through here, so SetMsgTxt has to come before either.
UiText& TutorialPanel::MsgTxt() const {
    UiText* text = _msgTxt.Get();
    if (text == nullptr) {
        throw std::logic_error("the tutorial panel has no message text");
    }
    return *text;
}

}  // namespace slicefall
