/*
 * Keeps the pointer state: BeginFrame clears both edges before polling, so the sources' reports
 * set them afresh, while held and position carry over.
 */
#include "engine/input/Input.h"

namespace slicefall {

void Input::Press(Vector2 position, int fingerId) {
    _down = true;
    _held = true;
    _position = position;
    _fingerId = fingerId;
}

void Input::Release(Vector2 position) {
    _up = true;
    _held = false;
    _position = position;
}

void Input::BeginFrame(double realTime) {
    _down = false;
    _up = false;
    for (const auto& source : _sources) {
        source->Poll(*this, realTime);
    }
}

}  // namespace slicefall
