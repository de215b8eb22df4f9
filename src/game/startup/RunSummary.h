#pragma once

#include <cstdint>
#include <string>

namespace slicefall {

class Engine;

// One JSON object describing where a run ended: money, level, cutters and what became of the
// fruit. It holds only game state, so the same seed, save and flags give the same text.
class RunSummary {
  public:
    static std::string Write(Engine& engine, std::int64_t frames);
};

}  // namespace slicefall
