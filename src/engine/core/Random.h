#pragma once

#include <cstdint>

namespace slicefall {

// The one uniform random source of an engine (PCG32). Same seed, same sequence, on every
// compiler and standard library, which keeps seeded headless runs repeatable.
class Random {
  public:
    explicit Random(std::uint64_t seed = 0) { Seed(seed); }

    void Seed(std::uint64_t seed);

    // Uniform in [min, max], both bounds included; the bounds may come in either order.
    float Range(float min, float max);
    // Uniform in [min, max): the upper bound is excluded; max <= min gives min.
    std::int32_t Range(std::int32_t min, std::int32_t max);
    // Uniform in [0, 1], both included.
    float Value01();
    std::uint32_t NextUInt();

  private:
    std::uint64_t _state = 0;
    std::uint64_t _increment = 0;
};

}  // namespace slicefall
