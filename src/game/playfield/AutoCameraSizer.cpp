/*
 * Sets the orthographic size once from the screen's proportions; later Init calls return at once,
 * so mode and sizes must be set before.
 */
#include "game/playfield/AutoCameraSizer.h"

#include <algorithm>

#include "engine/render/Camera.h"
#include "engine/scene/Screen.h"

namespace slicefall {

void AutoCameraSizer::Init() {
    if (_initialized) {
        return;
    }
    _camera = GetBehaviour<Camera>();
    if (Camera* camera = _camera.Get()) {
        const Screen& screen = Screen::Current();
        if (_mode == Mode::VerticalFit) {
            camera->SetOrthographicSize(_size * 0.5f);
        } else {
            // On a 1080 by 1920 screen a size of 9 gives 8; a minimum height of 20 raises it to
            // 10.
            const float widthFits =
                static_cast<float>(screen.height) / static_cast<float>(screen.width) * _size * 0.5f;
            camera->SetOrthographicSize(std::max(widthFits, _minHeight * 0.5f));
        }
    }
    _initialized = true;
}

}  // namespace slicefall
