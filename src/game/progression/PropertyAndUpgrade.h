#pragma once

#include <string>
#include <vector>

#include "game/progression/LockDetails.h"
#include "game/progression/SimpleSystemProperty.h"

namespace slicefall {

// The upgrade table of one property: the authored levels, extended by formula to
// TotalCount() levels. The authored levels must number at least two, since the extension
// follows the last step.
class PropertyAndUpgrade {
  public:
    struct ValueAndLockDetails {
        float value = 0.0f;
        LockDetails lockDetails;

        bool operator==(const ValueAndLockDetails&) const = default;
    };

    static constexpr int TotalCount() { return 100; }

    PropertyAndUpgrade() = default;
    PropertyAndUpgrade(std::string id_, std::string name_,
                       std::vector<ValueAndLockDetails> valueAndLockDetailses_, float maxValue,
                       bool integerValue);

    // Level index with this table's id and name. Throws std::out_of_range for a negative
    // index, and for an index past the authored levels when fewer than two are authored.
    SimpleSystemProperty GetPropertyAt(int index) const;
    LockDetails GetLockDetails(int index) const;

    float MaxValue() const { return _maxValue; }
    bool IntegerValue() const { return _integerValue; }

    bool operator==(const PropertyAndUpgrade&) const = default;

    std::string id;
    std::string name;
    std::vector<ValueAndLockDetails> valueAndLockDetailses;

  private:
    // Checks index and says whether it is an authored level.
    bool IsAuthored(int index) const;

    float _maxValue = 0.0f;
    bool _integerValue = false;
};

}  // namespace slicefall
