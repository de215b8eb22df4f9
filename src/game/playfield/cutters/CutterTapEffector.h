#pragma once

#include "engine/scene/Behaviour.h"

namespace slicefall {

// A short scale pulse of its object on every tap; a new tap restarts it from where it is.
class CutterTapEffector : public Behaviour {
  public:
    void Tap();
    Routine TapEffect();
    Routine ScaleAnim(float targetScale, float speed);
};

}  // namespace slicefall
