#pragma once

namespace slicefall {

// What receives the global spawn rate: the fruit spawn manager. Kept as an interface so the
// economy does not depend on the fruit code.
class SpawnRateTarget {
  public:
    virtual ~SpawnRateTarget() = default;
    virtual void SetTargetSpawnRate(float rate) = 0;
};

}  // namespace slicefall
