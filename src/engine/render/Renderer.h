#pragma once

namespace slicefall {

class Engine;
struct DrawList;

// Turns the scene into the frame's draw list; a render backend then draws the list.
class Renderer {
  public:
    // Replaces the list's items with what every active, enabled drawable gives, in scene
    // order: world items stably sorted by sorting order, then the screen items stably sorted
    // by their canvas's sorting order.
    static void BuildDrawList(Engine& engine, DrawList& list);
};

}  // namespace slicefall
