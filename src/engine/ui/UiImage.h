#pragma once

#include "engine/math/Vector2.h"
#include "engine/render/BasicShapes.h"
#include "engine/render/ShapeName.h"
#include "engine/ui/UiGraphic.h"

namespace slicefall {

// A filled procedural shape over the UI rectangle, or over a part of it. It catches the pointer
// unless told otherwise.
class UiImage : public UiGraphic {
  public:
    UiImage() : UiGraphic(true) {}

    ShapeName GetShape() const { return _shape; }
    void SetShape(ShapeName shape) { _shape = shape; }
    // The part of the rectangle drawn over, as shares of its width and height from its
    // bottom-left corner: an icon beside a label needs no object of its own. The pointer still
    // hits the whole rectangle.
    void SetArea(Vector2 min, Vector2 max) {
        _areaMin = min;
        _areaMax = max;
    }
    Vector2 AreaMin() const { return _areaMin; }
    Vector2 AreaMax() const { return _areaMax; }

  protected:
    void AppendDrawItem(DrawList& list, const std::array<Vector3, 4>& corners, float groupAlpha,
                        int sortingOrder) const override;

  private:
    std::array<Vector3, 4> InArea(const std::array<Vector3, 4>& corners) const;

    ShapeName _shape = BasicShapes::BOX;
    Vector2 _areaMin{0.0f, 0.0f};
    Vector2 _areaMax{1.0f, 1.0f};
};

}  // namespace slicefall
