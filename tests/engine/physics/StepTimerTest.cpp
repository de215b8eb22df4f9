#include <box2d/b2_timer.h>
#include <gtest/gtest.h>

#include <chrono>

namespace slicefall::testing {
namespace {

// Box2D's step timers are ours and never read the clock: a timer reads nothing however long
// it runs (the library's own would read the milliseconds gone by).
TEST(StepTimer, ReadsNoClock) {
    b2Timer timer;
    const auto start = std::chrono::steady_clock::now();
    while (std::chrono::steady_clock::now() - start < std::chrono::milliseconds(5)) {
    }
    EXPECT_EQ(timer.GetMilliseconds(), 0.0f);
    timer.Reset();
    EXPECT_EQ(timer.GetMilliseconds(), 0.0f);
}

}  // namespace
}  // namespace slicefall::testing
