#pragma once

#include "engine/core/Ref.h"
#include "engine/scene/Behaviour.h"
#include "game/playfield/common/IInilizable.h"

namespace slicefall {

class Camera;

// Sizes the camera on its object so a set world extent fits the screen: at creation, and again
// whenever the screen changes size (a window resized or turned).
class AutoCameraSizer : public Behaviour, public IInilizable {
  public:
    enum class Mode : std::int32_t { VerticalFit = 0, HorizontalFit = 1 };

    void SetMode(Mode mode) { _mode = mode; }
    Mode GetMode() const { return _mode; }
    // World units to fit, vertically or horizontally by the mode.
    void SetSize(float size) { _size = size; }
    float Size() const { return _size; }
    // HorizontalFit only: the world height a screen still shows whole when it is too wide to
    // show it at the set width. Such a screen shows more than the set width at the sides.
    // 0 leaves the width alone to decide.
    void SetMinHeight(float height) { _minHeight = height; }

    bool Initialized() const override { return _initialized; }
    void Init() override;

  protected:
    void OnCreate() override { Init(); }
    void OnFrame() override;

  private:
    void Fit();

    Mode _mode = Mode::VerticalFit;
    float _size = 10.0f;
    float _minHeight = 0.0f;
    Ref<Camera> _camera;
    bool _initialized = false;
    int _fitWidth = 0;  // the screen the camera was last fitted to
    int _fitHeight = 0;
};

}  // namespace slicefall
