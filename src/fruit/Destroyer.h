#pragma once

#include "platform/Behaviour.h"

namespace slicefall {

class Collider2D;

// A kill zone: whatever enters its trigger is removed, whole body and all.
class Destroyer : public Behaviour {
  protected:
    void OnTriggerEnter(Collider2D& other) override;
};

}  // namespace slicefall
