/*
 * Keeps a list of named outline functions and turns a shape name into triangles for a painter. The
 * constructor fills the list with the basic shapes, Register adds or replaces entries, and Alias
 * files a copy of an existing outline under a name read from data. Append looks the name up
 * through Find, runs the outline at a positive size into the caller's vertex list and mirrors the
 * result where the size was negative. Lookups walk the list from the front and compare names by
 * their text.
 */
#include "engine/render/ShapeRegistry.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <stdexcept>
#include <string>

#include "engine/core/Log.h"
#include "engine/render/BasicShapes.h"
#include "engine/scene/Engine.h"

namespace slicefall {

ShapeRegistry::ShapeRegistry(Log& log) : _log(log) {
    BasicShapes::Register(*this);
}

ShapeRegistry& ShapeRegistry::Of(Engine& engine) {
    auto& registry = engine.Shared<std::unique_ptr<ShapeRegistry>>();
    if (!registry) {
        registry = std::make_unique<ShapeRegistry>(engine.GetLog());
    }
    return *registry;
}

void ShapeRegistry::Register(ShapeName name, Outline outline) {
    if (!outline) {
        throw std::invalid_argument("shape " + std::string(name.View()) + " has no outline");
    }
    // Raised for a new name as well as a replaced one, and only after the empty outline has been
    // refused.
    ++_version;
    for (Entry& entry : _entries) {
        if (entry.name == name) {
            entry.outline = std::move(outline);
            return;
        }
    }
    _entries.push_back({name, std::move(outline)});
}

bool ShapeRegistry::Contains(ShapeName name) const {
    return Find(name) != nullptr;
}

ShapeName ShapeRegistry::Alias(std::string_view name, ShapeName drawnAs) {
    for (const Entry& entry : _entries) {
        if (entry.name.View() == name) {
            return entry.name;
        }
    }
    // A deque leaves its existing strings in place when it grows at the end, so views handed out
    // earlier stay valid.
    const ShapeName kept{std::string_view(_keptNames.emplace_back(name))};
    const Outline* outline = Find(drawnAs);
    if (outline == nullptr) {
        throw std::invalid_argument("shape " + std::string(drawnAs.View()) + " is not registered");
    }
    // The braces copy the outline into a temporary entry first, so it no longer matters that
    // `outline` points into the list push_back may reallocate.
    _entries.push_back({kept, *outline});
    return kept;
}

const ShapeRegistry::Outline* ShapeRegistry::Find(ShapeName name) const {
    for (const Entry& entry : _entries) {
        if (entry.name == name) {
            return &entry.outline;
        }
    }
    return nullptr;
}

void ShapeRegistry::Append(ShapeName name, Vector2 size, Color color, float pixelsPerUnit,
                           std::vector<ShapeBuilder::Vertex>& out) {
    const Outline* outline = Find(name);
    if (outline == nullptr) {
        // Once: the same item comes back every frame.
        if (std::find(_reported.begin(), _reported.end(), name) == _reported.end()) {
            _reported.push_back(name);
            _log.Warning("No shape named \"" + std::string(name.View()) +
                         "\" is registered; pictures of it are not drawn");
        }
        return;
    }
    const float width = std::fabs(size.x);
    const float height = std::fabs(size.y);
    if (width <= 0.0f || height <= 0.0f) {
        return;
    }
    // `out` may already hold other pictures' vertices; only those from here on belong to this one
    // and may be mirrored.
    const std::size_t first = out.size();
    ShapeBuilder builder(std::max(pixelsPerUnit, 0.0f), out);
    (*outline)(builder, {width, height}, color);
    // Built at the absolute size; a negative size mirrors the picture.
    const float sx = size.x < 0.0f ? -1.0f : 1.0f;
    const float sy = size.y < 0.0f ? -1.0f : 1.0f;
    if (sx < 0.0f || sy < 0.0f) {
        for (std::size_t i = first; i < out.size(); ++i) {
            out[i].position = {out[i].position.x * sx, out[i].position.y * sy};
        }
    }
}

}  // namespace slicefall
