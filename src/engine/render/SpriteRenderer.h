#pragma once

#include "engine/math/Color.h"
#include "engine/math/Vector2.h"
#include "engine/render/BasicShapes.h"
#include "engine/render/Drawable.h"
#include "engine/render/ShapeName.h"
#include "engine/scene/Behaviour.h"

namespace slicefall {

// A picture drawn at its object's transform. Pictures are procedural shapes named in the
// engine's shape registry, so the game needs no art files; higher sorting orders draw on top.
class SpriteRenderer : public Behaviour, public Drawable {
  public:
    ShapeName GetShape() const { return _shape; }
    void SetShape(ShapeName shape) { _shape = shape; }
    Color GetColor() const { return _color; }
    void SetColor(Color color) { _color = color; }
    // Size in world units before the transform's scale.
    Vector2 Size() const { return _size; }
    void SetSize(Vector2 size) { _size = size; }
    // Where the picture sits from its object, in the object's space: a second picture beside
    // the first needs no object of its own.
    Vector2 Offset() const { return _offset; }
    void SetOffset(Vector2 offset) { _offset = offset; }
    int SortingOrder() const { return _sortingOrder; }
    void SetSortingOrder(int order) { _sortingOrder = order; }

    void AppendDrawItems(DrawList& list) const override;

  private:
    ShapeName _shape = BasicShapes::BOX;
    Color _color;
    Vector2 _size{1.0f, 1.0f};
    Vector2 _offset;
    int _sortingOrder = 0;
};

}  // namespace slicefall
