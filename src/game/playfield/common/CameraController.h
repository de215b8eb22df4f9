#pragma once

#include <optional>

#include "engine/core/Ref.h"
#include "engine/math/Vector2.h"
#include "engine/scene/Behaviour.h"

namespace slicefall {

class Camera;

// Lets one finger drag the camera up and down over the playfield, gliding toward the finger.
class CameraController : public Behaviour {
  public:
    // World y of the playfield's bottom (x) and top (y) edges.
    void SetMinAndMaxWorldY(Vector2 minAndMax) { _minAndMaxWorldY = minAndMax; }
    // The heights of the bars over the screen's bottom (x) and top (y), in canvas units: the
    // camera may scroll that much further, so that both ends come out from under them.
    void SetBarHeights(Vector2 bottomAndTop) { _barHeights = bottomAndTop; }

    Camera* GetCamera();
    bool Dragging() const { return _dragging; }
    void SetDragging(bool dragging) { _dragging = dragging; }
    // The lowest (x) and highest (y) camera y, known from the first frame on and kept to the
    // screen's size as it changes.
    Vector2 MinAndMaxY() const { return _minAndMaxY; }
    float TargetY() const { return _targetY; }
    // Glides, as after a drag, toward the camera y that centres the view on `worldY`, as far
    // as the limits allow; a drag in progress ends, so the finger does not pull the view away.
    void GlideToShow(float worldY);
    // Still on the way to the target.
    bool Gliding() const;

  protected:
    void OnStart() override;
    void OnFrame() override;

  private:
    // The camera's limits for the screen as it is now, the view kept where it was within them.
    void FitLimits(Camera& camera);

    Vector2 _minAndMaxWorldY;
    Vector2 _barHeights;
    std::optional<float> _homeY;  // where the camera stood when the limits were first fitted
    int _fitWidth = 0;            // the screen the limits were fitted to
    int _fitHeight = 0;
    Ref<Camera> _camera;
    Vector2 _minAndMaxY;
    bool _dragging = false;
    Vector2 _lastMousePosition;
    float _targetY = 0.0f;
};

}  // namespace slicefall
