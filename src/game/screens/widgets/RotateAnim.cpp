#include "game/screens/widgets/RotateAnim.h"

#include "engine/scene/Engine.h"

namespace slicefall {

void RotateAnim::OnFrame() {
    const float degrees = _speed * GetEngine().GetTime().DeltaTime();
    // Applied before the current rotation: a turn about the world's forward axis.
    GetTransform().SetRotation(Quaternion::AngleAxis(degrees, {0.0f, 0.0f, 1.0f}) *
                               GetTransform().Rotation());
}

}  // namespace slicefall
