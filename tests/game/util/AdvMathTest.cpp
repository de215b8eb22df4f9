/*
 * Checks a quadratic solver and a set of easing curves against small tables of inputs and results.
 * The solver writes two roots through output parameters, so tests preset those and look at what is
 * left in them, including after a throw. Zero and NaN coefficients are covered as well, where the
 * outcome is a non-finite root and not an exception.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <exception>
#include <limits>

#include "game/util/AdvMath.h"
#include "game/util/NoSolutionException.h"

namespace slicefall {
namespace {

// The first output is (-b + sqrt(b^2 - 4ac)) / 2a and the second uses the minus sign. For 1, -3, 2
// the discriminant is 9 - 8 = 1, giving (3 + 1) / 2 = 2 and then (3 - 1) / 2 = 1.
TEST(AdvMathTest, SolveQuadraticGivesThePlusRootFirst) {
    struct Row {
        float a, b, c, solution1, solution2;
    };
    const Row rows[] = {
        {1.0f, -3.0f, 2.0f, 2.0f, 1.0f},
        {-1.0f, 3.0f, -2.0f, 1.0f, 2.0f},  // a < 0: the plus root is the smaller one
        {1.0f, -2.0f, 1.0f, 1.0f, 1.0f},   // zero discriminant: one double root
        {2.0f, 4.0f, 2.0f, -1.0f, -1.0f},
        {0.5f, 0.0f, -2.0f, 2.0f, -2.0f},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(::testing::Message() << row.a << "x^2 + " << row.b << "x + " << row.c);
        float s1 = 0.0f;
        float s2 = 0.0f;
        AdvMath::SolveQuadratic(row.a, row.b, row.c, s1, s2);
        EXPECT_FLOAT_EQ(s1, row.solution1);
        EXPECT_FLOAT_EQ(s2, row.solution2);
    }
}

TEST(AdvMathTest, NegativeDiscriminantThrowsAndLeavesTheOutputsAlone) {
    // Distinct values that are not roots, so any write before the throw would show. The
    // discriminant here is 0 - 4 = -4.
    float s1 = 7.0f;
    float s2 = 8.0f;
    EXPECT_THROW(AdvMath::SolveQuadratic(1.0f, 0.0f, 1.0f, s1, s2), NoSolutionException);
    EXPECT_EQ(s1, 7.0f);
    EXPECT_EQ(s2, 8.0f);
    // Callers may catch it as any standard exception.
    EXPECT_THROW(AdvMath::SolveQuadratic(-2.0f, 1.0f, -1.0f, s1, s2), std::exception);
}

TEST(AdvMathTest, ZeroLeadingCoefficientGivesNonFiniteRootsWithoutThrowing) {
    struct Row {
        float b, c;
    };
    // With a = 0 the discriminant is b squared, which is not negative, so nothing is thrown and
    // the division by zero decides the roots. For b = -2 they are 4 / 0, infinity, and 0 / 0, NaN.
    for (const Row& row : {Row{2.0f, 1.0f}, Row{-2.0f, 1.0f}, Row{0.0f, 1.0f}, Row{3.0f, 0.0f}}) {
        SCOPED_TRACE(::testing::Message() << "b=" << row.b << " c=" << row.c);
        float s1 = 0.0f;
        float s2 = 0.0f;
        EXPECT_NO_THROW(AdvMath::SolveQuadratic(0.0f, row.b, row.c, s1, s2));
        EXPECT_FALSE(std::isfinite(s1));
        EXPECT_FALSE(std::isfinite(s2));
    }
    float s1 = 0.0f;
    float s2 = 0.0f;
    AdvMath::SolveQuadratic(0.0f, 2.0f, 1.0f, s1, s2);
    EXPECT_TRUE(std::isnan(s1));  // (2 - 2) / 0
    EXPECT_EQ(s2, -std::numeric_limits<float>::infinity());
}

TEST(AdvMathTest, NanDiscriminantDoesNotThrowAndGivesNanRoots) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    float s1 = 0.0f;
    float s2 = 0.0f;
    // Comparisons with NaN are false, so a NaN discriminant does not count as negative.
    EXPECT_NO_THROW(AdvMath::SolveQuadratic(nan, 1.0f, 1.0f, s1, s2));
    EXPECT_TRUE(std::isnan(s1));
    EXPECT_TRUE(std::isnan(s2));
}

TEST(AdvMathTest, EasingCurves) {
    struct Row {
        float (*curve)(float);
        const char* name;
        float input, expected;
    };
    // The values fit t^2 for EaseIn and 1 - (1 - t)^2 for EaseOut: at -1 the latter gives 1 - 4 =
    // -3. The inverses, unlike the curves, limit their input to 0 to 1, so -5 gives 0 and 4 gives
    // 1.
    const Row rows[] = {
        {&AdvMath::EaseIn, "EaseIn", 0.5f, 0.25f},
        {&AdvMath::EaseIn, "EaseIn", 2.0f, 4.0f},  // no clamping
        {&AdvMath::EaseIn, "EaseIn", -1.0f, 1.0f},
        {&AdvMath::EaseOut, "EaseOut", 0.5f, 0.75f},
        {&AdvMath::EaseOut, "EaseOut", 2.0f, 0.0f},
        {&AdvMath::EaseOut, "EaseOut", -1.0f, -3.0f},
        {&AdvMath::InverseEaseIn, "InverseEaseIn", -5.0f, 0.0f},
        {&AdvMath::InverseEaseIn, "InverseEaseIn", 4.0f, 1.0f},
        {&AdvMath::InverseEaseIn, "InverseEaseIn", 0.25f, 0.5f},
        {&AdvMath::InverseEaseOut, "InverseEaseOut", -5.0f, 0.0f},
        {&AdvMath::InverseEaseOut, "InverseEaseOut", 4.0f, 1.0f},
        {&AdvMath::InverseEaseOut, "InverseEaseOut", 0.75f, 0.5f},
    };
    for (const Row& row : rows) {
        EXPECT_FLOAT_EQ(row.curve(row.input), row.expected) << row.name << "(" << row.input << ")";
    }
}

TEST(AdvMathTest, InversesUndoTheCurvesOnTheUnitInterval) {
    // Eleven points from 0 to 1 with both ends included. Outside that range the round trip fails:
    // EaseIn(-1) is 1, and its inverse returns 1.
    for (int i = 0; i <= 10; ++i) {
        const float t = static_cast<float>(i) / 10.0f;
        EXPECT_NEAR(AdvMath::InverseEaseIn(AdvMath::EaseIn(t)), t, 1e-6f) << t;
        EXPECT_NEAR(AdvMath::InverseEaseOut(AdvMath::EaseOut(t)), t, 1e-6f) << t;
    }
}

}  // namespace
}  // namespace slicefall
