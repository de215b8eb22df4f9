#pragma once

#include <string>
#include <vector>

#include "engine/data/DataFile.h"
#include "engine/math/Color.h"
#include "engine/math/Vector2.h"

namespace slicefall {

// The fruit tuning of the data file: the physics gravity, the fruit kinds and the slices'
// lifetime. Every reader throws a DataError naming the bad field.
//
//   "physics":     { "gravity": [0, -9.81] }
//   "fruitKinds":  [ { "name", "color": [r, g, b(, a)], "radius", "gravityScale",
//                      "sliceColor": [r, g, b(, a)],
//                      "sprites": { "whole", "peel", "flesh" } (optional) }, ... ]
//   "fruitSlices": { "lifeTime": 5, "splashDuration": 0.4 }
struct FruitData {
    struct Kind {
        std::string name;
        Color color;
        float radius = 0.4f;
        // The launch solve assumes 1: other values make fruit miss the tracks.
        float gravityScale = 1.0f;
        Color sliceColor;
        // Names of the atlas sprites the fruit is drawn with; empty: plain discs in its colours.
        struct Sprites {
            std::string whole;
            std::string peel;   // a cut half's skin, as tall as the radius
            std::string flesh;  // the cut face on it
        } sprites;
    };

    Vector2 gravity{0.0f, -9.81f};
    std::vector<Kind> kinds;
    float sliceLifeTime = 5.0f;
    float splashDuration = 0.4f;

    // root.physics, root.fruitKinds and root.fruitSlices.
    static FruitData Read(const DataFile::Node& root);
    static Vector2 ReadGravity(const DataFile::Node& root);
    // At least one kind, names unique.
    static std::vector<Kind> ReadKinds(const DataFile::Node& root);
    static Kind ReadKind(const DataFile::Node& kind);

    // [x, y] of finite numbers.
    static Vector2 ReadVector2(const DataFile::Node& node);
    // [x, y], each from min to max; a bad one is named by its index.
    static Vector2 ReadVector2In(const DataFile::Node& node, float min, float max);
    // [r, g, b] or [r, g, b, a], each 0..1.
    static Color ReadColor(const DataFile::Node& node);
};

}  // namespace slicefall
