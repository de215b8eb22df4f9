/*
 * Wraps a callable as a tutorial, and can build one that plays a list of other tutorials in order.
 */
#include "game/tutorials/core/SimpleTutorial.h"

#include <stdexcept>

#include "game/util/SimpleCoroutine.h"

namespace slicefall {

void SimpleTutorial::Execute() {
    if (!_action) {
        throw std::logic_error("");
    }
    // The callback holds a plain pointer, so this tutorial must still exist when the body calls
    // it.
    _action([this] { Complete(); });
}

std::shared_ptr<SimpleTutorial> SimpleTutorial::Create(
    Engine& engine, std::vector<std::shared_ptr<Tutorial>> tutorials, float timeDifference) {
    return std::make_shared<SimpleTutorial>(
        [&engine, tutorials = std::move(tutorials), timeDifference](Action completed) {
            SimpleCoroutine& runner = SimpleCoroutine::Create(engine, nullptr, true);
            std::vector<Routine> routines;
            routines.reserve(tutorials.size());
            for (const std::shared_ptr<Tutorial>& tutorial : tutorials) {
                // The routine does not own its tutorial. The captured vector does, so the created
                // tutorial must live until the sequence ends.
                routines.push_back(tutorial->AsExecuteEnumerator());
            }
            runner.Routine(SimpleCoroutine::MergeSequence(std::move(routines), std::move(completed),
                                                          timeDifference),
                           nullptr);
        });
}

}  // namespace slicefall
