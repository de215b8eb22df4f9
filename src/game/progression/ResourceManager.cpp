/*
 * Reads and writes the balance through the preference store and raises an event on a change. The
 * store is written first, so handlers that call Money() no longer see the old amount.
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

std::int32_t ResourceManager::Money() {
    return PrefManager::GetIntIn(MONEY_KEY, DEFAULT_MONEY, 0,
                                 std::numeric_limits<std::int32_t>::max());
}

void ResourceManager::SetMoney(std::int32_t value) {
    // An absent key reads as DEFAULT_MONEY, so setting 1000 on a fresh save writes nothing and
    // raises no event.
    if (Money() == value) {
        return;
    }
    PrefManager::SetInt(MONEY_KEY, value);
    MoneyChanged().Raise(value);
}

void ResourceManager::AddMoney(std::int32_t amount) {
    SetMoney(SaturatingMoney::Add(Money(), amount));
}

Event<std::int32_t>& ResourceManager::MoneyChanged() {
    return Engine::Current().Shared<MoneyEvents>().moneyChanged;
}

}  // namespace slicefall
