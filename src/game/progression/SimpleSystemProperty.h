#pragma once

#include <string>

#include "game/progression/ISystemProperty.h"

namespace slicefall {

// The property record the game keeps and stores. A value: an upgrade builds a new record and
// replaces the old one.
class SimpleSystemProperty : public ISystemProperty {
  public:
    SimpleSystemProperty() = default;
    SimpleSystemProperty(std::string id, std::string name, int index, float value);
    explicit SimpleSystemProperty(const ISystemProperty& property);

    const std::string& Id() const override { return id; }
    const std::string& Name() const override { return name; }
    int Index() const override { return index; }
    float Value() const override { return value; }

    bool operator==(const SimpleSystemProperty& other) const;

    std::string id;
    std::string name;
    int index = 0;
    float value = 0.0f;
};

}  // namespace slicefall
