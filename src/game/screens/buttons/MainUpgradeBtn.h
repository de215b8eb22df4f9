/*
 * Supplies the shared upgrade button with one global upgrade, kept as a view model that the base
 * class reads through the overrides.
 */
#pragma once

#include <string>

#include "game/progression/SimpleSystemProperty.h"
#include "game/screens/buttons/UpgradeBtn.h"

namespace slicefall {

// A global upgrade: the property's title, a subtitle and the price of the next level.
class MainUpgradeBtn : public UpgradeBtn {
  public:
    struct ViewModel {
        std::string subTitle;
        LockDetails lockDetails;
        SimpleSystemProperty systemProperty;

        const std::string& Title() const { return systemProperty.Name(); }
    };

    void SetTexts(UiText* titleTxt, UiText* subTitleTxt);
    const ViewModel& MViewModel() const { return _mViewModel; }
    void SetMViewModel(ViewModel viewModel);

  protected:
    // The subtitle takes the place of a level text here, so it is what pops after a purchase.
    UiText* LevelText() const override { return _subTitleTxt.Get(); }
    // Refers into _mViewModel, so a reference held across SetMViewModel shows the new offer.
    const LockDetails& OfferedLockDetails() const override { return _mViewModel.lockDetails; }
    const SimpleSystemProperty& OfferedProperty() const override {
        return _mViewModel.systemProperty;
    }

  private:
    Ref<UiText> _titleTxt;
    Ref<UiText> _subTitleTxt;
    ViewModel _mViewModel;
};

}  // namespace slicefall
