/*
 * Sets the orthographic size of the camera on its own object once, and later calls return early.
 */
#include "fruit/AutoCameraSizer.h"

#include "platform/Camera.h"
#include "platform/Screen.h"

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
            // Height over width converts a width: size 9 on 1080 by 1920 gives 16 * 0.5 = 8.
            camera->SetOrthographicSize(static_cast<float>(screen.height) /
                                        static_cast<float>(screen.width) * _size * 0.5f);
        }
    }
    _initialized = true;
}

}  // namespace slicefall
