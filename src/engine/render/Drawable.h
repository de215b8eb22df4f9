#pragma once

namespace slicefall {

struct DrawList;

// A behaviour that puts items into the frame's draw list. The renderer asks every active,
// enabled one, in scene order.
class Drawable {
  public:
    virtual ~Drawable() = default;
    virtual void AppendDrawItems(DrawList& list) const = 0;
};

}  // namespace slicefall
