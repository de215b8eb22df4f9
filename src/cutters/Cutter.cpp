/*
 * Keeps one cutter's upgrade tables and property records in a PropertySet and passes most reads
 * and writes straight to it. A property change is installed there first and announced to listeners
 * afterwards, while the numeric getters look their value up by id on each call. The remaining
 * methods work on the tables as a whole: the checks only write to the log, and the scaling step
 * edits a copy that replaces the tables at the end.
 */
#include "cutters/Cutter.h"

#include <algorithm>
#include <stdexcept>

#include "platform/Engine.h"
#include "progression/Rounding.h"

namespace slicefall {

namespace {
Log& GameLog() {
    return Engine::Current().GetLog();
}

// Prices stay multiples of 50.
int ScalePrice(float factor, int price) {
    // Rounding happens in units of 50: a factor of 1.3 on a price of 150 gives 195, which is 3.9
    // units, so 4 units or 200. A small enough product rounds to 0, as 0.3 times 50 does.
    return 50 * static_cast<int>(RoundHalfEven(factor * static_cast<float>(price) / 50.0f));
}
}  // namespace

void Cutter::SetIndex(std::int32_t index) {
    _index = index;
    // The save key is fixed when the set is built, so a new index needs a new set. Only the tables
    // are carried over from the old one.
    _properties =
        PropertySet(PrefKey::CutterProperties(index), _properties.PropertiesAndUpgrades());
}

void Cutter::SetPropertiesAndUpgrades(std::vector<PropertyAndUpgrade> tables) {
    _properties.SetPropertiesAndUpgrades(std::move(tables));
}

const std::vector<PropertyAndUpgrade>& Cutter::PropertiesAndUpgrades() const {
    return _properties.PropertiesAndUpgrades();
}

std::vector<SimpleSystemProperty> Cutter::GetInitialProperties() const {
    return _properties.GetInitialProperties();
}

const std::vector<SimpleSystemProperty>& Cutter::Properties() {
    return _properties.Properties();
}

void Cutter::SetProperties(std::vector<SimpleSystemProperty> records) {
    _properties.SetProperties(std::move(records));
}

SimpleSystemProperty Cutter::GetUpgradeProperty(const std::string& id, LockDetails& lockDetails) {
    return _properties.GetUpgradeProperty(id, lockDetails);
}

SimpleSystemProperty Cutter::GetUpgradeProperty(const std::string& id) {
    return _properties.GetUpgradeProperty(id);
}

LockDetails Cutter::GetLockDetailsForUpgrade(const std::string& id) {
    return _properties.GetLockDetailsForUpgrade(id);
}

void Cutter::UpdateProperty(const ISystemProperty& property) {
    // The copy is taken before the install, so listeners receive the installed values even if the
    // argument refers to a record that the install changes.
    const SimpleSystemProperty installed(property);
    _properties.Install(installed);
    _propertyUpgraded.Raise(*this, installed);
}

float Cutter::Speed() {
    // The boost is added on reading and never enters the property set.
    return _properties.ValueOf("Speed") + _extraSpeed;
}

std::int32_t Cutter::Earnings() {
    return static_cast<std::int32_t>(_properties.ValueOf("Earnings"));
}

std::int32_t Cutter::MaxBalance() {
    return static_cast<std::int32_t>(_properties.ValueOf("MaxBalance"));
}

void Cutter::CheckForWatchVideo() {
    for (const PropertyAndUpgrade& table : PropertiesAndUpgrades()) {
        // Levels that can also be bought with coins are counted here too. A table without a match
        // still logs a count of 0.
        const auto count =
            std::count_if(table.valueAndLockDetailses.begin(), table.valueAndLockDetailses.end(),
                          [](const auto& level) { return level.lockDetails.hasVideoUnLock; });
        GameLog().Info("Upgrade:" + table.name + " Watch Video Count:" + std::to_string(count));
    }
}

void Cutter::CheckForBothLock() {
    for (const PropertyAndUpgrade& table : PropertiesAndUpgrades()) {
        // These levels are a subset of those counted by CheckForWatchVideo.
        const auto count =
            std::count_if(table.valueAndLockDetailses.begin(), table.valueAndLockDetailses.end(),
                          [](const auto& level) {
                              return level.lockDetails.hasVideoUnLock && level.lockDetails.useCoins;
                          });
        GameLog().Info("Upgrade:" + table.name + " Both Count:" + std::to_string(count));
    }
}

void Cutter::CheckForNoLock() {
    for (const PropertyAndUpgrade& table : PropertiesAndUpgrades()) {
        const auto count = std::count_if(table.valueAndLockDetailses.begin(),
                                         table.valueAndLockDetailses.end(), [](const auto& level) {
                                             return !level.lockDetails.hasVideoUnLock &&
                                                    !level.lockDetails.useCoins;
                                         });
        GameLog().Info("Upgrade:" + table.name + " No LogsCount:" + std::to_string(count));
    }
}

void Cutter::CheckForInvalidIncrementValue() {
    for (const PropertyAndUpgrade& table : PropertiesAndUpgrades()) {
        const auto& levels = table.valueAndLockDetailses;
        // Starts at 1 because each level is compared with the one before it, so tables of no or
        // one level report nothing. Equal neighbours pass. The logged index is zero-based and
        // names the later level: values 10, 20, 15 report 2.
        for (std::size_t i = 1; i < levels.size(); ++i) {
            if (levels[i - 1].value > levels[i].value) {
                GameLog().Info(table.name + " Has Invalid Increment Value At " + std::to_string(i));
            }
        }
    }
}

void Cutter::CheckForInvalidIncrementMoney() {
    for (const PropertyAndUpgrade& table : PropertiesAndUpgrades()) {
        const auto& levels = table.valueAndLockDetailses;
        for (std::size_t i = 1; i < levels.size(); ++i) {
            // Compares the stored prices whatever the lock flags of the two levels say.
            if (levels[i - 1].lockDetails.unlockCoins > levels[i].lockDetails.unlockCoins) {
                GameLog().Info(table.name + " Has Invalid Increment Money At " + std::to_string(i));
            }
        }
    }
}

void Cutter::ApplyMultiplexer() {
    const float m = _applyMultiplexer;
    // Written as a negated test so that NaN is refused along with zero and negative factors.
    if (!(m > 0.0f)) {
        GameLog().Error("Multiplexer Should above 0");
        return;
    }
    // Works on a copy, so the throw below for an absent table leaves the cutter's own tables as
    // they were.
    std::vector<PropertyAndUpgrade> tables = PropertiesAndUpgrades();
    for (const char* id : {"Speed", "Earnings", "MaxBalance"}) {
        if (std::none_of(tables.begin(), tables.end(), [&](const auto& t) { return t.id == id; })) {
            throw std::invalid_argument(std::string("no table with id ") + id);
        }
    }
    for (PropertyAndUpgrade& table : tables) {
        // Speed tables have only their prices scaled; their values stay. Tables with other ids are
        // left alone entirely.
        const bool scalesValues = table.id == "Earnings" || table.id == "MaxBalance";
        if (!scalesValues && table.id != "Speed") {
            continue;
        }
        for (auto& level : table.valueAndLockDetailses) {
            level.lockDetails.unlockCoins = ScalePrice(m, level.lockDetails.unlockCoins);
            if (scalesValues) {
                // Values round to whole numbers, not to multiples of 50: 1.3 times 12 is 15.6 and
                // becomes 16.
                level.value = RoundHalfEven(m * level.value);
            }
        }
    }
    // The scaled tables become the input of the next call, so applying a factor of 2 twice
    // multiplies by about 4.
    SetPropertiesAndUpgrades(std::move(tables));
}

}  // namespace slicefall
