#include <gtest/gtest.h>

#include <chrono>
#include <vector>

#include "engine/core/FramePacer.h"

namespace slicefall {
namespace {

using namespace std::chrono_literals;

// A clock that moves only when told: by the work of a frame or by the pacer's sleep.
struct FakeTime {
    FramePacer::Clock::time_point now{};
    std::vector<FramePacer::Clock::duration> sleeps;
};

TEST(FramePacerTest, QuickFramesWaitOutTheRestAndSlowOnesAreNotHeldBack) {
    FakeTime time;
    FramePacer pacer(
        60.0, [&] { return time.now; },
        [&](FramePacer::Clock::time_point until) {
            time.sleeps.push_back(until - time.now);
            time.now = until;
        });
    struct Row {
        std::chrono::microseconds work;
        double delta;  // seconds the engine is told
        bool sleeps;
    };
    const Row rows[] = {
        {5ms, 1.0 / 60.0, true},       // quick: sleeps the rest of the frame
        {16667us, 1.0 / 60.0, false},  // presenting waited for the display already
        {40ms, 0.040, false},          // slow: the real time, no sleep
        {2ms, 1.0 / 60.0, true},       // and the next one is not rushed to catch up
    };
    for (const Row& row : rows) {
        const std::size_t sleepsBefore = time.sleeps.size();
        time.now += row.work;
        EXPECT_NEAR(pacer.Pace(), row.delta, 2e-6);
        EXPECT_EQ(time.sleeps.size() > sleepsBefore, row.sleeps);
    }
    EXPECT_THROW(FramePacer(0.0), std::invalid_argument);
}

}  // namespace
}  // namespace slicefall
