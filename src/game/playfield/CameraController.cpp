/*
 * Scrolls the camera vertically by moving a target height and easing the camera toward it. OnStart
 * derives the limits from the view and the playfield edges, so those edges must be set before it
 * runs. Drags and GlideToShow both write the same clamped target, and OnFrame is the place where
 * the camera follows it.
 */
#include "game/playfield/CameraController.h"

#include <algorithm>
#include <cmath>

#include "engine/render/Camera.h"
#include "engine/scene/Engine.h"
#include "engine/scene/Screen.h"
#include "engine/ui/EventSystem.h"

namespace slicefall {

Camera* CameraController::GetCamera() {
    if (!_camera) {
        _camera = GetBehaviour<Camera>();
    }
    return _camera.Get();
}

void CameraController::OnStart() {
    Camera* camera = GetCamera();
    if (camera == nullptr) {
        return;
    }
    const Screen& screen = Screen::Current();
    const float bottom = camera->ScreenToWorld({0.0f, 0.0f, 0.0f}).y;
    const float top = camera
                          ->ScreenToWorld({static_cast<float>(screen.width),
                                           static_cast<float>(screen.height), 0.0f})
                          .y;
    const float current = GetTransform().Position().y;
    // With the view from -5 to 5, the camera at 0 and edges at -8 and 12, the limits become -3 and
    // 7. The max with 0 keeps the low limit at or below the high one when the view already covers
    // the playfield, as std::clamp needs.
    _minAndMaxY = {current - std::max(bottom - _minAndMaxWorldY.x, 0.0f),
                   current + std::max(_minAndMaxWorldY.y - top, 0.0f)};
    Vector3 position = GetTransform().Position();
    position.y = _minAndMaxY.x;
    GetTransform().SetPosition(position);
    _targetY = _minAndMaxY.x;
}

void CameraController::GlideToShow(float worldY) {
    _dragging = false;
    _targetY = std::clamp(worldY, _minAndMaxY.x, _minAndMaxY.y);
}

bool CameraController::Gliding() const {
    // Far below a pixel on any screen the game sizes the camera for.
    constexpr float ARRIVED = 1e-3f;
    return std::abs(GetTransform().Position().y - _targetY) > ARRIVED;
}

void CameraController::OnFrame() {
    Camera* camera = GetCamera();
    if (camera == nullptr) {
        return;
    }
    const Input& input = GetEngine().GetInput();
    if (input.PointerDown()) {
        const EventSystem* ui = EventSystem::Current();
        if (ui != nullptr && ui->IsPointerOverUi(input.FirstTouchFingerId())) {
            // A press on the UI starts no drag, and the camera also holds still for this frame.
            return;
        }
        _dragging = true;
        _lastMousePosition = input.PointerPosition();
    }
    if (_dragging) {
        const Vector2 now = input.PointerPosition();
        // Both points are converted with the camera where it is now, so its own glide is not
        // counted as finger movement. A finger moving up 2 units lowers the target by 2.
        const float before =
            camera->ScreenToWorld({_lastMousePosition.x, _lastMousePosition.y, 0}).y;
        const float after = camera->ScreenToWorld({now.x, now.y, 0}).y;
        _targetY = std::clamp(_targetY - (after - before), _minAndMaxY.x, _minAndMaxY.y);
        _lastMousePosition = now;
    }
    if (input.PointerUp()) {
        _dragging = false;
    }
    const float dt = GetEngine().GetTime().DeltaTime();
    Vector3 position = GetTransform().Position();
    // At a step of 0.02 s this covers 0.4 of the gap; the cap at 1 stops long frames from
    // overshooting.
    position.y += (_targetY - position.y) * std::min(20.0f * dt, 1.0f);
    GetTransform().SetPosition(position);
}

}  // namespace slicefall
