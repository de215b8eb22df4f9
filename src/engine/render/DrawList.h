#pragma once

#include <string>
#include <vector>

#include "engine/math/Color.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"
#include "engine/render/BasicShapes.h"
#include "engine/render/ShapeName.h"

namespace slicefall {

class SceneObject;
class ShapeRegistry;
struct Screen;

// One thing to draw this frame. The scene produces the list; a backend draws it. Tests read it.
struct DrawItem {
    enum class Kind { Shape, Text };
    // World items go through the main camera; screen items are in pixels from the bottom-left.
    enum class Space { World, Screen };
    enum class Align { Left, Center, Right };

    Kind kind = Kind::Shape;
    Space space = Space::World;
    ShapeName shape = BasicShapes::BOX;  // Shape items
    Vector3 position;                    // centre of the item
    Vector2 size;                        // full width and height, scale applied
    float rotationDegrees = 0.0f;        // counter-clockwise
    Color color;
    int sortingOrder = 0;   // world items: higher on top
    std::string text;       // Text items
    float textSize = 0.0f;  // line height, world units or pixels by space
    Align align = Align::Center;
    bool wrap = false;                    // Text items: wrap within size.x
    const SceneObject* object = nullptr;  // who drew it; valid for this frame only
};

// A frame's items in drawing order: world items by sorting order (ties keep scene order),
// then screen items in canvas order.
struct DrawList {
    std::vector<DrawItem> items;
    // What the shape items' names stand for; the renderer sets the engine's. Without it no shape
    // is drawn.
    ShapeRegistry* shapes = nullptr;
    // The screen the items were laid out on; the renderer sets the engine's. Without it the
    // backend takes its own size.
    const Screen* screen = nullptr;

    void Clear() { items.clear(); }
};

}  // namespace slicefall
