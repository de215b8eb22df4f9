#pragma once

#include <cstdint>

#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"

namespace slicefall {

class Engine;
class Transform;

// Remembers what a transform's world placement was worked out from (its local position, turn
// and scale, its parent and the parent's placement number) and numbers each placement, so that
// corners worked out in one placement serve until any of those differs. Numbers are per engine
// and never reused, so a child compares its parent's number alone, wherever the change came from.
class PlacementMemo {
  public:
    // The parent's placement is not remembered (a plain transform): every placement is new.
    static constexpr std::uint64_t UNKNOWN = 0;
    // No parent: the world is the transform's own.
    static constexpr std::uint64_t ROOT = 1;

    // The placement number of `transform` under a parent placed as `parentPlacement`.
    std::uint64_t Track(const Transform& transform, std::uint64_t parentPlacement, Engine& engine);

  private:
    const Transform* _parent = nullptr;
    std::uint64_t _parentPlacement = UNKNOWN;
    Vector3 _position;
    Quaternion _rotation;
    Vector3 _scale;
    std::uint64_t _placement = UNKNOWN;
};

}  // namespace slicefall
