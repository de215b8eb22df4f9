#pragma once

#include "engine/math/Vector3.h"
#include "engine/scene/Behaviour.h"

namespace slicefall {

class Engine;

// An orthographic camera looking down -z at its object's position. The main camera is the
// active one whose object carries the tag "MainCamera", or else the first camera switched on.
class Camera : public Behaviour {
  public:
    static constexpr const char* MAIN_CAMERA_TAG = "MainCamera";

    static Camera* Main(Engine& engine);

    // Half the visible height in world units.
    float OrthographicSize() const { return _orthographicSize; }
    void SetOrthographicSize(float size) { _orthographicSize = size; }
    // Width over height of the screen.
    float Aspect() const;

    // Screen points are pixels from the bottom-left corner; z carries the depth unchanged.
    Vector3 WorldToScreen(Vector3 world) const;
    Vector3 ScreenToWorld(Vector3 screen) const;

  protected:
    void OnEnable() override;
    void OnDisable() override;

  private:
    float _orthographicSize = 5.0f;
};

}  // namespace slicefall
