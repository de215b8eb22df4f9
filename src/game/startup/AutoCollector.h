#pragma once

#include "engine/scene/Behaviour.h"

namespace slicefall {

// Collects every full cutter on the frame it fills. Headless runs and tests use it while no
// player (or player bot) is there to press the collect buttons.
class AutoCollector : public Behaviour {
  protected:
    void OnAfterFrame() override;
};

}  // namespace slicefall
