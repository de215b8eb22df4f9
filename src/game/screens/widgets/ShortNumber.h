#pragma once

#include <cstdint>
#include <string>

namespace slicefall {

// Amounts for the small labels of the play screen: up to 9999 as they are, above that three
// significant digits and a suffix (12.3K, 39.2M, 2.15B), rounded to the nearest with halves to
// even.
class ShortNumber {
  public:
    static std::string Format(std::int64_t value);
};

}  // namespace slicefall
