#pragma once

#include "engine/math/Vector2.h"
#include "engine/render/Drawable.h"
#include "engine/scene/Behaviour.h"

namespace slicefall {

class Camera;

// The backdrop behind the playfield, on the camera's object: it fills what the camera sees, so
// it stays put on the screen while the playfield scrolls.
class PlayfieldBackdrop : public Behaviour, public Drawable {
  public:
    // Below every world picture.
    static constexpr int SORTING_ORDER = -1000000;
    // Width over height of the picture, drawn for a 9:16 phone.
    static constexpr float ART_ASPECT = 9.0f / 16.0f;

    void AppendDrawItems(DrawList& list) const override;
};

}  // namespace slicefall
