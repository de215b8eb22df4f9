/*
 * Shows a global upgrade from a view model, which is stored before ShowTerms runs because that
 * call ends in a payability check reading it back through the Offered overrides.
 */
#include "game/screens/buttons/MainUpgradeBtn.h"

#include "engine/ui/UiText.h"

namespace slicefall {

void MainUpgradeBtn::SetTexts(UiText* titleTxt, UiText* subTitleTxt) {
    _titleTxt = titleTxt;
    _subTitleTxt = subTitleTxt;
}

void MainUpgradeBtn::SetMViewModel(ViewModel viewModel) {
    _mViewModel = std::move(viewModel);
    if (UiText* title = _titleTxt.Get()) {
        title->SetText(_mViewModel.Title());
    }
    if (UiText* subTitle = _subTitleTxt.Get()) {
        subTitle->SetText(_mViewModel.subTitle);
    }
    ShowTerms(_mViewModel.lockDetails);
}

}  // namespace slicefall
