#include "game/screens/widgets/ShortNumber.h"

#include <algorithm>
#include <cstdint>
#include <iterator>

namespace slicefall {

namespace {

constexpr std::int64_t kPlainBelow = 10000;

struct Unit {
    std::int64_t size;
    char suffix;
};
constexpr Unit kUnits[] = {
    {1'000, 'K'}, {1'000'000, 'M'}, {1'000'000'000, 'B'}, {1'000'000'000'000, 'T'}};

std::int64_t Power10(int exponent) {
    std::int64_t power = 1;
    for (int i = 0; i < exponent; ++i) {
        power *= 10;
    }
    return power;
}

// value / unit with `decimals` digits after the point, as an integer, halves to even.
std::int64_t Scaled(std::int64_t value, std::int64_t unit, int decimals) {
    const std::int64_t scale = Power10(decimals);
    const std::int64_t whole = value / unit;
    const std::int64_t rest = value % unit;
    // Split so that nothing overflows: rest < unit, and unit times 100 fits.
    const std::int64_t fraction = rest * scale / unit;
    const std::int64_t remainder = rest * scale % unit;
    std::int64_t q = whole * scale + fraction;
    if (2 * remainder > unit || (2 * remainder == unit && q % 2 != 0)) {
        ++q;
    }
    return q;
}

int Digits(std::int64_t value) {
    int digits = 1;
    while (value >= 10) {
        value /= 10;
        ++digits;
    }
    return digits;
}

}  // namespace

std::string ShortNumber::Format(std::int64_t value) {
    if (value < 0) {
        // Past -9.2e18 there is nothing to negate; no amount of the game comes near it.
        return "-" + Format(value == INT64_MIN ? INT64_MAX : -value);
    }
    if (value < kPlainBelow) {
        return std::to_string(value);
    }
    std::size_t unit = 0;
    while (unit + 1 < std::size(kUnits) && value >= kUnits[unit + 1].size) {
        ++unit;
    }
    int decimals = 3 - Digits(value / kUnits[unit].size);
    std::int64_t q = Scaled(value, kUnits[unit].size, std::max(decimals, 0));
    // Rounding up may add a digit: 99,950 is 100K, 999,950 is 1M.
    while (q >= 1000 && decimals > 0) {
        --decimals;
        q = Scaled(value, kUnits[unit].size, decimals);
    }
    if (q >= 1000 && unit + 1 < std::size(kUnits)) {
        ++unit;
        decimals = 2;
        q = Scaled(value, kUnits[unit].size, decimals);
    }
    decimals = std::max(decimals, 0);
    const std::int64_t scale = Power10(decimals);
    std::string text = std::to_string(q / scale);
    std::string fraction = std::to_string(q % scale + scale).substr(1);
    while (!fraction.empty() && fraction.back() == '0') {
        fraction.pop_back();
    }
    if (!fraction.empty()) {
        text += "." + fraction;
    }
    return text + kUnits[unit].suffix;
}

}  // namespace slicefall
