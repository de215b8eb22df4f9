#pragma once

#include "engine/render/SpriteRenderer.h"
#include "engine/ui/UiGraphic.h"

namespace slicefall {

// A filled procedural shape over the whole UI rectangle. It catches the pointer unless told
// otherwise.
class UiImage : public UiGraphic {
  public:
    UiImage() : UiGraphic(true) {}

    SpriteRenderer::Shape GetShape() const { return _shape; }
    void SetShape(SpriteRenderer::Shape shape) { _shape = shape; }

  protected:
    void AppendDrawItem(DrawList& list, const std::array<Vector3, 4>& corners, float groupAlpha,
                        int sortingOrder) const override;

  private:
    SpriteRenderer::Shape _shape = SpriteRenderer::Shape::Box;
};

}  // namespace slicefall
