/*
 * Checks that press and release edges show for a single frame, and that both show when they arrive
 * in the same frame. A scripted source feeds the engine's input while the test steps the engine
 * and records the state after each frame.
 */
#include <gtest/gtest.h>

#include "engine/scene/Engine.h"
#include "support/Frame.h"

namespace slicefall {
namespace {

using testing::kFrame;

// Replays fixed events at given times.
struct Replay : Input::Source {
    struct Event {
        double time;
        bool down;
        Vector2 position;
    };
    std::vector<Event> events;
    // Index of the first event not yet delivered. It only moves forward, so events must be sorted
    // by time.
    std::size_t next = 0;
    void Poll(Input& input, double realTime) override {
        // The small slack lets an event at 0.05 fire on the third frame even if summed frame times
        // fall just short. All due events go out in one poll, so a tap can fit in a frame.
        for (; next < events.size() && events[next].time <= realTime + 1e-9; ++next) {
            const Event& e = events[next];
            e.down ? input.Press(e.position) : input.Release(e.position);
        }
    }
};

TEST(InputTest, EdgesLastOneFrameAndAQuickTapShowsBoth) {
    Engine engine;
    auto replay = std::make_unique<Replay>();
    replay->events = {
        {0.05, true, {10, 20}}, {0.1, false, {12, 20}}, {0.2, true, {1, 1}}, {0.2, false, {2, 2}}};
    engine.GetInput().AddSource(std::move(replay));
    struct Seen {
        bool down, up, held;
    };
    std::vector<Seen> seen;
    for (int i = 0; i < 14; ++i) {
        engine.Step(kFrame);
        const Input& input = engine.GetInput();
        seen.push_back({input.PointerDown(), input.PointerUp(), input.PointerHeld()});
    }
    // Frame 3 (t = 0.05) presses, frame 6 (t = 0.1) releases, frame 12 (t = 0.2) does both.
    for (int i = 0; i < 14; ++i) {
        const int frame = i + 1;
        EXPECT_EQ(seen[i].down, frame == 3 || frame == 12) << frame;
        EXPECT_EQ(seen[i].up, frame == 6 || frame == 12) << frame;
        EXPECT_EQ(seen[i].held, frame >= 3 && frame < 6) << frame;
    }
    EXPECT_EQ(engine.GetInput().PointerPosition(), (Vector2{2, 2}));
}

}  // namespace
}  // namespace slicefall
