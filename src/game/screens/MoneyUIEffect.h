#pragma once

#include <cstdint>

#include "engine/core/Ref.h"
#include "engine/scene/Behaviour.h"

namespace slicefall {

class UiText;

// A floating money text: "+25" in white for money earned, "-25" in red for money spent.
class MoneyUIEffect : public Behaviour {
  public:
    void SetText(UiText* text);

    bool Earn() const { return _earn; }
    void SetEarn(bool earn);
    std::int32_t Money() const { return _money; }
    void SetMoney(std::int32_t money);

  private:
    void ShowAmount();

    Ref<UiText> _text;
    bool _earn = false;
    std::int32_t _money = 0;
};

}  // namespace slicefall
