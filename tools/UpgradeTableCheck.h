#pragma once

#include <cstddef>
#include <vector>

#include "game/progression/PropertyAndUpgrade.h"

namespace slicefall {

// What the authoring checks find in one upgrade table's authored levels: how each level is
// unlocked, and every level that is worth less, or costs less, than the level before it (equal
// neighbours are fine). The counts are those of the cutter's log-writing checks; the findings
// are data, so a caller tells pass from fail without reading text.
class UpgradeTableCheck {
  public:
    struct Drop {
        std::size_t level;  // index into valueAndLockDetailses; level - 1 is the one before
        // Values or prices; a double holds both exactly.
        double before;
        double now;
    };

    explicit UpgradeTableCheck(const PropertyAndUpgrade& table);

    std::size_t Levels() const { return _levels; }
    // Marked hasVideoUnLock; of those, also useCoins; marked for neither.
    std::size_t VideoLevels() const { return _video; }
    std::size_t BothLevels() const { return _both; }
    std::size_t NoLockLevels() const { return _noLock; }
    const std::vector<Drop>& ValueDrops() const { return _valueDrops; }
    const std::vector<Drop>& PriceDrops() const { return _priceDrops; }
    bool Passed() const { return _valueDrops.empty() && _priceDrops.empty(); }

  private:
    std::size_t _levels = 0;
    std::size_t _video = 0;
    std::size_t _both = 0;
    std::size_t _noLock = 0;
    std::vector<Drop> _valueDrops;
    std::vector<Drop> _priceDrops;
};

}  // namespace slicefall
