/*
 * Init finds the camera and fits it once; later calls do nothing. OnFrame then fits again only
 * when the screen's size differs from the one Fit last recorded.
 */
#include "game/playfield/common/AutoCameraSizer.h"

#include <algorithm>

#include "engine/render/Camera.h"
#include "engine/scene/Engine.h"
#include "engine/scene/Screen.h"

namespace slicefall {

void AutoCameraSizer::Init() {
    if (_initialized) {
        return;
    }
    _camera = GetBehaviour<Camera>();
    Fit();
    _initialized = true;
}

void AutoCameraSizer::OnFrame() {
    const Screen& screen = GetEngine().Shared<Screen>();
    if (_initialized && (screen.width != _fitWidth || screen.height != _fitHeight)) {
        Fit();
    }
}

void AutoCameraSizer::Fit() {
    const Screen& screen = GetEngine().Shared<Screen>();
    _fitWidth = screen.width;
    _fitHeight = screen.height;
    if (Camera* camera = _camera.Get()) {
        if (_mode == Mode::VerticalFit) {
            camera->SetOrthographicSize(_size * 0.5f);
        } else {
            // The orthographic size is half the view's height. Fitting a width of 10 on 1080 x
            // 1920 gives 8.9; on 1920 x 1080 it gives 2.8, which a minimum height of 12 raises to
            // 6.
            const float widthFits =
                static_cast<float>(screen.height) / static_cast<float>(screen.width) * _size * 0.5f;
            camera->SetOrthographicSize(std::max(widthFits, _minHeight * 0.5f));
        }
    }
}

}  // namespace slicefall
