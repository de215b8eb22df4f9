/*
 * Turns the parsed data file into fruit tuning and stops at the first value the game could not
 * use. The gravity is read first, then the kinds, then the slice timings, so an early error hides
 * later ones. Each check fails on the node that holds the bad value, which lets the error name the
 * exact field. A failed check throws, so the code after it can rely on the value.
 */
#include "game/playfield/fruit/FruitData.h"

#include <cmath>
#include <set>

#include "game/playfield/common/PlayfieldRanges.h"

namespace slicefall {

namespace {

// NaN and infinities stop here, so the range checks that follow compare ordinary numbers.
float FiniteFloat(const DataFile::Node& node) {
    const float value = node.AsFloat();
    if (!std::isfinite(value)) {
        node.Fail("must be a finite number");
    }
    return value;
}

float PositiveFloat(const DataFile::Node& node) {
    const float value = FiniteFloat(node);
    if (!(value > 0.0f)) {
        node.Fail("must be above 0");
    }
    return value;
}

}  // namespace

Vector2 FruitData::ReadVector2(const DataFile::Node& node) {
    node.RequireArray();
    if (node.Size() != 2) {
        node.Fail("must be [x, y]");
    }
    return {FiniteFloat(node.At(0)), FiniteFloat(node.At(1))};
}

Vector2 FruitData::ReadVector2In(const DataFile::Node& node, float min, float max) {
    node.RequireArray();
    if (node.Size() != 2) {
        node.Fail("must be [x, y]");
    }
    return {node.At(0).AsFloatIn(min, max), node.At(1).AsFloatIn(min, max)};
}

Color FruitData::ReadColor(const DataFile::Node& node) {
    node.RequireArray();
    if (node.Size() != 3 && node.Size() != 4) {
        node.Fail("must be [r, g, b] or [r, g, b, a]");
    }
    // Alpha starts at 1 and stays there when the array has three entries: [1, 0.5, 0] becomes the
    // opaque (1, 0.5, 0, 1).
    float channels[4] = {1.0f, 1.0f, 1.0f, 1.0f};
    for (std::size_t i = 0; i < node.Size(); ++i) {
        const DataFile::Node channel = node.At(i);
        channels[i] = FiniteFloat(channel);
        if (channels[i] < 0.0f || channels[i] > 1.0f) {
            channel.Fail("must be between 0 and 1");
        }
    }
    return {channels[0], channels[1], channels[2], channels[3]};
}

Vector2 FruitData::ReadGravity(const DataFile::Node& root) {
    const DataFile::Node gravity = root.Object("physics")["gravity"];
    const Vector2 value =
        ReadVector2In(gravity, -PlayfieldRanges::GRAVITY, PlayfieldRanges::GRAVITY);
    // Every launch is solved for a fall: without a downward pull nothing lands on a track.
    if (!(value.y < 0.0f)) {
        // Failing on index 1 points the error at y, not at the pair as a whole. Zero is rejected
        // too.
        gravity.At(1).Fail("must be below 0");
    }
    return value;
}

FruitData::Kind FruitData::ReadKind(const DataFile::Node& kind) {
    kind.RequireObject();
    Kind read;
    read.name = kind.String("name");
    if (read.name.empty()) {
        kind["name"].Fail("must not be empty");
    }
    read.color = ReadColor(kind["color"]);
    read.radius = PositiveFloat(kind["radius"]);
    if (read.radius < 0.1f || read.radius > 5.0f) {
        kind["radius"].Fail("must be between 0.1 and 5");
    }
    read.gravityScale = PositiveFloat(kind["gravityScale"]);
    read.sliceColor = ReadColor(kind["sliceColor"]);
    // Sprites are all or nothing: a kind without the block keeps three empty names and is drawn
    // with plain shapes, while a block that is present must name whole, peel and flesh.
    if (kind.Has("sprites")) {
        const DataFile::Node sprites = kind.Object("sprites");
        for (auto [field, name] :
             {std::pair{"whole", &read.sprites.whole}, std::pair{"peel", &read.sprites.peel},
              std::pair{"flesh", &read.sprites.flesh}}) {
            *name = sprites.String(field);
            if (name->empty()) {
                sprites[field].Fail("must not be empty");
            }
        }
    }
    return read;
}

std::vector<FruitData::Kind> FruitData::ReadKinds(const DataFile::Node& root) {
    const DataFile::Node list = root.Array("fruitKinds");
    if (list.Size() == 0) {
        list.Fail("must hold at least one kind");
    }
    std::vector<Kind> kinds;
    std::set<std::string> names;
    for (std::size_t i = 0; i < list.Size(); ++i) {
        const DataFile::Node node = list.At(i);
        Kind kind = ReadKind(node);
        // The set takes a copy of the name, so this has to run before the kind is moved into the
        // list. Of two equal names, the later one is reported.
        if (!names.insert(kind.name).second) {
            node["name"].Fail("\"" + kind.name + "\" is already used");
        }
        kinds.push_back(std::move(kind));
    }
    return kinds;
}

FruitData FruitData::Read(const DataFile::Node& root) {
    FruitData data;
    data.gravity = ReadGravity(root);
    data.kinds = ReadKinds(root);
    const DataFile::Node slices = root.Object("fruitSlices");
    data.sliceLifeTime = PositiveFloat(slices["lifeTime"]);
    data.splashDuration = PositiveFloat(slices["splashDuration"]);
    return data;
}

}  // namespace slicefall
