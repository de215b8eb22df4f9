#pragma once

#include <cstdint>

#include "engine/core/Ref.h"
#include "engine/math/Color.h"
#include "game/screens/widgets/SimpleBtn.h"

namespace slicefall {

class Animator;
class UiImage;
class UiText;

// Shows a cutter's collected balance; clickable while there is something to collect, glowing
// while the cutter is full. A gauge across it shows how full the cutter is; when it is, the
// gauge fills the button and breathes and the coin becomes the full jar.
class CollectButton : public SimpleBtn {
  public:
    void SetWidgets(UiText* moneyTxt, Animator* highlightAnimator);
    void SetFullnessWidgets(UiImage* gauge, UiImage* coin);
    // The balance against what the cutter holds.
    void SetFullness(std::int32_t balance, std::int32_t maxBalance);
    bool ShowsFull() const { return _full; }

    std::int32_t Money() const { return _money; }
    void SetMoney(std::int32_t money);
    bool Highlighting() const;
    void SetHighlighting(bool highlighting);

  protected:
    void OnFrame() override { SetIntractable(_money > 0); }

  private:
    Ref<Animator> _highlightAnimator;
    Ref<UiText> _moneyTxt;
    Ref<UiImage> _gauge;
    Ref<UiImage> _coin;
    Color _coinColor;
    std::int32_t _money = 0;
    bool _full = false;
    bool _shown = false;  // the text holds `_money`
};

}  // namespace slicefall
