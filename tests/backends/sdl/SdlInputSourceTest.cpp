/*
 * Feeds hand-built SDL events to an SdlInputSource and checks what the engine's Input then
 * reports. Two tests call Handle directly; the last pushes events on SDL's queue and lets
 * engine.Step collect them. Source and test share a Link, which supplies the screen, receives the
 * quit request and, once no longer open, ends the polling.
 */
#include <SDL.h>
#include <gtest/gtest.h>

#include "backends/sdl/SdlInputSource.h"
#include "engine/scene/Engine.h"
#include "engine/scene/Screen.h"
#include "support/Frame.h"

namespace slicefall {
namespace {

using testing::kFrame;

// SDL_Event is a union, so only the member matching the type is filled. Any type but motion is
// built as a left-button event.
SDL_Event Mouse(Uint32 type, int x, int y, Uint32 which = 0) {
    SDL_Event event{};
    event.type = type;
    if (type == SDL_MOUSEMOTION) {
        event.motion.x = x;
        event.motion.y = y;
        event.motion.which = which;
    } else {
        event.button.x = x;
        event.button.y = y;
        event.button.which = which;
        event.button.button = SDL_BUTTON_LEFT;
    }
    return event;
}

// Finger x and y are fractions of the window from its top left, not pixels as for the mouse.
SDL_Event Finger(Uint32 type, SDL_FingerID finger, float x, float y) {
    SDL_Event event{};
    event.type = type;
    event.tfinger.touchId = 1;
    event.tfinger.fingerId = finger;
    event.tfinger.x = x;
    event.tfinger.y = y;
    return event;
}

// A 200 x 400 screen with no window behind it: window points are pixels.
class SdlInputSourceTest : public ::testing::Test {
  protected:
    SdlInputSourceTest() {
        Screen::Of(engine) = {200, 400};
        link->screen = &Screen::Of(engine);
    }

    // Order matters: source is built from link, and input refers into engine, so both come after
    // what they use.
    Engine engine;
    std::shared_ptr<SdlInputSource::Link> link = std::make_shared<SdlInputSource::Link>();
    SdlInputSource source{link};
    Input& input = engine.GetInput();
};

TEST_F(SdlInputSourceTest, MousePointsCountFromTheBottomLeft) {
    source.Handle(Mouse(SDL_MOUSEBUTTONDOWN, 10, 20), input);
    EXPECT_TRUE(input.PointerDown());
    EXPECT_TRUE(input.PointerHeld());
    // The pointer sits at the pixel's centre with y flipped: 10 + 0.5, and 400 - 20 - 0.5 = 379.5.
    EXPECT_EQ(input.PointerPosition(), (Vector2{10.5f, 379.5f}));
    EXPECT_EQ(input.FirstTouchFingerId(), 0);
    source.Handle(Mouse(SDL_MOUSEMOTION, 50, 399), input);
    EXPECT_EQ(input.PointerPosition(), (Vector2{50.5f, 0.5f}));
    source.Handle(Mouse(SDL_MOUSEBUTTONUP, 60, 0), input);
    EXPECT_TRUE(input.PointerUp());
    EXPECT_FALSE(input.PointerHeld());
    EXPECT_EQ(input.PointerPosition(), (Vector2{60.5f, 399.5f}));
}

TEST_F(SdlInputSourceTest, TheFirstFingerIsThePointerAndTouchesCountOnce) {
    // SDL's mouse copy of a touch is ignored, so a tap is one press.
    source.Handle(Mouse(SDL_MOUSEBUTTONDOWN, 1, 1, SDL_TOUCH_MOUSEID), input);
    EXPECT_FALSE(input.PointerDown());

    source.Handle(Finger(SDL_FINGERDOWN, 7, 0.25f, 0.25f), input);
    EXPECT_TRUE(input.PointerDown());
    EXPECT_EQ(input.FirstTouchFingerId(), 7);
    // Fractions get no half-pixel shift: 0.25 * 200 = 50, and 400 - 0.25 * 400 = 300.
    EXPECT_EQ(input.PointerPosition(), (Vector2{50, 300}));
    // A second finger neither moves nor lifts the pointer.
    source.Handle(Finger(SDL_FINGERDOWN, 8, 0.9f, 0.9f), input);
    source.Handle(Finger(SDL_FINGERMOTION, 8, 0.8f, 0.8f), input);
    source.Handle(Finger(SDL_FINGERUP, 8, 0.8f, 0.8f), input);
    EXPECT_EQ(input.FirstTouchFingerId(), 7);
    EXPECT_EQ(input.PointerPosition(), (Vector2{50, 300}));
    EXPECT_TRUE(input.PointerHeld());

    source.Handle(Finger(SDL_FINGERMOTION, 7, 0.5f, 0.5f), input);
    EXPECT_EQ(input.PointerPosition(), (Vector2{100, 200}));
    source.Handle(Finger(SDL_FINGERUP, 7, 1.0f, 0.0f), input);
    EXPECT_FALSE(input.PointerHeld());
    // The lift carries its own position, here the top right corner.
    EXPECT_EQ(input.PointerPosition(), (Vector2{200, 400}));
}

TEST_F(SdlInputSourceTest, PolledEventsReachTheFrameUntilTheWindowCloses) {
    ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_EVENTS), 0) << SDL_GetError();
    auto polled = std::make_unique<SdlInputSource>(link);
    // Input owns the source from here on, so the test follows it through the link.
    input.AddSource(std::move(polled));
    SDL_Event press = Mouse(SDL_MOUSEBUTTONDOWN, 100, 100);
    SDL_PushEvent(&press);
    SDL_Event quit{};
    quit.type = SDL_QUIT;
    SDL_PushEvent(&quit);
    // One step takes both events, so a press queued before the quit still counts.
    engine.Step(kFrame);
    EXPECT_TRUE(input.PointerDown());
    EXPECT_TRUE(link->quitRequested);

    link->open = false;
    SDL_Event release = Mouse(SDL_MOUSEBUTTONUP, 100, 100);
    SDL_PushEvent(&release);
    engine.Step(kFrame);
    EXPECT_FALSE(input.PointerUp());
    // Empties the queue so that the unread release cannot reach a later test in this process.
    SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
    SDL_QuitSubSystem(SDL_INIT_EVENTS);
}

}  // namespace
}  // namespace slicefall
