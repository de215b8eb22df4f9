#pragma once

#include <cstdint>

#include "engine/core/Connection.h"
#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "engine/scene/Behaviour.h"

namespace slicefall {

class UiText;

// The money counter: it rolls toward the money total instead of jumping to it.
class CoinsText : public Behaviour {
  public:
    // A change of at most this many coins shows at once; a larger one rolls over the time.
    void SetMaxInstanceUpdateCoinsChange(std::int32_t coins) {
        _maxInstanceUpdateCoinsChange = coins;
    }
    void SetCoinChangeTime(float seconds) { _coinChangeTime = seconds; }

    std::int32_t Coins() const { return _coins; }
    void SetCoins(std::int32_t coins);
    void ResourceManagerOnCoinChanged(std::int32_t money);

  protected:
    void OnCreate() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnFrame() override;

  private:
    std::int32_t _maxInstanceUpdateCoinsChange = 1;
    float _coinChangeTime = 0.5f;
    Ref<UiText> _text;
    std::int32_t _coins = 0;
    float _coinsChangeSpeed = 0.0f;
    Connection _moneyChanged;
};

}  // namespace slicefall
