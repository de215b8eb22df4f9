/*
 * Supplies the shared ground for the fruit tests: a small set of fruit data, a template built from
 * it, and an engine fixture with screen, camera and gravity in place. The template and the world's
 * gravity both come from the same data object, which derived tests can read. Logged errors can be
 * counted, so a test can tell a quiet outcome from a reported one.
 */
#pragma once

#include <gtest/gtest.h>

#include <cstddef>
#include <memory>

#include "engine/physics/PhysicsWorld.h"
#include "engine/render/Camera.h"
#include "engine/scene/Engine.h"
#include "engine/scene/Screen.h"
#include "game/playfield/fruit/FruitData.h"
#include "game/playfield/fruit/FruitTemplateBuilder.h"
#include "support/EngineFixture.h"

namespace slicefall::fruit_test {

// Exact in binary, so timed waits end on a known frame.
constexpr float kExactFrame = 1.0f / 16.0f;
constexpr float kGravity = -9.81f;

inline FruitData TestData() {
    FruitData data;
    data.gravity = {0.0f, kGravity};
    data.kinds.push_back(
        {"Apple", {0.9f, 0.1f, 0.1f, 1.0f}, 0.4f, 1.0f, {1.0f, 0.9f, 0.8f, 1.0f}, {}});
    data.sliceLifeTime = 5.0f;
    data.splashDuration = 0.4f;
    return data;
}

// A playfield whose screen spans x from -5 to 5 exactly, with real physics and one kind of fruit.
class FruitScene : public testing::EngineFixture {
  protected:
    // Must stay above fruitTemplate, whose initialiser reads it.
    FruitData data = TestData();
    std::shared_ptr<const Template> fruitTemplate =
        FruitTemplateBuilder::MakeFruitTemplate(data.kinds[0], data);

    FruitScene() {
        Screen::Of(engine) = Screen{1000, 2000};
        SceneObject& eye = engine.CreateObject("Camera");
        eye.SetTag(Camera::MAIN_CAMERA_TAG);
        eye.GetTransform().SetPosition({0.0f, 7.5f, -10.0f});
        // The size is half the visible height, so 10 on a 1000 by 2000 screen gives a half width
        // of 10 * 1000 / 2000 = 5.
        eye.AddBehaviour<Camera>().SetOrthographicSize(10.0f);
        PhysicsWorld::Of(engine).SetGravity(data.gravity);
    }

    std::size_t ErrorCount() {
        std::size_t errors = 0;
        for (const Log::Line& line : engine.GetLog().Lines()) {
            errors += line.level == Log::Level::Error ? 1 : 0;
        }
        return errors;
    }
};

}  // namespace slicefall::fruit_test
