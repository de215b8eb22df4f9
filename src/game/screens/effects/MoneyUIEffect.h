#pragma once

#include <cstdint>

#include "engine/core/Ref.h"
#include "engine/scene/Behaviour.h"

namespace slicefall {

class UiImage;
class UiText;

// A floating money text: "+25" in white for money earned, "-25" in red for money spent. An
// earning of nothing (a full cutter's cut) reads "+0" beside the full jar, smaller and softer:
// the cutter is full, nothing is wrong.
class MoneyUIEffect : public Behaviour {
  public:
    // The share of the full size and the alpha a "+0" shows at.
    static constexpr float NOTHING_SIZE = 0.75f;
    static constexpr float NOTHING_ALPHA = 0.8f;

    void SetText(UiText* text);
    void SetFullJar(UiImage* jar);
    bool ShowsNothingEarned() const { return _earn && _money == 0; }

    bool Earn() const { return _earn; }
    void SetEarn(bool earn);
    std::int32_t Money() const { return _money; }
    void SetMoney(std::int32_t money);

  private:
    void ShowAmount();

    Ref<UiText> _text;
    Ref<UiImage> _jar;
    float _fontSize = 0.0f;
    bool _earn = false;
    std::int32_t _money = 0;
};

}  // namespace slicefall
