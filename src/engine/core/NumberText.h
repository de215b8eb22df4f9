#pragma once

#include <charconv>
#include <concepts>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <system_error>

namespace slicefall {

// Numbers as text, the same on every build and in every locale; every number the game writes
// or reads as text goes through here. The browser's C++ library has no floating-point
// std::to_chars or std::from_chars, so reals go through fast_float and fmt.
struct NumberText {
    // The shortest text that reads back as the same number, laid out as std::to_chars lays it
    // out: fixed or scientific ("1e+20"), whichever is shorter, fixed on a tie; "inf", "nan".
    static std::string Shortest(float value);
    static std::string Shortest(double value);
    static std::string Whole(std::int64_t value);

    // The whole text as a number, or nothing: no white space, no '+', nothing after it (as
    // std::from_chars reads: "1e5", ".5", "inf" and "nan" are numbers). An integer out of
    // range is nothing, and so is a real that would overflow to infinity or underflow to zero.
    template <class T>
    static std::optional<T> Read(std::string_view text);
};

template <>
std::optional<float> NumberText::Read<float>(std::string_view text);
template <>
std::optional<double> NumberText::Read<double>(std::string_view text);

template <class T>
std::optional<T> NumberText::Read(std::string_view text) {
    static_assert(std::integral<T> && !std::same_as<T, bool>, "NumberText reads numbers");
    T value{};
    const char* end = text.data() + text.size();
    const auto [stop, error] = std::from_chars(text.data(), end, value);
    if (text.empty() || error != std::errc() || stop != end) {
        return std::nullopt;
    }
    return value;
}

}  // namespace slicefall
