#pragma once

#include <functional>
#include <string>

namespace slicefall {

class SceneObject;

// A named builder of an object tree. The engine creates the root (named after the template,
// under a parent, at a position) and the builder adds behaviours and children to it; creation
// hooks run once the whole tree is built, so they see every field the builder set.
struct Template {
    std::string name;
    std::function<void(SceneObject& root)> build;
};

}  // namespace slicefall
