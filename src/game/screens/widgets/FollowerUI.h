#pragma once

#include "engine/core/Ref.h"
#include "engine/scene/Behaviour.h"

namespace slicefall {

class Camera;

// Keeps a UI element on a point of the world as the camera moves.
class FollowerUI : public Behaviour {
  public:
    Transform* Target() const;
    void SetTarget(Transform* target);
    // The main camera, taken and kept on first need unless one was set.
    Camera* GetCamera();
    void SetCamera(Camera* camera);

  protected:
    void OnAfterFrame() override;

  private:
    Ref<SceneObject> _target;
    Ref<Camera> _camera;
};

}  // namespace slicefall
