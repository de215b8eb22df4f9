/*
 * Checks static vector helpers against tables of worked inputs and, for the random ones, against
 * long runs of draws. Plain rearrangements are compared exactly, the geometry mostly within 1e-5.
 * The random tests take their numbers from an engine's generator, so a fixed seed makes each run
 * repeatable. FloatDraws collects such a run and moves that generator on with every draw.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <vector>

#include "engine/scene/Engine.h"
#include "game/util/VectorExtensions.h"

namespace slicefall {
namespace {

using VE = VectorExtensions;

TEST(VectorExtensionsTest, ComponentReplacementTouchesOnlyTheNamedComponents) {
    const Vector3 v{1.0f, 2.0f, 3.0f};
    EXPECT_EQ(VE::WithX(v, 9.0f), (Vector3{9.0f, 2.0f, 3.0f}));
    EXPECT_EQ(VE::WithY(v, 9.0f), (Vector3{1.0f, 9.0f, 3.0f}));
    EXPECT_EQ(VE::WithZ(v, 9.0f), (Vector3{1.0f, 2.0f, 9.0f}));
    EXPECT_EQ(VE::WithXY(v, 8.0f, 9.0f), (Vector3{8.0f, 9.0f, 3.0f}));
    EXPECT_EQ(VE::WithXZ(v, 8.0f, 9.0f), (Vector3{8.0f, 2.0f, 9.0f}));
    EXPECT_EQ(VE::WithYZ(v, 8.0f, 9.0f), (Vector3{1.0f, 8.0f, 9.0f}));
    const Vector2 w{1.0f, 2.0f};
    EXPECT_EQ(VE::WithX(w, 9.0f), (Vector2{9.0f, 2.0f}));
    EXPECT_EQ(VE::WithY(w, 9.0f), (Vector2{1.0f, 9.0f}));
}

TEST(VectorExtensionsTest, PlaneConversions) {
    EXPECT_EQ(VE::ToXZ(Vector3{1.0f, 2.0f, 3.0f}), (Vector2{1.0f, 3.0f}));
    EXPECT_EQ(VE::ToXZtoXYZ(Vector2{1.0f, 2.0f}), (Vector3{1.0f, 0.0f, 2.0f}));
    EXPECT_EQ(VE::ToXZtoXYZ(Vector2{1.0f, 2.0f}, 5.0f), (Vector3{1.0f, 5.0f, 2.0f}));
}

TEST(VectorExtensionsTest, NearestPointOnTheSegmentFromTheOrigin) {
    struct Row {
        Vector2 vec, point, nearest;
        float distance;
        // True when the nearest point is an end of the segment, except for a point lying on the
        // start of a segment with length: that row expects false.
        bool endNearest;
    };
    // For point (4, 3) against (10, 0) the foot of the perpendicular is 4 along, at (4, 0), and 3
    // away.
    const Row rows[] = {
        {{10, 0}, {-3, 4}, {0, 0}, 5.0f, true},   // behind the start
        {{10, 0}, {13, 4}, {10, 0}, 5.0f, true},  // beyond the end
        {{10, 0}, {4, 3}, {4, 0}, 3.0f, false},   // over the middle
        {{10, 0}, {5, 0}, {5, 0}, 0.0f, false},   // on the segment
        {{10, 0}, {0, 7}, {0, 0}, 7.0f, true},    // square to the start
        {{0, 10}, {3, 6}, {0, 6}, 3.0f, false},
        {{10, 0}, {0, 0}, {0, 0}, 0.0f, false},
        // A zero segment is only its start: the distance is to that point, not 0.
        {{0, 0}, {3, 4}, {0, 0}, 5.0f, true},
        {{0, 0}, {0, 0}, {0, 0}, 0.0f, true},
        {{1e-6f, 0}, {3, 4}, {1e-6f, 0}, 5.0f, true},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(::testing::Message()
                     << "vec (" << row.vec.x << ", " << row.vec.y << ") point (" << row.point.x
                     << ", " << row.point.y << ")");
        float distance = -1.0f;
        // Begins as the opposite of the expected answer, and distance as a value no distance can
        // have, so outputs left unwritten fail.
        bool endNearest = !row.endNearest;
        const Vector2 nearest =
            VE::GetNearestPointToVector(row.vec, row.point, distance, endNearest);
        EXPECT_NEAR(nearest.x, row.nearest.x, 1e-5f);
        EXPECT_NEAR(nearest.y, row.nearest.y, 1e-5f);
        EXPECT_NEAR(distance, row.distance, 1e-5f);
        EXPECT_EQ(endNearest, row.endNearest);

        float shortDistance = -1.0f;
        // The shorter overloads must agree exactly with the full one, which the table has just
        // checked.
        EXPECT_EQ(VE::GetNearestPointToVector(row.vec, row.point, shortDistance), nearest);
        EXPECT_EQ(shortDistance, distance);
        EXPECT_EQ(VE::GetNearestPointToVector(row.vec, row.point), nearest);
    }
}

TEST(VectorExtensionsTest, ClampKeepsTheRangeAsGiven) {
    struct Row {
        Vector2 range;
        float value, expected;
    };
    const Row rows[] = {
        {{2, 5}, 1, 2},
        {{2, 5}, 3, 3},
        {{2, 5}, 7, 5},
        {{2, 5}, 5, 5},
        // Reversed: the lower test comes first, so anything below 5 gives 5.
        {{5, 2}, 1, 5},
        {{5, 2}, 3, 5},
        {{5, 2}, 7, 2},
    };
    for (const Row& row : rows) {
        // With (5, 2), 3 is below 5 and gives 5, while 7 passes the first test, exceeds 2 and
        // gives 2.
        EXPECT_EQ(VE::Clamp(row.range, row.value), row.expected)
            << "(" << row.range.x << ", " << row.range.y << ") " << row.value;
    }
}

std::vector<float> FloatDraws(Engine& engine, Vector2 range, int count) {
    std::vector<float> draws;
    for (int i = 0; i < count; ++i) {
        draws.push_back(VE::RandomWithIn(engine.GetRandom(), range));
    }
    return draws;
}

TEST(VectorExtensionsTest, FloatRandomWithInDrawsTheSameInEitherOrder) {
    constexpr int kDraws = 20000;
    std::vector<float> forward;
    std::vector<float> reversed;
    {
        Engine engine(42);
        forward = FloatDraws(engine, {2.0f, 5.0f}, kDraws);
    }
    {
        // A new engine with the same seed restarts the sequence; carrying on with the first would
        // compare different draws.
        Engine engine(42);
        reversed = FloatDraws(engine, {5.0f, 2.0f}, kDraws);
    }
    // Equal element by element, not just in range: drawing from 5 down to 2 without ordering the
    // pair would mirror the values.
    EXPECT_EQ(forward, reversed);
    const auto [low, high] = std::minmax_element(forward.begin(), forward.end());
    EXPECT_GE(*low, 2.0f);
    EXPECT_LE(*high, 5.0f);
    // The bands are 0.01 wide out of 3, so about 67 of 20000 evenly spread draws should fall in
    // each.
    EXPECT_LT(*low, 2.01f);
    EXPECT_GT(*high, 4.99f);

    // It uses the engine's source: same seed, same values as drawing there directly.
    Engine engine(7);
    const std::vector<float> picked = FloatDraws(engine, {5.0f, 2.0f}, 100);
    Random direct(7);
    for (float value : picked) {
        EXPECT_EQ(value, direct.Range(2.0f, 5.0f));
    }
    EXPECT_EQ(VE::RandomWithIn(engine.GetRandom(), Vector2{3.0f, 3.0f}), 3.0f);
}

// Two equal components are the exception: excluding the larger would leave nothing, yet 3 is
// returned.
TEST(VectorExtensionsTest, IntegerRandomWithInExcludesTheLargerComponent) {
    Engine engine(42);
    struct Row {
        Vector2Int range;
        std::set<int> expected;
    };
    const Row rows[] = {
        {{3, 3}, {3}},
        {{2, 5}, {2, 3, 4}},
        {{5, 2}, {2, 3, 4}},
        {{-2, 1}, {-2, -1, 0}},
    };
    for (const Row& row : rows) {
        std::set<int> seen;
        for (int i = 0; i < 1000; ++i) {
            seen.insert(VE::RandomWithIn(engine.GetRandom(), row.range));
        }
        // Comparing sets checks both sides: no value outside the range and, after 1000 draws, none
        // inside it missing.
        EXPECT_EQ(seen, row.expected) << "(" << row.range.x << ", " << row.range.y << ")";
    }
}

}  // namespace
}  // namespace slicefall
