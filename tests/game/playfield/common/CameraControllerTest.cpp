#include <gtest/gtest.h>

#include <deque>
#include <functional>

#include "engine/render/Camera.h"
#include "engine/scene/Engine.h"
#include "engine/scene/Screen.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiImage.h"
#include "game/playfield/common/AutoCameraSizer.h"
#include "game/playfield/common/CameraController.h"
#include "support/Frame.h"

namespace slicefall {
namespace {

using testing::kFrame;

// Pointer actions handed to the engine at the start of the next frame.
struct Finger : Input::Source {
    std::deque<std::function<void(Input&)>> next;
    void Poll(Input& input, double) override {
        if (!next.empty()) {
            next.front()(input);
            next.pop_front();
        }
    }
};

class CameraControllerTest : public ::testing::Test {
  protected:
    // A 1080 x 1920 screen, a camera 20 units tall at y = 10, a playfield from -5 to 40.
    CameraControllerTest() {
        Screen::Of(engine) = {1080, 1920};
        auto source = std::make_unique<Finger>();
        finger = source.get();
        engine.GetInput().AddSource(std::move(source));
        engine.CreateObject("EventSystem").AddBehaviour<EventSystem>();
    }

    CameraController& MakeCamera(Vector2 playfield) {
        const Template source{
            "Main Camera", [playfield](SceneObject& root) {
                root.SetTag(Camera::MAIN_CAMERA_TAG);
                root.AddBehaviour<Camera>();
                auto& sizer = root.AddBehaviour<AutoCameraSizer>();
                sizer.SetMode(AutoCameraSizer::Mode::VerticalFit);
                sizer.SetSize(20.0f);
                root.AddBehaviour<CameraController>().SetMinAndMaxWorldY(playfield);
            }};
        return engine.Instantiate<CameraController>(source, nullptr, {0, 10, -10});
    }

    float CameraY(CameraController& controller) { return controller.GetTransform().Position().y; }
    void Step(std::function<void(Input&)> action = nullptr) {
        if (action) {
            finger->next.push_back(std::move(action));
        } else {
            finger->next.push_back([](Input&) {});
        }
        engine.Step(kFrame);
    }

    Engine engine;
    Finger* finger = nullptr;
};

TEST_F(CameraControllerTest, LimitsComeFromThePlayfieldAndTheGameStartsAtTheBottom) {
    CameraController& controller = MakeCamera({-5, 40});
    EXPECT_FLOAT_EQ(controller.GetCamera()->OrthographicSize(), 10.0f);
    Step();
    // The view spans 0..20: 5 units of room below, 20 above.
    EXPECT_FLOAT_EQ(controller.MinAndMaxY().x, 5.0f);
    EXPECT_FLOAT_EQ(controller.MinAndMaxY().y, 30.0f);
    EXPECT_FLOAT_EQ(CameraY(controller), 5.0f);

    // A second Init changes nothing, even after the screen changed.
    Screen::Of(engine) = {1080, 1080};
    controller.GetBehaviour<AutoCameraSizer>()->Init();
    EXPECT_FLOAT_EQ(controller.GetCamera()->OrthographicSize(), 10.0f);
}

// The width fits; a screen too wide to show the least height at that width shows that height
// instead, and more than the width beside it.
TEST_F(CameraControllerTest, HorizontalFitKeepsTheWidthAndAtLeastTheLeastHeight) {
    struct Row {
        Screen screen;
        float minHeight;
        float visibleHeight;
    };
    const Row rows[] = {
        {{1080, 1920}, 17.0f, 1920.0f / 1080.0f * 10.0f},  // a phone: the width decides
        {{1080, 2400}, 17.0f, 2400.0f / 1080.0f * 10.0f},  // a taller one too
        {{1280, 720}, 17.0f, 17.0f},                       // landscape: the height
        {{768, 1024}, 17.0f, 17.0f},                       // a tablet, wider than a phone
        {{1280, 720}, 0.0f, 720.0f / 1280.0f * 10.0f},     // no least height: a strip
    };
    for (const Row& row : rows) {
        Screen::Of(engine) = row.screen;
        const float minHeight = row.minHeight;
        const Template source{"Sized Camera", [minHeight](SceneObject& root) {
                                  root.AddBehaviour<Camera>();
                                  auto& sizer = root.AddBehaviour<AutoCameraSizer>();
                                  sizer.SetMode(AutoCameraSizer::Mode::HorizontalFit);
                                  sizer.SetSize(10.0f);
                                  sizer.SetMinHeight(minHeight);
                              }};
        const Camera& camera = engine.Instantiate<Camera>(source, nullptr, {0, 0, -10});
        EXPECT_FLOAT_EQ(2.0f * camera.OrthographicSize(), row.visibleHeight)
            << row.screen.width << "x" << row.screen.height << ", least " << row.minHeight;
        const float shownWidth = 2.0f * camera.OrthographicSize() * camera.Aspect();
        EXPECT_GE(shownWidth, 10.0f - 1e-4f) << row.screen.width << "x" << row.screen.height;
    }
}

TEST_F(CameraControllerTest, AScreenThatShowsEverythingDoesNotScroll) {
    CameraController& controller = MakeCamera({2, 15});
    Step();
    EXPECT_FLOAT_EQ(controller.MinAndMaxY().x, 10.0f);
    EXPECT_FLOAT_EQ(controller.MinAndMaxY().y, 10.0f);
    Step([](Input& input) { input.Press({500, 900}); });
    Step([](Input& input) { input.Move({500, 100}); });
    Step([](Input& input) { input.Release({500, 100}); });
    EXPECT_FLOAT_EQ(CameraY(controller), 10.0f);
}

TEST_F(CameraControllerTest, TheContentFollowsTheFingerWithinTheLimits) {
    CameraController& controller = MakeCamera({-5, 40});
    Step();
    // 96 pixels are one world unit. Dragging down 5 units moves the view up 5.
    Step([](Input& input) { input.Press({500, 1000}); });
    Step([](Input& input) { input.Move({500, 520}); });
    EXPECT_FLOAT_EQ(controller.TargetY(), 10.0f);
    EXPECT_TRUE(controller.Dragging());
    // Far past the top: held at the limit; back again moves at once, no overshoot stored.
    Step([](Input& input) { input.Move({500, -5000}); });
    EXPECT_FLOAT_EQ(controller.TargetY(), 30.0f);
    Step([](Input& input) { input.Move({500, -4904}); });
    EXPECT_FLOAT_EQ(controller.TargetY(), 29.0f);
    Step([](Input& input) { input.Release({500, -4904}); });
    EXPECT_FALSE(controller.Dragging());
    // After the release the camera glides on: a third of the rest per frame at 60 fps.
    const float before = CameraY(controller);
    Step();
    EXPECT_NEAR(CameraY(controller), before + (29.0f - before) / 3.0f, 1e-4f);
    for (int i = 0; i < 120; ++i) {
        Step();
    }
    EXPECT_NEAR(CameraY(controller), 29.0f, 1e-3f);
}

TEST_F(CameraControllerTest, ATouchOnTheUiNeitherScrollsNorGlides) {
    CameraController& controller = MakeCamera({-5, 40});
    SceneObject& canvas = engine.CreateObject("Canvas");
    canvas.AddBehaviour<Canvas>();
    canvas.AddBehaviour<RectTransform>();
    SceneObject& button = engine.CreateObject("Button", &canvas.GetTransform());
    auto& rect = button.AddBehaviour<RectTransform>();
    rect.SetAnchorMin({0, 0});
    rect.SetAnchorMax({1, 0});
    rect.SetPivot({0.5f, 0});
    rect.SetSizeDelta({0, 200});
    button.AddBehaviour<UiImage>();
    Step();
    // Start a glide, then touch the button while it runs.
    Step([](Input& input) { input.Press({500, 1000}); });
    Step([](Input& input) { input.Move({500, 520}); });
    Step([](Input& input) { input.Release({500, 520}); });
    const float gliding = CameraY(controller);
    Step([](Input& input) { input.Press({500, 100}); });
    EXPECT_FLOAT_EQ(CameraY(controller), gliding);
    EXPECT_FALSE(controller.Dragging());
    Step([](Input& input) { input.Move({500, 1500}); });
    Step([](Input& input) { input.Release({500, 1500}); });
    EXPECT_FLOAT_EQ(controller.TargetY(), 10.0f);
}

TEST_F(CameraControllerTest, AGlideToShowAPointCentresItWithinTheLimitsAndEndsADrag) {
    CameraController& controller = MakeCamera({-5, 40});
    Step();
    Step([](Input& input) { input.Press({500, 1000}); });
    ASSERT_TRUE(controller.Dragging());
    const struct {
        float worldY;
        float cameraY;
    } cases[] = {{12.0f, 12.0f}, {-20.0f, 5.0f}, {100.0f, 30.0f}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.worldY);
        controller.GlideToShow(c.worldY);
        EXPECT_FALSE(controller.Dragging()) << "the finger still held must not pull the view";
        EXPECT_FLOAT_EQ(controller.TargetY(), c.cameraY);
        EXPECT_TRUE(controller.Gliding());
        // The finger moving on changes nothing until it goes down again.
        Step([](Input& input) { input.Move({500, 200}); });
        for (int i = 0; i < 120 && controller.Gliding(); ++i) {
            Step();
        }
        EXPECT_FALSE(controller.Gliding());
        EXPECT_NEAR(CameraY(controller), c.cameraY, 1e-3f);
    }
}

}  // namespace
}  // namespace slicefall
