#pragma once

#include "engine/scene/Behaviour.h"

namespace slicefall {

// Turns its object about the screen axis at a constant speed.
class RotateAnim : public Behaviour {
  public:
    // Degrees per second.
    void SetSpeed(float speed) { _speed = speed; }

  protected:
    void OnFrame() override;

  private:
    float _speed = 30.0f;
};

}  // namespace slicefall
