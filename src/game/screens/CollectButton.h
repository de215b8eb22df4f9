#pragma once

#include <cstdint>

#include "engine/core/Ref.h"
#include "game/screens/SimpleBtn.h"

namespace slicefall {

class Animator;
class UiText;

// Shows a cutter's collected balance; clickable while there is something to collect, glowing
// while the cutter is full.
class CollectButton : public SimpleBtn {
  public:
    void SetWidgets(UiText* moneyTxt, Animator* highlightAnimator);

    std::int32_t Money() const { return _money; }
    void SetMoney(std::int32_t money);
    bool Highlighting() const;
    void SetHighlighting(bool highlighting);

  protected:
    void OnFrame() override { SetIntractable(_money > 0); }

  private:
    Ref<Animator> _highlightAnimator;
    Ref<UiText> _moneyTxt;
    std::int32_t _money = 0;
    bool _shown = false;  // the text holds `_money`
};

}  // namespace slicefall
