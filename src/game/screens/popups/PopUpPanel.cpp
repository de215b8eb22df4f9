/*
 * Fills one reusable box from a view model and shows it. ShowAsInfo and ShowAsConfirmation build
 * the model, SetMViewModel binds it to the title, message and button slots, and a click returns
 * through OnClickButton, which hides the box and runs the bound callback.
 */
#include "game/screens/popups/PopUpPanel.h"

#include <stdexcept>
#include <utility>

#include "engine/scene/SceneObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/UiText.h"

namespace slicefall {

void PopUpPanel::SetMViewModel(ViewModel viewModel) {
    // Checked before any widget is touched, so a refused model leaves the old content whole.
    if (viewModel.Buttons.size() > _buttons.size()) {
        throw std::runtime_error("Too Many Buttons");
    }
    if (UiText* title = _titleTxt.Get()) {
        title->SetText(viewModel.Title);
    }
    if (UiText* message = _messageTxt.Get()) {
        message->SetText(viewModel.Message);
    }
    _buttonClicks.resize(_buttons.size());
    for (std::size_t j = 0; j < _buttons.size(); ++j) {
        Button* button = _buttons[j].Get();
        if (button == nullptr) {
            continue;
        }
        // With three slots and two buttons, slots 0 and 1 are filled and slot 2 is switched off.
        const bool used = j < viewModel.Buttons.size();
        button->Object().SetActive(used);
        if (!used) {
            continue;
        }
        const ViewModel::Button& content = viewModel.Buttons[j];
        // The box owns its slots: whatever listened before belongs to older content.
        button->Clicked().Clear();
        // The callback is copied into the listener, because `content` refers into the model that
        // is moved away at the end.
        _buttonClicks[j] = Listen(button->Clicked(),
                                  [this, callback = content.Callback] { OnClickButton(callback); });
        if (UiText* label = button->Object().GetBehaviourInChildren<UiText>()) {
            label->SetText(content.Title);
        }
    }
    _mViewModel = std::move(viewModel);
}

void PopUpPanel::ShowAsInfo(std::string title, std::string message, std::function<void()> onClose) {
    ViewModel viewModel{std::move(title), std::move(message), {}};
    viewModel.Buttons.push_back({"Ok", std::move(onClose)});
    SetMViewModel(std::move(viewModel));
    Show(true, nullptr);
}

void PopUpPanel::ShowAsConfirmation(std::string title, std::string message,
                                    std::function<void(bool)> callback) {
    // This lambda may borrow `callback` since it is used only during this call; the functions it
    // returns run at a later click and so hold their own copy. An empty callback becomes a null
    // action, as calling an empty std::function would throw.
    const auto answer = [&callback](bool value) -> std::function<void()> {
        if (!callback) {
            return nullptr;
        }
        return [callback, value] { callback(value); };
    };
    ViewModel viewModel{std::move(title), std::move(message), {}};
    // "No" takes slot 0 and "Yes" slot 1, so a confirmation needs at least two slots or
    // SetMViewModel throws.
    viewModel.Buttons.push_back({"No", answer(false)});
    viewModel.Buttons.push_back({"Yes", answer(true)});
    SetMViewModel(std::move(viewModel));
    Show(true, nullptr);
}

void PopUpPanel::Show(bool animate, Action completed) {
    ShowHidable::Show(animate, std::move(completed));
}

void PopUpPanel::Hide(bool animate, Action completed) {
    ShowHidable::Hide(animate, std::move(completed));
}

void PopUpPanel::OnClickButton(const std::function<void()>& action) {
    Hide(true, nullptr);
    // With no action the click just closes the box.
    if (action) {
        action();
    }
}

}  // namespace slicefall
