#pragma once

namespace slicefall {

// The size of the game's screen in pixels; portrait 1080 x 1920 unless a window says otherwise.
// Pixel (0, 0) is the bottom-left corner.
struct Screen {
    int width = 1080;
    int height = 1920;

    static Screen& Current();
};

}  // namespace slicefall
