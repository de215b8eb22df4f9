/*
 * Gives the value and the price of a level: authored levels by lookup, later ones by formula from
 * the last two authored levels. Both getters ask IsAuthored first; it throws on an index that
 * neither way can serve, so the code after it may rely on n being at least 2. The formulas
 * themselves do not stop at TotalCount(), so a limit on the level is up to the caller.
 */
#include "game/progression/PropertyAndUpgrade.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <stdexcept>
#include <utility>

#include "game/progression/Rounding.h"

namespace slicefall {

PropertyAndUpgrade::PropertyAndUpgrade(std::string id_, std::string name_,
                                       std::vector<ValueAndLockDetails> valueAndLockDetailses_,
                                       float maxValue, bool integerValue)
    : id(std::move(id_)),
      name(std::move(name_)),
      valueAndLockDetailses(std::move(valueAndLockDetailses_)),
      _maxValue(maxValue),
      _integerValue(integerValue) {}

bool PropertyAndUpgrade::IsAuthored(int index) const {
    // Signed, so that comparing it with index does not turn into unsigned arithmetic.
    const auto count = static_cast<std::int64_t>(valueAndLockDetailses.size());
    if (index < 0) {
        throw std::out_of_range("upgrade table " + id + ": negative level " +
                                std::to_string(index));
    }
    if (index < count) {
        return true;
    }
    if (count < 2) {
        throw std::out_of_range("upgrade table " + id + " has fewer than two levels to extend");
    }
    return false;
}

SimpleSystemProperty PropertyAndUpgrade::GetPropertyAt(int index) const {
    if (IsAuthored(index)) {
        return SimpleSystemProperty(id, name, index,
                                    valueAndLockDetailses[static_cast<std::size_t>(index)].value);
    }
    const int n = static_cast<int>(valueAndLockDetailses.size());
    const float last = valueAndLockDetailses[static_cast<std::size_t>(n - 1)].value;
    const float prev = valueAndLockDetailses[static_cast<std::size_t>(n - 2)].value;
    float step = last - prev;
    // With a hundred or more authored levels there is no spread left to share out; keep the
    // last step rather than divide by zero or a negative count.
    if (n < TotalCount()) {
        // Takes the smaller of the last authored step and an even share of what is left up to the
        // maximum. With 10 levels ending in 18 and 20 and a maximum of 110, the share is (110 -
        // 20) / (100 - 10) = 1, so level 99 gets 20 + 1 * 90 = 110.
        step = std::min(step, (_maxValue - last) / static_cast<float>(TotalCount() - n));
    }
    float value = last + step * static_cast<float>(index - n + 1);
    // Rounded only at the end, from the unrounded step, so rounding errors do not add up from
    // level to level.
    if (_integerValue) {
        value = RoundHalfEven(value);
    }
    return SimpleSystemProperty(id, name, index, value);
}

LockDetails PropertyAndUpgrade::GetLockDetails(int index) const {
    if (IsAuthored(index)) {
        return valueAndLockDetailses[static_cast<std::size_t>(index)].lockDetails;
    }
    const int n = static_cast<int>(valueAndLockDetailses.size());
    const LockDetails& last = valueAndLockDetailses[static_cast<std::size_t>(n - 1)].lockDetails;
    const LockDetails& prev = valueAndLockDetailses[static_cast<std::size_t>(n - 2)].lockDetails;
    // k counts levels past the last authored one, and q and r split it into groups of three. With
    // last prices 900 and 1000, d is 100: k = 1 gives x = (4 * 100 + 1.5) / 50 = 8.03, so 1000 +
    // 50 * 8 = 1400; k = 3 gives x = 700 / 50 = 14, so 1700. Rounding x before multiplying by 50
    // keeps each rise a multiple of 50.
    const int k = index - n + 1;
    const int q = k / 3;
    const int r = k % 3;
    // Widened so that extreme authored prices cannot overflow.
    const auto d = static_cast<std::int64_t>(last.unlockCoins) - prev.unlockCoins;
    const float growth = static_cast<float>(std::pow(1.5, q + 1));
    const float x = (static_cast<float>((3 * static_cast<std::int64_t>(q) + 4) * d) +
                     growth * static_cast<float>(r)) /
                    50.0f;
    const double coins =
        static_cast<double>(last.unlockCoins) + 50.0 * static_cast<double>(RoundHalfEven(x));
    // A negative price (falling authored prices) or one wrapped past the int range would pay
    // the player for the upgrade.
    constexpr double MAX_COINS = std::numeric_limits<int>::max();
    constexpr double MIN_COINS = 0.0;
    LockDetails details;
    details.hasVideoUnLock = last.hasVideoUnLock;
    details.useCoins = last.useCoins;
    // Clamped while still a double, because converting a double outside the int range is
    // undefined.
    details.unlockCoins = static_cast<int>(std::clamp(coins, MIN_COINS, MAX_COINS));
    return details;
}

}  // namespace slicefall
