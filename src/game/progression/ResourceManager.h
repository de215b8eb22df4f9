#pragma once

#include <cstdint>

#include "engine/core/Event.h"
#include "game/progression/PrefKeys.h"
#include "game/progression/Singleton.h"

namespace slicefall {

class Engine;

// Holder of the player's money. Money lives only in the preference store: every read goes to
// the store and every change is announced through MoneyChanged.
class ResourceManager : public Singleton<ResourceManager> {
  public:
    static constexpr const char* MONEY_KEY = PrefKeys::MONEY.name;
    static constexpr std::int32_t DEFAULT_MONEY = 1000;

    static std::int32_t Money(Engine& engine);
    // Stores any value, negative ones too; writing the current amount again changes nothing.
    static void SetMoney(Engine& engine, std::int32_t value);
    // Every gain goes through here: the sum stops at the largest amount instead of wrapping.
    static void AddMoney(Engine& engine, std::int32_t amount);
    static Event<std::int32_t>& MoneyChanged(Engine& engine);
};

}  // namespace slicefall
