/*
 * Scrolls the camera up and down within limits. OnStart fits the limits and places the camera at
 * the lowest; after that dragging and GlideToShow only set _targetY, and OnFrame eases the camera
 * towards it. The limits are fitted again when the screen changes size.
 */
#include "game/playfield/common/CameraController.h"

#include <algorithm>
#include <cmath>

#include "engine/render/Camera.h"
#include "engine/scene/Engine.h"
#include "engine/scene/Screen.h"
#include "engine/ui/Canvas.h"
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
    FitLimits(*camera);
    Vector3 position = GetTransform().Position();
    position.y = _minAndMaxY.x;
    GetTransform().SetPosition(position);
    _targetY = _minAndMaxY.x;
}

void CameraController::FitLimits(Camera& camera) {
    const Screen& screen = GetEngine().Shared<Screen>();
    _fitWidth = screen.width;
    _fitHeight = screen.height;
    Vector2 world = _minAndMaxWorldY;
    // Measured between two points one world unit apart, so the camera's own position cancels out.
    const float pixelsPerUnit =
        camera.WorldToScreen({0, 1, 0}).y - camera.WorldToScreen({0, 0, 0}).y;
    if (pixelsPerUnit > 0.0f) {
        // Canvas units to world units, as the camera is sized for this screen.
        const float toWorld = Canvas::ScaleFactorFor(screen.width, screen.height) / pixelsPerUnit;
        // The bars widen the range, so that the world's ends can be scrolled clear of them.
        world = {world.x - _barHeights.x * toWorld, world.y + _barHeights.y * toWorld};
    }
    // As seen from where the camera stood at the start, so that limits fitted later do not
    // depend on where it has scrolled to.
    const float current = GetTransform().Position().y;
    if (!_homeY) {
        _homeY = current;
    }
    // With home at 0 and the camera at 3, the shift is -3 and an edge seen at -2 counts as -5.
    const float shift = *_homeY - current;
    const float bottom = camera.ScreenToWorld({0.0f, 0.0f, 0.0f}).y + shift;
    const float top = camera
                          .ScreenToWorld({static_cast<float>(screen.width),
                                          static_cast<float>(screen.height), 0.0f})
                          .y +
                      shift;
    // With home at 0, a view from -5 to 5 and a world from -8 to 12, the limits are -3 and 7.
    // Where the view already reaches past an end, max leaves home as the limit, so the lower never
    // exceeds the upper, as std::clamp requires.
    _minAndMaxY = {*_homeY - std::max(bottom - world.x, 0.0f),
                   *_homeY + std::max(world.y - top, 0.0f)};
}

void CameraController::GlideToShow(float worldY) {
    // Ends a drag in progress, which would otherwise go on moving the new target.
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
    if (const Screen& screen = GetEngine().Shared<Screen>();
        screen.width != _fitWidth || screen.height != _fitHeight) {
        FitLimits(*camera);
        // The new limits may be narrower, so both the target and the camera are brought inside
        // them.
        _targetY = std::clamp(_targetY, _minAndMaxY.x, _minAndMaxY.y);
        Vector3 position = GetTransform().Position();
        position.y = std::clamp(position.y, _minAndMaxY.x, _minAndMaxY.y);
        GetTransform().SetPosition(position);
    }
    const Input& input = GetEngine().GetInput();
    if (input.PointerDown()) {
        const EventSystem* ui = EventSystem::Current(GetEngine());
        if (ui != nullptr && ui->IsPointerOverUi(input.FirstTouchFingerId())) {
            // A press on the UI starts no drag; this frame's easing is skipped as well.
            return;
        }
        _dragging = true;
        _lastMousePosition = input.PointerPosition();
    }
    if (_dragging) {
        const Vector2 now = input.PointerPosition();
        const float before =
            camera->ScreenToWorld({_lastMousePosition.x, _lastMousePosition.y, 0}).y;
        const float after = camera->ScreenToWorld({now.x, now.y, 0}).y;
        // The target moves against the pointer, so the playfield seems to follow the finger.
        _targetY = std::clamp(_targetY - (after - before), _minAndMaxY.x, _minAndMaxY.y);
        _lastMousePosition = now;
    }
    if (input.PointerUp()) {
        _dragging = false;
    }
    const float dt = GetEngine().GetTime().DeltaTime();
    Vector3 position = GetTransform().Position();
    // Covers a share of the remaining way: a third at 60 frames a second. The cap at 1 keeps
    // frames longer than 0.05 seconds from overshooting.
    position.y += (_targetY - position.y) * std::min(20.0f * dt, 1.0f);
    GetTransform().SetPosition(position);
}

}  // namespace slicefall
