/*
 * In its after-frame step, projects the target's world position onto the screen and moves this
 * object there, through its RectTransform if it has one and its plain transform otherwise. It
 * stays where it is while the target or the camera is missing.
 */
#include "game/screens/widgets/FollowerUI.h"

#include "engine/render/Camera.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/RectTransform.h"

namespace slicefall {

Transform* FollowerUI::Target() const {
    return _target ? &_target->GetTransform() : nullptr;
}

void FollowerUI::SetTarget(Transform* target) {
    _target = target != nullptr ? &target->Object() : nullptr;
}

Camera* FollowerUI::GetCamera() {
    // Looked up again whenever the held reference is empty, so a main camera that appears later is
    // still picked up.
    if (!_camera) {
        _camera = Camera::Main(GetEngine());
    }
    return _camera.Get();
}

void FollowerUI::SetCamera(Camera* camera) {
    _camera = camera;
}

void FollowerUI::OnAfterFrame() {
    const Transform* target = Target();
    Camera* camera = GetCamera();
    if (target == nullptr || camera == nullptr) {
        return;
    }
    const Vector3 screen = camera->WorldToScreen(target->Position());
    if (auto* rect = GetBehaviour<RectTransform>()) {
        rect->SetScreenPosition({screen.x, screen.y});
    } else {
        GetTransform().SetPosition(screen);
    }
}

}  // namespace slicefall
