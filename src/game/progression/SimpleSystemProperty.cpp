/*
 * Builds a plain record from four values or from anything that offers them through
 * ISystemProperty, and compares records member by member.
 */
#include "game/progression/SimpleSystemProperty.h"

#include <utility>

namespace slicefall {

SimpleSystemProperty::SimpleSystemProperty(std::string id_, std::string name_, int index_,
                                           float value_)
    : id(std::move(id_)), name(std::move(name_)), index(index_), value(value_) {}

SimpleSystemProperty::SimpleSystemProperty(const ISystemProperty& property)
    : id(property.Id()), name(property.Name()), index(property.Index()), value(property.Value()) {}

// Values are compared exactly, without tolerance, so a record holding a NaN is unequal even to
// itself.
bool SimpleSystemProperty::operator==(const SimpleSystemProperty& other) const {
    return id == other.id && name == other.name && index == other.index && value == other.value;
}

}  // namespace slicefall
