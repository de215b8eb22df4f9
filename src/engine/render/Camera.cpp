/*
 * Cameras enter and leave a list shared through the engine as they are enabled and disabled, and
 * the main-camera lookup reads only that list. The two conversions map between world units and
 * pixels from the eye position, orthographic size and screen shape, ignoring camera rotation.
 */
#include "engine/render/Camera.h"

#include "engine/scene/Engine.h"
#include "engine/scene/Screen.h"

namespace slicefall {

namespace {
// The cameras that are on, in the order they came on: asked on every cut and launch, so it must
// not cost a search of the whole scene.
struct ActiveCameras {
    std::vector<Camera*> cameras;
};
std::vector<Camera*>& Cameras(Engine& engine) {
    return engine.Shared<ActiveCameras>().cameras;
}
}  // namespace

void Camera::OnEnable() {
    // Re-enabling appends at the back, so a camera switched off and on loses its earlier place as
    // fallback.
    Cameras(GetEngine()).push_back(this);
}

void Camera::OnDisable() {
    std::erase(Cameras(GetEngine()), this);
}

Camera* Camera::Main(Engine& engine) {
    const std::vector<Camera*>& cameras = Cameras(engine);
    for (Camera* camera : cameras) {
        if (camera->Object().HasTag(MAIN_CAMERA_TAG)) {
            return camera;
        }
    }
    return cameras.empty() ? nullptr : cameras.front();
}

float Camera::Aspect() const {
    const Screen& screen = Screen::Of(GetEngine());
    // A zero height gives 1 instead of dividing by zero.
    return screen.height > 0 ? static_cast<float>(screen.width) / static_cast<float>(screen.height)
                             : 1.0f;
}

Vector3 Camera::WorldToScreen(Vector3 world) const {
    const Screen& screen = Screen::Of(GetEngine());
    const Vector3 eye = GetTransform().Position();
    const float viewHeight = 2.0f * _orthographicSize;
    const float viewWidth = viewHeight * Aspect();
    // With size 5 on an 800×400 screen the view is 20 units wide, so 5 units right of the eye
    // gives (0.25 + 0.5) × 800 = 600.
    return {((world.x - eye.x) / viewWidth + 0.5f) * static_cast<float>(screen.width),
            ((world.y - eye.y) / viewHeight + 0.5f) * static_cast<float>(screen.height), world.z};
}

Vector3 Camera::ScreenToWorld(Vector3 screen) const {
    const Screen& size = Screen::Of(GetEngine());
    const Vector3 eye = GetTransform().Position();
    const float viewHeight = 2.0f * _orthographicSize;
    const float viewWidth = viewHeight * Aspect();
    return {eye.x + (screen.x / static_cast<float>(size.width) - 0.5f) * viewWidth,
            eye.y + (screen.y / static_cast<float>(size.height) - 0.5f) * viewHeight, screen.z};
}

}  // namespace slicefall
