/*
 * Keeps the player's money in the preference store, with no copy in memory. SetMoney writes the
 * store before it raises the event, so handlers run after the write. AddMoney ends in SetMoney, so
 * a sum already stopped at the limit raises no event.
 */
#include "game/progression/ResourceManager.h"

#include <limits>

#include "game/progression/PrefManager.h"
#include "game/progression/SaturatingMoney.h"

namespace slicefall {

namespace {
struct MoneyEvents {
    Event<std::int32_t> moneyChanged;
};
}  // namespace

std::int32_t ResourceManager::Money(Engine& engine) {
    return PrefManager::GetIntIn(engine, MONEY_KEY, DEFAULT_MONEY, 0,
                                 std::numeric_limits<std::int32_t>::max());
}

void ResourceManager::SetMoney(Engine& engine, std::int32_t value) {
    if (Money(engine) == value) {
        return;
    }
    PrefManager::SetInt(engine, MONEY_KEY, value);
    MoneyChanged(engine).Raise(value);
}

void ResourceManager::AddMoney(Engine& engine, std::int32_t amount) {
    SetMoney(engine, SaturatingMoney::Add(Money(engine), amount));
}

Event<std::int32_t>& ResourceManager::MoneyChanged(Engine& engine) {
    return engine.Shared<MoneyEvents>().moneyChanged;
}

}  // namespace slicefall
