/*
 * Shows the money total as a counter that catches up with it. A change event only picks the
 * rolling speed; the frame update does the moving, reading the total afresh each time, so a
 * further change in mid-roll needs no special handling. Enabling the object jumps straight to the
 * current total.
 */
#include "game/screens/play/CoinsText.h"

#include <cmath>
#include <cstdlib>
#include <string>

#include "engine/scene/Engine.h"
#include "engine/ui/UiText.h"
#include "game/look/Juice.h"
#include "game/progression/ResourceManager.h"
#include "game/screens/widgets/ShortNumber.h"
#include "game/screens/widgets/UiJolt.h"

namespace slicefall {

void CoinsText::OnCreate() {
    _text = GetBehaviour<UiText>();
}

void CoinsText::SetCoins(std::int32_t coins) {
    if (UiText* text = _text.Get()) {
        text->SetText(ShortNumber::Format(coins));
    }
    _coins = coins;
}

void CoinsText::OnEnable() {
    SetCoins(ResourceManager::Money(GetEngine()));
    _moneyChanged = Listen(ResourceManager::MoneyChanged(GetEngine()),
                           [this](std::int32_t money) { ResourceManagerOnCoinChanged(money); });
}

// Dropped when disabled rather than only when destroyed: each enabling subscribes anew.
void CoinsText::OnDisable() {
    _moneyChanged.Disconnect();
}

void CoinsText::ResourceManagerOnCoinChanged(std::int32_t /*money*/) {
    // Widened to 64 bits before subtracting, as the difference of two 32-bit amounts can overflow.
    // The distance counts from the number on show, so 300 coins over 0.5 s roll at 600 a second.
    const std::int64_t distance =
        std::llabs(static_cast<std::int64_t>(ResourceManager::Money(GetEngine())) - _coins);
    _coinsChangeSpeed = distance > _maxInstanceUpdateCoinsChange
                            ? static_cast<float>(distance) / _coinChangeTime
                            : 100000.0f;
}

void CoinsText::OnFrame() {
    const std::int32_t money = ResourceManager::Money(GetEngine());
    if (_coins == money) {
        return;
    }
    // At 600 coins a second a frame of 0.02 s moves 12 coins. Rounding toward the total keeps slow
    // rolls moving: from 10, a step of 0.4 shows 11.
    const double step = static_cast<double>(_coinsChangeSpeed) * GetEngine().GetTime().DeltaTime();
    const double remaining = static_cast<double>(money) - _coins;
    const double next =
        std::fabs(remaining) <= step ? money : _coins + (remaining > 0 ? step : -step);
    // Whole coins, rounded toward the total.
    SetCoins(static_cast<std::int32_t>(remaining > 0 ? std::ceil(next) : std::floor(next)));
    // Pops again and again while it rolls.
    if (UiText* text = _text.Get()) {
        if (UiJolt& jolt = UiJolt::On(*text); !jolt.Running()) {
            jolt.Pop(Juice::Of(GetEngine()).Look().counterPop);
        }
    }
}

}  // namespace slicefall
