/*
 * Forms sums and products in 64 bits, where they cannot overflow, and then cuts them to the 32-bit
 * range in Clamp.
 */
#include "game/progression/SaturatingMoney.h"

#include <algorithm>
#include <limits>

namespace slicefall {

std::int32_t SaturatingMoney::Add(std::int32_t amount, std::int32_t more) {
    // Widening one operand widens the addition: 2147483647 + 1 becomes 2147483648, which Clamp
    // returns as 2147483647.
    return Clamp(static_cast<std::int64_t>(amount) + more);
}

std::int32_t SaturatingMoney::Times(std::int32_t amount, std::int32_t factor) {
    // Two 32-bit factors always fit in 64 bits.
    return Clamp(static_cast<std::int64_t>(amount) * factor);
}

std::int32_t SaturatingMoney::Clamp(std::int64_t amount) {
    return static_cast<std::int32_t>(
        std::clamp<std::int64_t>(amount, std::numeric_limits<std::int32_t>::min(),
                                 std::numeric_limits<std::int32_t>::max()));
}

}  // namespace slicefall
