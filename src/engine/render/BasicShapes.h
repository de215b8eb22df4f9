#pragma once

#include "engine/render/ShapeName.h"

namespace slicefall {

class ShapeRegistry;

// The plain shapes every shape registry starts with, for the engine and any game.
class BasicShapes {
  public:
    static constexpr ShapeName BOX{"Box"};
    // An ellipse filling its size.
    static constexpr ShapeName CIRCLE{"Circle"};
    // Its pivot is the middle of its flat edge, so two of them turned half a circle apart make a
    // whole disc; it is as tall as its radius.
    static constexpr ShapeName HALF_DISC{"HalfDisc"};
    // A rectangle with round ends.
    static constexpr ShapeName BAR{"Bar"};
    static constexpr ShapeName ROUNDED_RECT{"RoundedRect"};

    static void Register(ShapeRegistry& registry);
};

}  // namespace slicefall
