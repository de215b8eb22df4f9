/*
 * Checks the count of pixels that drawing would write, with shapes whose areas can be worked out
 * by hand. Each test sets a target size, gives the counter rectangles, triangles or clears and
 * compares the running sum, which grows until Reset. Only what lies on the target counts, and a
 * clip narrows that further for shapes.
 */
#include "backends/sdl/PixelCount.h"

#include <gtest/gtest.h>

#include <vector>

namespace slicefall {
namespace {

SDL_Vertex At(float x, float y) {
    SDL_Vertex v{};
    v.position = {x, y};
    return v;
}

TEST(PixelCountTest, RectanglesCountOnlyWhatLiesOnTheTarget) {
    struct Case {
        const char* name;
        SDL_FRect rect;
        double pixels;
    };
    // For the left and top edges, x runs from -10 to 20 and y from -5 to 20, which leaves 20 x 20.
    // The mirrored one covers x 10 to 40 and y 20 to 60, so 30 x 40 as if drawn forwards.
    const Case cases[] = {
        {"inside", {10, 20, 30, 40}, 1200},
        {"over the left and top edges", {-10, -5, 30, 25}, 20 * 20},
        {"over the right and bottom edges", {90, 190, 20, 20}, 10 * 10},
        {"mirrored (negative size)", {40, 60, -30, -40}, 1200},
        {"wholly off", {100, 0, 10, 10}, 0},
        {"larger than the target", {-50, -50, 300, 400}, 100 * 200},
    };
    for (const Case& c : cases) {
        PixelCount count;
        count.SetTarget(100, 200);
        count.Rect(c.rect);
        EXPECT_DOUBLE_EQ(count.Pixels(), c.pixels) << c.name;
    }
}

TEST(PixelCountTest, TrianglesAreClippedToTheTargetBeforeTheirAreaCounts) {
    struct Case {
        const char* name;
        std::vector<SDL_Vertex> vertices;
        double pixels;
    };
    // The triangle over the left edge has area 20 x 20 / 2 = 200; the part left of x = 0 is 10
    // wide and 10 high, so 50 goes.
    const Case cases[] = {
        {"inside", {At(0, 0), At(10, 0), At(0, 10)}, 50},
        {"a square as two",
         {At(0, 0), At(20, 0), At(20, 20), At(0, 0), At(20, 20), At(0, 20)},
         400},
        // Half of it hangs off the left edge at x = 0.
        {"over the left edge", {At(-10, 0), At(10, 0), At(10, 20)}, 200 - 50},
        {"round the whole target", {At(-1000, -1000), At(1000, -1000), At(0, 1000)}, 100 * 200},
        {"wholly off", {At(-30, 0), At(-10, 0), At(-20, 30)}, 0},
        {"a last vertex short of a triangle is no triangle", {At(0, 0), At(10, 0)}, 0},
    };
    for (const Case& c : cases) {
        PixelCount count;
        count.SetTarget(100, 200);
        count.Triangles(c.vertices.data(), c.vertices.size());
        EXPECT_NEAR(count.Pixels(), c.pixels, 1e-3) << c.name;
    }
}

TEST(PixelCountTest, AClipLimitsRectanglesAndTrianglesButNotAClear) {
    PixelCount count;
    count.SetTarget(100, 200);
    const SDL_Rect clip{10, 10, 20, 20};
    count.SetClip(&clip);
    // The clip spans 10 to 30 both ways, so this rectangle keeps 20 columns and the 5 rows from 10
    // to 15.
    count.Rect({0, 0, 50, 15});
    EXPECT_DOUBLE_EQ(count.Pixels(), 20 * 5);
    // Reset drops the sum but not the clip: the 50 x 50 square that follows still counts only 20 x
    // 20.
    count.Reset();
    const std::vector<SDL_Vertex> square{At(0, 0), At(50, 0),  At(50, 50),
                                         At(0, 0), At(50, 50), At(0, 50)};
    count.Triangles(square.data(), square.size());
    EXPECT_NEAR(count.Pixels(), 400, 1e-3);
    count.Reset();
    count.Clear();
    EXPECT_DOUBLE_EQ(count.Pixels(), 100 * 200);
    // Null lifts the clip, and the rectangle from before now counts whole.
    count.SetClip(nullptr);
    count.Reset();
    count.Rect({0, 0, 50, 15});
    EXPECT_DOUBLE_EQ(count.Pixels(), 50 * 15);
}

TEST(PixelCountTest, AClearFillsTheTargetOfTheMomentAndResetStartsAgain) {
    PixelCount count;
    count.SetTarget(100, 200);
    count.Clear();
    count.SetTarget(10, 10);  // a texture being composed
    count.Clear();
    count.Rect({0, 0, 50, 50});
    // A new target leaves the sum alone: 100 x 200 from the first clear, then 10 x 10 from the
    // second and 10 x 10 from the rectangle cut to the small target.
    EXPECT_DOUBLE_EQ(count.Pixels(), 20000 + 100 + 100);
    count.Reset();
    EXPECT_DOUBLE_EQ(count.Pixels(), 0);
}

}  // namespace
}  // namespace slicefall
