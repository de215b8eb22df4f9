#pragma once

#include <deque>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/math/Color.h"
#include "engine/math/Vector2.h"
#include "engine/render/ShapeBuilder.h"
#include "engine/render/ShapeName.h"

namespace slicefall {

class Engine;
class Log;

// The shapes an engine can draw, by name: the basic ones it starts with and whatever the game
// registers. A painter asks it for each item's triangles.
class ShapeRegistry {
  public:
    // Builds the picture at `size`, both sides above 0, centred on its pivot.
    using Outline = std::function<void(ShapeBuilder& shape, Vector2 size, Color color)>;

    // Starts with the basic shapes; names nobody registered are reported to `log`.
    explicit ShapeRegistry(Log& log);

    // The engine's registry, made on first use.
    static ShapeRegistry& Of(Engine& engine);

    // A name registered again takes the new outline.
    void Register(ShapeName name, Outline outline);
    bool Contains(ShapeName name) const;
    // A name from data (a sprite of the atlas) that draws as `drawnAs` where no atlas has it.
    // The registry keeps the name, so the returned one lives as long as the registry.
    ShapeName Alias(std::string_view name, ShapeName drawnAs);

    // Appends the triangles of the named shape at `size`; a negative side mirrors the picture.
    // An unknown name appends nothing and is reported once.
    void Append(ShapeName name, Vector2 size, Color color, float pixelsPerUnit,
                std::vector<ShapeBuilder::Vertex>& out);

    // Changes whenever a name takes a new outline, so a painter keeping pixels knows to redraw.
    unsigned Version() const { return _version; }

  private:
    struct Entry {
        ShapeName name;
        Outline outline;
    };

    const Outline* Find(ShapeName name) const;

    Log& _log;
    // A handful of names, looked up for every item drawn: a short list beats a hash.
    std::vector<Entry> _entries;
    std::vector<ShapeName> _reported;
    std::deque<std::string> _keptNames;
    unsigned _version = 0;
};

}  // namespace slicefall
