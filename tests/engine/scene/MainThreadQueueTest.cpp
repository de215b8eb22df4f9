/*
 * Posts work to the engine's main-thread queue and checks that it waits for a frame step, then
 * runs in posting order on the stepping thread. The first test posts from that thread, also during
 * a drain, and the second from a worker.
 */
#include <gtest/gtest.h>

#include <stdexcept>
#include <thread>
#include <vector>

#include "engine/scene/Engine.h"

namespace slicefall {
namespace {

TEST(MainThreadQueueTest, RunsPostedWorkInOrderAtTheNextFrameOnly) {
    Engine engine;
    std::vector<int> seen;
    MainThreadQueue& queue = engine.GetMainThreadQueue();
    queue.Post([&] { seen.push_back(1); });
    queue.Post([&] {
        seen.push_back(2);
        // Posted while draining: waits for the next frame.
        queue.Post([&] { seen.push_back(4); });
    });
    // Sits between 2 and 3 on purpose: the exception must not cost the work behind it.
    queue.Post([] { throw std::runtime_error("bad report"); });
    queue.Post([&] { seen.push_back(3); });
    EXPECT_TRUE(seen.empty());

    engine.Step(1 / 60.f);
    EXPECT_EQ(seen, (std::vector<int>{1, 2, 3}));
    EXPECT_EQ(queue.PendingCount(), 1u);
    engine.Step(1 / 60.f);
    EXPECT_EQ(seen, (std::vector<int>{1, 2, 3, 4}));
    EXPECT_EQ(queue.PendingCount(), 0u);
}

TEST(MainThreadQueueTest, WorkPostedFromAnotherThreadRunsOnTheFrameThread) {
    Engine engine;
    const std::thread::id mainThread = std::this_thread::get_id();
    std::vector<std::thread::id> ranOn;
    std::vector<int> order;
    // The two vectors need no lock, since only the posted work touches them, and that runs in Step
    // after the worker has been joined.
    std::thread worker([&queue = engine.GetMainThreadQueue(), &ranOn, &order] {
        for (int i = 0; i < 100; ++i) {
            queue.Post([&ranOn, &order, i] {
                ranOn.push_back(std::this_thread::get_id());
                order.push_back(i);
            });
        }
    });
    worker.join();
    EXPECT_TRUE(ranOn.empty());

    engine.Step(1 / 60.f);
    ASSERT_EQ(ranOn.size(), 100u);
    for (std::size_t i = 0; i < ranOn.size(); ++i) {
        EXPECT_EQ(ranOn[i], mainThread);
        EXPECT_EQ(order[i], static_cast<int>(i));
    }
}

}  // namespace
}  // namespace slicefall
