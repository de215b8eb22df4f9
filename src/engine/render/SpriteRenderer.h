#pragma once

#include "engine/math/Color.h"
#include "engine/math/Vector2.h"
#include "engine/render/Drawable.h"
#include "engine/scene/Behaviour.h"

namespace slicefall {

// A picture drawn at its object's transform. Pictures are procedural shapes, so the game
// needs no art files; higher sorting orders draw on top.
class SpriteRenderer : public Behaviour, public Drawable {
  public:
    // A half disc's pivot is the middle of its flat edge, so two of them turned half a circle
    // apart make a whole disc; the other shapes are centred on the pivot.
    enum class Shape { Box, Circle, HalfDisc, Blade, Bar, Coin, Hand, RoundedRect };

    Shape GetShape() const { return _shape; }
    void SetShape(Shape shape) { _shape = shape; }
    Color GetColor() const { return _color; }
    void SetColor(Color color) { _color = color; }
    // Size in world units before the transform's scale. A half disc is as tall as its radius.
    Vector2 Size() const { return _size; }
    void SetSize(Vector2 size) { _size = size; }
    int SortingOrder() const { return _sortingOrder; }
    void SetSortingOrder(int order) { _sortingOrder = order; }

    void AppendDrawItems(DrawList& list) const override;

  private:
    Shape _shape = Shape::Box;
    Color _color;
    Vector2 _size{1.0f, 1.0f};
    int _sortingOrder = 0;
};

}  // namespace slicefall
