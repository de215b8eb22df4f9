#pragma once

#include <string>

#include "engine/math/Color.h"
#include "engine/render/Drawable.h"
#include "engine/scene/Behaviour.h"

namespace slicefall {

// Text drawn in the world at its object's transform (not on the screen canvas), centred on it.
class TextMesh : public Behaviour, public Drawable {
  public:
    const std::string& Text() const { return _text; }
    void SetText(std::string text) { _text = std::move(text); }
    Color GetColor() const { return _color; }
    void SetColor(Color color) { _color = color; }
    // Height of a line in world units.
    float CharacterSize() const { return _characterSize; }
    void SetCharacterSize(float size) { _characterSize = size; }
    int SortingOrder() const { return _sortingOrder; }
    void SetSortingOrder(int order) { _sortingOrder = order; }

    void AppendDrawItems(DrawList& list) const override;

  private:
    std::string _text;
    Color _color;
    float _characterSize = 0.5f;
    int _sortingOrder = 0;
};

}  // namespace slicefall
