#pragma once

#include <cstdint>
#include <functional>

#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"
#include "engine/scene/Behaviour.h"

namespace slicefall {

// Shows the money a cut earned as a floating effect at the fruit's place on the screen.
class PartMoneyEarner : public Behaviour {
  public:
    // Where the effect goes: set by the screens once they exist; silent until then.
    using EffectPlayer = std::function<void(std::int32_t money, Vector3 screenPoint)>;
    static EffectPlayer& Player(Engine& engine);

    void EarnMoney(std::int32_t money, Vector2 position);
};

}  // namespace slicefall
