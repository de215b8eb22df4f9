#include "engine/core/NumberText.h"

#include <fast_float/fast_float.h>
#include <fmt/format.h>

#include <cmath>
#include <type_traits>

namespace slicefall {

namespace {

template <class T>
std::string ShortestText(T value) {
    const std::string sign = std::signbit(value) ? "-" : "";
    if (std::isnan(value)) {
        return sign + "nan";
    }
    if (std::isinf(value)) {
        return sign + "inf";
    }
    if (value == 0) {
        return sign + "0";
    }
    const T magnitude = std::fabs(value);
    // fmt finds the shortest digits that read back; its layout differs from std::to_chars's
    // ("1000000" where to_chars writes "1e+06"), so only the digits and exponent are kept.
    const std::string text = fmt::format("{}", magnitude);
    const std::size_t e = text.find('e');
    const std::string mantissa = text.substr(0, e);
    int exponent = e == std::string::npos ? 0 : std::stoi(text.substr(e + 1));
    const std::size_t point = mantissa.find('.');
    std::string digits = mantissa;
    int integerDigits = static_cast<int>(mantissa.size());
    if (point != std::string::npos) {
        digits.erase(point, 1);
        integerDigits = static_cast<int>(point);
    }
    const std::size_t first = digits.find_first_not_of('0');
    digits = digits.substr(first, digits.find_last_not_of('0') + 1 - first);
    // The value is d.ddd times ten to this.
    exponent += integerDigits - static_cast<int>(first) - 1;
    const int count = static_cast<int>(digits.size());

    std::string scientific = digits.substr(0, 1);
    if (count > 1) {
        scientific += '.' + digits.substr(1);
    }
    scientific += fmt::format("e{}{:02}", exponent < 0 ? '-' : '+', std::abs(exponent));

    std::string fixed;
    if (exponent >= count - 1) {
        // A whole number: with zeros to pad, the exact value is the nearest text of its length.
        fixed = exponent == count - 1 ? digits : fmt::format("{:.0f}", magnitude);
    } else if (exponent >= 0) {
        const auto whole = static_cast<std::size_t>(exponent + 1);
        fixed = digits.substr(0, whole) + '.' + digits.substr(whole);
    } else {
        fixed = "0." + std::string(static_cast<std::size_t>(-exponent - 1), '0') + digits;
    }
    return sign + (fixed.size() <= scientific.size() ? fixed : scientific);
}

template <class T>
std::optional<T> ReadReal(std::string_view text) {
    T value{};
    const char* first = text.data();
    const char* last = first + text.size();
    const auto [stop, error] = fast_float::from_chars(first, last, value);
    if (error != std::errc() || stop != last) {
        return std::nullopt;
    }
    // fast_float gives an overflow as infinity and an underflow as zero; std::from_chars
    // refuses both, and so do we.
    const std::string_view unsigned_ = text.substr(text.front() == '-' ? 1 : 0);
    const bool literal = unsigned_.front() == 'i' || unsigned_.front() == 'I' ||
                         unsigned_.front() == 'n' || unsigned_.front() == 'N';
    if (std::isinf(value) && !literal) {
        return std::nullopt;
    }
    if (value == 0) {
        const std::string_view mantissa = unsigned_.substr(0, unsigned_.find_first_of("eE"));
        if (mantissa.find_first_of("123456789") != std::string_view::npos) {
            return std::nullopt;
        }
    }
    return value;
}

}  // namespace

std::string NumberText::Shortest(float value) {
    return ShortestText(value);
}

std::string NumberText::Shortest(double value) {
    return ShortestText(value);
}

std::string NumberText::Whole(std::int64_t value) {
    return fmt::format_int(value).str();
}

template <>
std::optional<float> NumberText::Read<float>(std::string_view text) {
    return ReadReal<float>(text);
}

template <>
std::optional<double> NumberText::Read<double>(std::string_view text) {
    return ReadReal<double>(text);
}

}  // namespace slicefall
