#pragma once

#include <string>

namespace slicefall {

class Engine;

// The engine's current frame drawn offscreen at the screen's size and written as a PNG: a
// headless run's last frame, or a test's picture to look at.
class FramePicture {
  public:
    // An empty `atlasFolder` draws the named pictures without their art.
    static void Save(Engine& engine, const std::string& path, const std::string& fontPath,
                     const std::string& atlasFolder = {});
};

}  // namespace slicefall
