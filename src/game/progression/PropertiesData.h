#pragma once

#include <concepts>
#include <optional>
#include <ranges>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "game/progression/ISystemProperty.h"
#include "game/progression/SimpleSystemProperty.h"

namespace slicefall {

// An owner's current property records in their stored form: compact JSON text
// {"properties":[{"id":..,"name":..,"index":..,"value":..},..]}.
class PropertiesData {
  public:
    PropertiesData() = default;

    template <std::ranges::input_range Records>
    requires std::derived_from<std::remove_cvref_t<std::ranges::range_reference_t<Records>>,
                               ISystemProperty>
    explicit PropertiesData(const Records& records) {
        for (const ISystemProperty& record : records) {
            properties.emplace_back(record);
        }
    }

    auto begin() const { return properties.begin(); }
    auto end() const { return properties.end(); }

    std::string ToJson() const;

    // Empty when the text is not this shape (not JSON, a member missing or of the wrong kind,
    // a negative level, a value outside the float range); error then says why.
    static std::optional<PropertiesData> FromJson(std::string_view text);
    static std::optional<PropertiesData> FromJson(std::string_view text, std::string& error);

    std::vector<SimpleSystemProperty> properties;
};

}  // namespace slicefall
