/*
 * Fills a cutter upgrade's texts from a view model, which is stored first because ShowTerms at the
 * end leads to OfferedLockDetails and OfferedProperty, and both read it.
 */
#include "game/screens/buttons/PartUpgradeBtn.h"

#include "engine/ui/UiText.h"

namespace slicefall {

void PartUpgradeBtn::SetTexts(UiText* titleTxt, UiText* lvlTxt) {
    _titleTxt = titleTxt;
    _lvlTxt = lvlTxt;
}

void PartUpgradeBtn::SetMViewModel(ViewModel viewModel) {
    _mViewModel = std::move(viewModel);
    if (UiText* title = _titleTxt.Get()) {
        title->SetText(_mViewModel.Title());
    }
    if (UiText* level = _lvlTxt.Get()) {
        level->SetText("Level " + std::to_string(_mViewModel.Level()));
    }
    ShowTerms(_mViewModel.lockDetails);
}

}  // namespace slicefall
