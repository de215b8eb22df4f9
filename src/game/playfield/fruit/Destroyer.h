#pragma once

#include "engine/scene/Behaviour.h"

namespace slicefall {

class Collider;

// A kill zone: whatever enters its trigger is removed, whole body and all.
class Destroyer : public Behaviour {
  protected:
    void OnTriggerEntered(Collider& other) override;
};

}  // namespace slicefall
