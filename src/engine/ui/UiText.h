#pragma once

#include <string>

#include "engine/render/DrawList.h"
#include "engine/ui/UiGraphic.h"

namespace slicefall {

// A line or block of text in the UI rectangle; the backend lays the glyphs out in it. Unlike
// an image it lets the pointer through unless told otherwise, so a label never hides what is
// under it.
class UiText : public UiGraphic {
  public:
    using Align = DrawItem::Align;

    UiText() : UiGraphic(false) {}

    const std::string& Text() const { return _text; }
    void SetText(std::string text) { _text = std::move(text); }
    // Line height in canvas units.
    float FontSize() const { return _fontSize; }
    void SetFontSize(float size) { _fontSize = size; }
    Align Alignment() const { return _alignment; }
    void SetAlignment(Align alignment) { _alignment = alignment; }
    // Wraps at the rectangle's width; otherwise one line per line break.
    bool Wrap() const { return _wrap; }
    void SetWrap(bool wrap) { _wrap = wrap; }

  protected:
    void AppendDrawItem(DrawList& list, const std::array<Vector3, 4>& corners, float groupAlpha,
                        int sortingOrder) const override;

  private:
    std::string _text;
    float _fontSize = 40.0f;
    Align _alignment = Align::Center;
    bool _wrap = false;
};

}  // namespace slicefall
