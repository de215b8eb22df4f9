/*
 * Turns the data file's "juice" section into a JuiceLook, checking each value's range except the
 * two sorting orders. Read walks the section's objects, and the small helpers fetch one field,
 * test it and fail on that field's node, so the error names the place. The first bad field ends
 * the reading, and no half-filled look is returned.
 */
#include "game/look/JuiceLook.h"

#include <cmath>

namespace slicefall {

namespace {

// Sizes (world units or canvas units of the 1080 x 1920 screen), distances, speeds, scales,
// angles and seconds of the feedback: all far below this, which keeps a mistyped one from
// filling the screen or memory with one splash.
constexpr float kMaxAmount = 4000.0f;

float Positive(const DataFile::Node& node, const char* field) {
    const float value = node.Float(field);
    // Asks whether the value is in range and negates that, so a NaN, for which every comparison is
    // false, is refused too. 0 fails and 4000 itself passes.
    if (!(value > 0.0f && value <= kMaxAmount)) {
        node[field].Fail("must be above 0 and at most 4000");
    }
    return value;
}

float Share(const DataFile::Node& node, const char* field) {
    const float value = node.Float(field);
    // Unlike Positive this stops at 1, for factors that may only reduce; 1 means no reduction.
    if (!(value > 0.0f && value <= 1.0f)) {
        node[field].Fail("must be above 0 and at most 1");
    }
    return value;
}

int Count(const DataFile::Node& node, const char* field) {
    const int value = node.Int(field);
    if (value < 1 || value > 200) {
        node[field].Fail("must be from 1 to 200");
    }
    return value;
}

Color ReadColor(const DataFile::Node& node) {
    node.RequireArray();
    // Checked before the loop, which also keeps its index inside the four channels.
    if (node.Size() != 3 && node.Size() != 4) {
        node.Fail("must be [r, g, b] or [r, g, b, a]");
    }
    // Alpha starts at 1, so [1, 0.5, 0] reads as an opaque colour.
    float channels[4] = {1.0f, 1.0f, 1.0f, 1.0f};
    for (std::size_t i = 0; i < node.Size(); ++i) {
        channels[i] = node.At(i).AsFloat();
        if (!(channels[i] >= 0.0f && channels[i] <= 1.0f)) {
            node.At(i).Fail("must be between 0 and 1");
        }
    }
    return {channels[0], channels[1], channels[2], channels[3]};
}

JuiceLook::Burst ReadBurst(const DataFile::Node& node) {
    // The values are matched to Burst's fields by position and read in this order; reordering the
    // struct means reordering them here.
    JuiceLook::Burst burst{Count(node, "count"),
                           Positive(node, "size"),
                           Positive(node, "distance"),
                           Positive(node, "duration"),
                           {}};
    const DataFile::Node colors = node.Array("colors");
    if (colors.Size() == 0) {
        colors.Fail("must hold at least one colour");
    }
    for (std::size_t i = 0; i < colors.Size(); ++i) {
        burst.colors.push_back(ReadColor(colors.At(i)));
    }
    return burst;
}

JuiceLook::Pop ReadPop(const DataFile::Node& node) {
    // The scale may lie on either side of 1, so a pop can grow or shrink.
    return {Positive(node, "scale"), Positive(node, "duration")};
}

}  // namespace

JuiceLook JuiceLook::Read(const DataFile::Node& root) {
    const DataFile::Node node = root.Object("juice");
    JuiceLook look;
    const DataFile::Node press = node.Object("buttonPress");
    look.press = {Share(press, "scale"), Share(press, "shade")};
    const DataFile::Node spray = node.Object("cutSpray");
    look.spray = {Count(spray, "count"), Positive(spray, "size"), Positive(spray, "speed"),
                  Positive(spray, "gravity"), Positive(spray, "duration")};
    const DataFile::Node splat = node.Object("splat");
    look.splat = {Positive(splat, "size"), Positive(splat, "duration"), Share(splat, "alpha")};
    look.purchase = ReadBurst(node.Object("purchaseBurst"));
    look.celebration = ReadBurst(node.Object("levelCelebration"));
    look.levelPop = ReadPop(node.Object("levelPop"));
    look.counterPop = ReadPop(node.Object("counterPop"));
    const DataFile::Node refused = node.Object("refusedShake");
    look.refused = {Positive(refused, "degrees"), Positive(refused, "duration"),
                    ReadColor(refused["tint"])};
    // Sorting orders may be zero or negative, so they are read without a range check.
    look.worldOrder = node.Int("worldOrder");
    look.screenOrder = node.Int("screenOrder");
    return look;
}

}  // namespace slicefall
