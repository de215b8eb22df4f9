#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "game/progression/LockDetails.h"
#include "game/progression/PropertyAndUpgrade.h"
#include "game/progression/SimpleSystemProperty.h"

namespace slicefall {

class Engine;

// The property mechanism that SystemManager and every Cutter share: the authored upgrade
// tables, the current records loaded from one preference-store key, the offer of each next
// level and the installing of a bought one. Owners add their own event and side effects.
class PropertySet {
  public:
    PropertySet() = default;
    PropertySet(std::string key, std::vector<PropertyAndUpgrade> tables);

    const std::string& Key() const { return _key; }
    const std::vector<PropertyAndUpgrade>& PropertiesAndUpgrades() const { return _tables; }
    void SetPropertiesAndUpgrades(std::vector<PropertyAndUpgrade> tables);

    // Level 0 of every table, in table order.
    std::vector<SimpleSystemProperty> GetInitialProperties() const;

    // The current records, loaded from the store on first use. Reading never writes the key.
    const std::vector<SimpleSystemProperty>& Properties(Engine& engine);
    // Replaces the records and stores them whole.
    void SetProperties(Engine& engine, std::vector<SimpleSystemProperty> records);

    // The record a purchase would install next and its terms. Throws std::invalid_argument
    // with the id as message when there is no current record of that id, and without message
    // when there is no table for it.
    SimpleSystemProperty GetUpgradeProperty(Engine& engine, const std::string& id,
                                            LockDetails& lockDetails);
    SimpleSystemProperty GetUpgradeProperty(Engine& engine, const std::string& id);
    LockDetails GetLockDetailsForUpgrade(Engine& engine, const std::string& id);

    // Installs the record as the current one of its id and stores the list.
    void Install(Engine& engine, const SimpleSystemProperty& property);

    // Value of the first current record with this id; throws like GetUpgradeProperty.
    float ValueOf(Engine& engine, std::string_view id);

  private:
    void Load(Engine& engine);
    // Brings a stored record's level and value into what the game can use.
    void HoldToRange(Engine& engine, SimpleSystemProperty& record) const;
    const PropertyAndUpgrade& TableFor(const std::string& id) const;

    std::string _key;
    std::vector<PropertyAndUpgrade> _tables;
    std::vector<SimpleSystemProperty> _properties;
    bool _loaded = false;
};

}  // namespace slicefall
