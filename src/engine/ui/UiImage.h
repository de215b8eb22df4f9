#pragma once

#include "engine/render/BasicShapes.h"
#include "engine/render/ShapeName.h"
#include "engine/ui/UiGraphic.h"

namespace slicefall {

// A filled procedural shape over the whole UI rectangle. It catches the pointer unless told
// otherwise.
class UiImage : public UiGraphic {
  public:
    UiImage() : UiGraphic(true) {}

    ShapeName GetShape() const { return _shape; }
    void SetShape(ShapeName shape) { _shape = shape; }

  protected:
    void AppendDrawItem(DrawList& list, const std::array<Vector3, 4>& corners, float groupAlpha,
                        int sortingOrder) const override;

  private:
    ShapeName _shape = BasicShapes::BOX;
};

}  // namespace slicefall
