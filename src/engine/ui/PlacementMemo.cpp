/*
 * Gives a transform a new number when something its world placement depends on has changed since
 * the last call, and the old number otherwise. A parent has to be tracked before its children: its
 * new number differs from the one they remember, which renews theirs in turn.
 */
#include "engine/ui/PlacementMemo.h"

#include <cstring>

#include "engine/scene/Engine.h"
#include "engine/scene/Transform.h"

namespace slicefall {

namespace {

struct PlacementNumbers {
    // Starts at 2, since 0 and 1 are taken by UNKNOWN and ROOT.
    std::uint64_t next = PlacementMemo::ROOT + 1;
};

// Bit for bit: a sign of zero or a NaN can change what the corners come out as.
template <class T>
bool SameBits(const T& a, const T& b) {
    return std::memcmp(&a, &b, sizeof(T)) == 0;
}

// A byte comparison would read padding too, so both types must consist of their floats alone.
static_assert(sizeof(Vector3) == 3 * sizeof(float));
static_assert(sizeof(Quaternion) == 4 * sizeof(float));

}  // namespace

std::uint64_t PlacementMemo::Track(const Transform& transform, std::uint64_t parentPlacement,
                                   Engine& engine) {
    const Vector3 position = transform.LocalPosition();
    const Quaternion rotation = transform.LocalRotation();
    const Vector3 scale = transform.LocalScale();
    const bool changed = parentPlacement == UNKNOWN || _placement == UNKNOWN ||
                         _parent != transform.Parent() || _parentPlacement != parentPlacement ||
                         !SameBits(_position, position) || !SameBits(_rotation, rotation) ||
                         !SameBits(_scale, scale);
    if (changed) {
        _parent = transform.Parent();
        _parentPlacement = parentPlacement;
        _position = position;
        _rotation = rotation;
        _scale = scale;
        _placement = engine.Shared<PlacementNumbers>().next++;
    }
    return _placement;
}

}  // namespace slicefall
