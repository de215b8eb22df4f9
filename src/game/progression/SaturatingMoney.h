#pragma once

#include <cstdint>

namespace slicefall {

// Money and prices are 32-bit; a sum or multiple of them stops at the ends of that range
// instead of wrapping (a wrapped balance would turn a rich player broke).
class SaturatingMoney {
  public:
    static std::int32_t Add(std::int32_t amount, std::int32_t more);
    static std::int32_t Times(std::int32_t amount, std::int32_t factor);
    // A wider result brought back into range.
    static std::int32_t Clamp(std::int64_t amount);
};

}  // namespace slicefall
