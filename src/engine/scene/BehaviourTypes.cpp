#include "engine/scene/BehaviourTypes.h"

#include <atomic>

namespace slicefall {

std::uint32_t BehaviourTypes::NextId() {
    // Games run on many threads at once in the balance lab.
    static std::atomic<std::uint32_t> next{0};
    return next.fetch_add(1, std::memory_order_relaxed);
}

}  // namespace slicefall
