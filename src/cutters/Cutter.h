#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/Behaviour.h"
#include "platform/Event.h"
#include "progression/ISystemProperty.h"
#include "progression/PrefKeys.h"
#include "progression/PropertySet.h"

namespace slicefall {

// One blade on its horizontal track. This part of it owns the cutter's three upgradable
// properties ("Speed", "Earnings", "MaxBalance") under its own save key, and the table checks
// offered to whoever authors the tables.
class Cutter : public Behaviour {
  public:
    // Set by the scene builder before the object is created.
    void SetIndex(std::int32_t index);
    void SetPropertiesAndUpgrades(std::vector<PropertyAndUpgrade> tables);
    void SetApplyMultiplexer(float factor) { _applyMultiplexer = factor; }

    std::int32_t Index() const { return _index; }
    const std::vector<PropertyAndUpgrade>& PropertiesAndUpgrades() const;
    std::vector<SimpleSystemProperty> GetInitialProperties() const;

    const std::vector<SimpleSystemProperty>& Properties();
    void SetProperties(std::vector<SimpleSystemProperty> records);
    SimpleSystemProperty GetUpgradeProperty(const std::string& id, LockDetails& lockDetails);
    SimpleSystemProperty GetUpgradeProperty(const std::string& id);
    LockDetails GetLockDetailsForUpgrade(const std::string& id);
    void UpdateProperty(const ISystemProperty& property);
    Event<Cutter&, const ISystemProperty&>& PropertyUpgraded() { return _propertyUpgraded; }

    // The table speed plus the tap boost.
    float Speed();
    // Truncated toward zero.
    std::int32_t Earnings();
    std::int32_t MaxBalance();

    float ExtraSpeed() const { return _extraSpeed; }
    void SetExtraSpeed(float extraSpeed) { _extraSpeed = extraSpeed; }

    // Authoring checks: findings go to the log.
    void CheckForWatchVideo();
    void CheckForBothLock();
    void CheckForNoLock();
    void CheckForInvalidIncrementValue();
    void CheckForInvalidIncrementMoney();
    // Scales this cutter's prices (and its earnings and balance values) by the factor set.
    void ApplyMultiplexer();

  private:
    std::int32_t _index = 0;
    PropertySet _properties{PrefKey::CutterProperties(0), {}};
    float _applyMultiplexer = 1.0f;
    float _extraSpeed = 0.0f;
    Event<Cutter&, const ISystemProperty&> _propertyUpgraded;
};

}  // namespace slicefall
