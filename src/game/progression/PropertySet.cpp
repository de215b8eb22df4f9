/*
 * Keeps one owner's upgradable properties: the current records, loaded from the preference store
 * on first use, and the tables that say what each level gives and costs. An upgrade runs from
 * GetUpgradeProperty, which works out the next level without changing anything, to Install, which
 * puts that record in place and saves the whole list through SetProperties. Reads go through
 * Properties, so the first of them triggers Load, which repairs bad records in memory only.
 */
#include "game/progression/PropertySet.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <stdexcept>
#include <string>

#include "engine/core/NumberText.h"
#include "engine/scene/Engine.h"
#include "game/progression/PrefKeys.h"
#include "game/progression/PrefManager.h"
#include "game/progression/PropertiesData.h"

namespace slicefall {

namespace {
std::string FloatText(float value) {
    return NumberText::Shortest(value);
}
}  // namespace

PropertySet::PropertySet(std::string key, std::vector<PropertyAndUpgrade> tables)
    : _key(std::move(key)), _tables(std::move(tables)) {}

// Records already loaded are neither reloaded nor held to the new tables, so the tables should be
// in place before the first read.
void PropertySet::SetPropertiesAndUpgrades(std::vector<PropertyAndUpgrade> tables) {
    _tables = std::move(tables);
}

// Level 0 of each table, in table order. Each table needs at least one authored level, or
// GetPropertyAt throws.
std::vector<SimpleSystemProperty> PropertySet::GetInitialProperties() const {
    std::vector<SimpleSystemProperty> initial;
    initial.reserve(_tables.size());
    for (const PropertyAndUpgrade& table : _tables) {
        initial.push_back(table.GetPropertyAt(0));
    }
    return initial;
}

// The reference is to the live list, whose elements SetProperties replaces, so do not hold
// iterators or record references across an Install.
const std::vector<SimpleSystemProperty>& PropertySet::Properties(Engine& engine) {
    if (!_loaded) {
        Load(engine);
    }
    return _properties;
}

void PropertySet::Load(Engine& engine) {
    const std::vector<SimpleSystemProperty> initial = GetInitialProperties();
    // The default is the initial records as JSON, so a new save and an old one take the same path
    // through the parser.
    const std::string stored =
        PrefManager::GetString(engine, _key, PropertiesData(initial).ToJson());
    std::string error;
    const std::optional<PropertiesData> data = PropertiesData::FromJson(stored, error);
    Log& log = engine.GetLog();
    if (!data) {
        // A damaged record must not stop the game; the next upgrade rewrites the key.
        log.Warning("Stored \"" + _key + "\" cannot be read (" + error +
                    "); starting those properties from level 0");
        _properties = initial;
    } else {
        _properties = data->properties;
        // The readers need every id; a lost one starts again from its level 0.
        std::string missing;
        for (const SimpleSystemProperty& record : initial) {
            const bool present =
                std::any_of(_properties.begin(), _properties.end(),
                            [&](const SimpleSystemProperty& p) { return p.id == record.id; });
            if (!present) {
                missing += (missing.empty() ? "\"" : ", \"") + record.id + "\"";
                _properties.push_back(record);
            }
        }
        if (!missing.empty()) {
            log.Warning("Stored \"" + _key + "\" has no " + missing +
                        "; starting those properties from level 0");
        }
        for (SimpleSystemProperty& record : _properties) {
            HoldToRange(engine, record);
        }
    }
    // Set last: if a table throws on the way, the set stays unloaded and the next read tries
    // again.
    _loaded = true;
}

// Corrects one loaded record in place, first its level, then its value. The value is held to the
// table's whole span and not to the record's own level: with a table from 1 to 10, a 7 at level 0
// stays.
void PropertySet::HoldToRange(Engine& engine, SimpleSystemProperty& record) const {
    // One past the index the next upgrade computes must still be an int.
    const std::int32_t index = std::clamp(record.index, 0, PrefKeys::MAX_PROPERTY_INDEX);
    if (index != record.index) {
        // Warnings count against the set's key, not the record, so after the first one further
        // corrections under this key are made silently.
        PrefManager::WarnOnce(engine, _key,
                              "has \"" + record.id + "\" at level " + std::to_string(record.index) +
                                  "; using level " + std::to_string(index));
        record.index = index;
    }
    const auto table = std::find_if(_tables.begin(), _tables.end(),
                                    [&](const PropertyAndUpgrade& t) { return t.id == record.id; });
    if (table == _tables.end() || table->valueAndLockDetailses.empty()) {
        return;  // not read by the game
    }
    // What the table spans from level 0 to level 99 is what the game is made for.
    float low = table->GetPropertyAt(0).value;
    // Both ends are searched for, because a table's values may fall with the level as well as
    // rise.
    float high = low;
    const auto n = static_cast<std::int32_t>(table->valueAndLockDetailses.size());
    // With a single authored level there is no step to extend, and asking for level 1 would throw;
    // the span is then that one value.
    for (std::int32_t level = 1; level < (n >= 2 ? PropertyAndUpgrade::TotalCount() : 1); ++level) {
        const float value = table->GetPropertyAt(level).value;
        low = std::min(low, value);
        high = std::max(high, value);
    }
    // NaN fails both comparisons and so reaches the correction below, where it becomes the low
    // end.
    if (record.value >= low && record.value <= high) {
        return;
    }
    const float used = std::isnan(record.value) ? low : std::clamp(record.value, low, high);
    PrefManager::WarnOnce(engine, _key,
                          "has \"" + record.id + "\" = " + FloatText(record.value) + ", outside " +
                              FloatText(low) + ".." + FloatText(high) + "; using " +
                              FloatText(used));
    record.value = used;
}

// Replaces the whole list and saves it at once, without the range checks Load makes. Marking the
// set loaded keeps a later read from replacing these records with a fresh load.
void PropertySet::SetProperties(Engine& engine, std::vector<SimpleSystemProperty> records) {
    _properties = std::move(records);
    _loaded = true;
    PrefManager::SetString(engine, _key, PropertiesData(_properties).ToJson());
}

const PropertyAndUpgrade& PropertySet::TableFor(const std::string& id) const {
    const auto table = std::find_if(_tables.begin(), _tables.end(),
                                    [&](const PropertyAndUpgrade& t) { return t.id == id; });
    if (table == _tables.end()) {
        throw std::invalid_argument("");
    }
    return *table;
}

// Gives the record one level above the current one and fills lockDetails with its terms. An id
// without a record or a table throws std::invalid_argument before lockDetails is touched.
SimpleSystemProperty PropertySet::GetUpgradeProperty(Engine& engine, const std::string& id,
                                                     LockDetails& lockDetails) {
    const auto& records = Properties(engine);
    const auto current = std::find_if(records.begin(), records.end(),
                                      [&](const SimpleSystemProperty& p) { return p.id == id; });
    if (current == records.end()) {
        throw std::invalid_argument(id);
    }
    const PropertyAndUpgrade& table = TableFor(id);
    const int last = PropertyAndUpgrade::TotalCount() - 1;
    const int level = current->index;
    // last is 99, so a record at level 98 is offered level 99 from the table, and one at level 99
    // takes the path below.
    if (level < last) {
        lockDetails = table.GetLockDetails(level + 1);
        return table.GetPropertyAt(level + 1);
    }
    // Past the table the value stays and a coin price grows linearly with the level.
    lockDetails = table.GetLockDetails(last);
    if (lockDetails.useCoins) {
        // The factor is 2 at level 99 and 3 at level 100: if level 99 costs 500 coins, level 100
        // costs 1000 and level 101 costs 1500. The product is formed in 64 bits and capped at the
        // largest int, so a high level cannot wrap to a negative price.
        const std::int64_t factor =
            static_cast<std::int64_t>(level) - PropertyAndUpgrade::TotalCount() + 3;
        const std::int64_t price = static_cast<std::int64_t>(lockDetails.unlockCoins) * factor;
        lockDetails.unlockCoins = static_cast<int>(
            std::min<std::int64_t>(price, std::numeric_limits<std::int32_t>::max()));
    }
    SimpleSystemProperty offer = table.GetPropertyAt(last);
    // The table record says level 99; without its own number the installed record would never move
    // past that level.
    offer.index = level + 1;
    return offer;
}

SimpleSystemProperty PropertySet::GetUpgradeProperty(Engine& engine, const std::string& id) {
    LockDetails ignored;
    return GetUpgradeProperty(engine, id, ignored);
}

LockDetails PropertySet::GetLockDetailsForUpgrade(Engine& engine, const std::string& id) {
    LockDetails lockDetails;
    GetUpgradeProperty(engine, id, lockDetails);
    return lockDetails;
}

// Edits a copy and hands it to SetProperties, which saves it. Every record with this id is
// replaced; an unknown id changes no record, yet the list is still written.
void PropertySet::Install(Engine& engine, const SimpleSystemProperty& property) {
    std::vector<SimpleSystemProperty> records = Properties(engine);
    for (SimpleSystemProperty& record : records) {
        if (record.id == property.id) {
            record = property;
        }
    }
    SetProperties(engine, std::move(records));
}

// The first record with the id wins. An unknown id throws, since no number could stand for a
// missing property without being taken for a real value.
float PropertySet::ValueOf(Engine& engine, std::string_view id) {
    for (const SimpleSystemProperty& record : Properties(engine)) {
        if (record.id == id) {
            return record.value;
        }
    }
    throw std::invalid_argument(std::string(id));
}

}  // namespace slicefall
