/*
 * A single pass in the constructor counts how levels are unlocked and records falls in value and
 * in price between neighbours, so the accessors merely read stored results.
 */
#include "UpgradeTableCheck.h"

namespace slicefall {

UpgradeTableCheck::UpgradeTableCheck(const PropertyAndUpgrade& table) {
    const auto& levels = table.valueAndLockDetailses;
    _levels = levels.size();
    for (std::size_t i = 0; i < levels.size(); ++i) {
        const LockDetails& lock = levels[i].lockDetails;
        _video += lock.hasVideoUnLock ? 1 : 0;
        _both += lock.hasVideoUnLock && lock.useCoins ? 1 : 0;
        // Levels unlocked with coins alone enter none of these three counts.
        _noLock += !lock.hasVideoUnLock && !lock.useCoins ? 1 : 0;
        if (i == 0) {
            continue;
        }
        const auto& previous = levels[i - 1];
        // Values 5, 3, 4 give one drop, {1, 5, 3}: the 4 is compared with the 3 before it, not
        // with the earlier peak.
        if (previous.value > levels[i].value) {
            _valueDrops.push_back({i, previous.value, levels[i].value});
        }
        if (previous.lockDetails.unlockCoins > lock.unlockCoins) {
            _priceDrops.push_back({i, static_cast<double>(previous.lockDetails.unlockCoins),
                                   static_cast<double>(lock.unlockCoins)});
        }
    }
}

}  // namespace slicefall
