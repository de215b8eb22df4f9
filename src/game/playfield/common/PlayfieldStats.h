#pragma once

#include <cstdint>
#include <map>

namespace slicefall {

class Engine;

// What happened to the fruit of this game so far: for run summaries and balance checks.
struct PlayfieldStats {
    std::int64_t launched = 0;
    std::int64_t lost = 0;  // taken by a kill zone uncut
    std::map<std::int32_t, std::int64_t> cutByCutter;

    std::int64_t Cut() const {
        std::int64_t total = 0;
        for (const auto& [index, count] : cutByCutter) {
            total += count;
        }
        return total;
    }

    // Kept by the engine, so each game (and each test) counts from zero.
    static PlayfieldStats& Of(Engine& engine);
};

}  // namespace slicefall
