#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/core/Connection.h"
#include "engine/core/Ref.h"
#include "game/screens/widgets/ShowHidable.h"

namespace slicefall {

class Button;
class UiText;

// The general message box: a title, a message and up to one button per button slot. Any
// button hides the box (animated) and then runs its callback at once, while the hide is only
// starting.
class PopUpPanel : public ShowHidable {
  public:
    struct ViewModel {
        struct Button {
            std::string Title;
            std::function<void()> Callback;  // may be empty
        };

        std::string Title;
        std::string Message;
        std::vector<Button> Buttons;
    };

    const ViewModel& MViewModel() const { return _mViewModel; }
    // Throws std::runtime_error("Too Many Buttons"), changing nothing, when the model has more
    // buttons than there are slots. Surplus slots are switched off; each used slot keeps only
    // the listener set here.
    void SetMViewModel(ViewModel viewModel);

    // Both show the box animated; on a box that is already showing they apply the content and
    // then throw Show's error.
    void ShowAsInfo(std::string title, std::string message, std::function<void()> onClose);
    void ShowAsConfirmation(std::string title, std::string message,
                            std::function<void(bool)> callback);

    void Show(bool animate, Action completed) override;
    void Hide(bool animate, Action completed) override;

    void OnClickButton(const std::function<void()>& action);

    // Scene wiring. Each slot's label is the first text on the button's object or below it.
    void SetTitleTxt(Ref<UiText> text) { _titleTxt = text; }
    void SetMessageTxt(Ref<UiText> text) { _messageTxt = text; }
    void SetButtons(std::vector<Ref<Button>> buttons) { _buttons = std::move(buttons); }

  private:
    Ref<UiText> _titleTxt;
    Ref<UiText> _messageTxt;
    std::vector<Ref<Button>> _buttons;
    std::vector<Connection> _buttonClicks;  // one a slot
    ViewModel _mViewModel;
};

}  // namespace slicefall
