#pragma once

#include <CLI/CLI.hpp>
#include <cmath>
#include <cstdint>
#include <string>
#include <string_view>
#include <type_traits>

#include "engine/core/NumberText.h"

namespace slicefall {

// What the desktop's command line does with what was typed: numbers read whole by their own
// type, and messages that repeat an over-long argument shortened.
class CommandLineChecks {
  public:
    // The start of a value too long to repeat, escaped, with its length.
    static std::string Excerpt(std::string_view value);
    // Messages that repeat what was typed stay short: every long argument in them, or the
    // value after its '=', gives way to its start. What was typed may hold anything; the
    // terminal sees it escaped.
    static std::string Shortened(std::string message, int argc, char** argv);

    // A number typed for an option, read whole by the option's own type: nothing after it, no
    // sign an unsigned type would wrap, nothing it cannot hold, nothing outside [min, max].
    // Else the message names the option and says what is accepted.
    template <class T>
    static T Number(const std::string& option, const std::string& text, T min, T max,
                    const std::string& accepted) {
        const auto read = NumberText::Read<T>(text);
        const T value = read.value_or(T{});
        bool good = read.has_value();
        if constexpr (std::is_floating_point_v<T>) {
            good = good && std::isfinite(value);
        }
        if (!good || value < min || value > max) {
            throw CLI::ValidationError(option,
                                       "must be " + accepted + ", not '" + Excerpt(text) + "'");
        }
        return value;
    }

    // A whole number of seconds or frames in 0..max, however it is spelled.
    template <class T>
    static T RunLength(const std::string& option, const std::string& text, T max,
                       const std::string& what) {
        return Number(option, text, T{0}, max,
                      what + " from 0 to " + std::to_string(static_cast<std::int64_t>(max)) +
                          " (ten years)");
    }
};

}  // namespace slicefall
