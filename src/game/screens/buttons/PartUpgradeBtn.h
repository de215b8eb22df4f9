/*
 * Gives the shared upgrade button one cutter upgrade, held as a view model from which title,
 * level, terms and property all come.
 */
#pragma once

#include <string>

#include "game/progression/SimpleSystemProperty.h"
#include "game/screens/buttons/UpgradeBtn.h"

namespace slicefall {

// A cutter's upgrade: the property's title, "Level n" and the price of the next level.
class PartUpgradeBtn : public UpgradeBtn {
  public:
    struct ViewModel {
        LockDetails lockDetails;
        SimpleSystemProperty systemProperty;

        const std::string& Title() const { return systemProperty.Name(); }
        // The index goes into the text unchanged, so index 3 reads "Level 3".
        int Level() const { return systemProperty.Index(); }
    };

    void SetTexts(UiText* titleTxt, UiText* lvlTxt);
    const ViewModel& MViewModel() const { return _mViewModel; }
    void SetMViewModel(ViewModel viewModel);

  protected:
    // Lets ShowBought pop the "Level n" text; a nullptr makes it skip the pop.
    UiText* LevelText() const override { return _lvlTxt.Get(); }
    const LockDetails& OfferedLockDetails() const override { return _mViewModel.lockDetails; }
    const SimpleSystemProperty& OfferedProperty() const override {
        return _mViewModel.systemProperty;
    }

  private:
    Ref<UiText> _titleTxt;
    Ref<UiText> _lvlTxt;
    ViewModel _mViewModel;
};

}  // namespace slicefall
