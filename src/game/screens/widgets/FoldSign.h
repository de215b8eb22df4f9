#pragma once

#include "engine/ui/UiText.h"

namespace slicefall {

// The fold's "+" or "-": kept as its text, drawn as the picture of that sign, a square in the
// middle of its rectangle.
class FoldSign : public UiText {
  protected:
    void AppendDrawItem(DrawList& list, const std::array<Vector3, 4>& corners, float groupAlpha,
                        int sortingOrder) const override;
};

}  // namespace slicefall
