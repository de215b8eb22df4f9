#pragma once

namespace slicefall {

class Engine;

// The size of the game's screen in pixels; portrait 1080 x 1920 unless a window says otherwise.
// Pixel (0, 0) is the bottom-left corner.
struct Screen {
    int width = 1080;
    int height = 1920;

    // Kept by the engine, so each game has its own.
    static Screen& Of(Engine& engine);
};

}  // namespace slicefall
