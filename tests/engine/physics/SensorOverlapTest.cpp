/*
 * Compares b2TestOverlap with a verdict worked out through b2Distance, over two runs of 200,000
 * pairs. The first run scatters circles against boxes and other circles and asks in both argument
 * orders; the second sets circles almost in contact with a box. Both runs draw from one generator
 * with a fixed seed, so an added or moved draw changes every pair after it.
 */
#include <box2d/b2_distance.h>
#include <box2d/box2d.h>
#include <gtest/gtest.h>

#include <cmath>
#include <random>

namespace slicefall::testing {
namespace {

// Box2D's own overlap test: the general distance solver.
bool SolverOverlap(const b2Shape& a, const b2Shape& b, const b2Transform& xfA,
                   const b2Transform& xfB) {
    b2DistanceInput input;
    input.proxyA.Set(&a, 0);
    input.proxyB.Set(&b, 0);
    input.transformA = xfA;
    input.transformB = xfB;
    // A circle's proxy is a single point, so without the radii two circles would touch only where
    // their centres meet.
    input.useRadii = true;
    b2SimplexCache cache;
    // With a count of zero the solver starts afresh; otherwise it would read the cache's unset
    // indices.
    cache.count = 0;
    b2DistanceOutput output;
    b2Distance(&output, &cache, &input);
    // Overlapping shapes give a distance of zero, and the small margin lets contact blurred by
    // rounding count as touching.
    return output.distance < 10.0f * b2_epsilon;
}

// The overlap test Box2D calls for triggers answers as its solver does, for circles against
// circles and against turned and offset boxes, most of all where they barely touch.
TEST(SensorOverlap, AnswersAsBox2DsSolverDoes) {
    std::mt19937 random(7);
    std::uniform_real_distribution<float> unit(0.0f, 1.0f);
    const auto transform = [&](float range) {
        // A range of 10 puts each coordinate between -5 and 5.
        return b2Transform(b2Vec2(range * (unit(random) - 0.5f), range * (unit(random) - 0.5f)),
                           b2Rot(6.2831853f * unit(random)));
    };
    int touching = 0;
    int apart = 0;
    for (int i = 0; i < 200'000; ++i) {
        b2CircleShape circle;
        circle.m_radius = 0.1f + unit(random);
        circle.m_p.Set(unit(random) - 0.5f, unit(random) - 0.5f);
        b2PolygonShape box;
        box.SetAsBox(0.1f + 3.0f * unit(random), 0.1f + unit(random),
                     b2Vec2(unit(random) - 0.5f, unit(random) - 0.5f), unit(random));
        b2CircleShape other;
        other.m_radius = 0.1f + unit(random);
        const b2Transform xfA = transform(10.0f);
        const b2Transform xfB = transform(10.0f);
        // Both shapes are built in every round, so box and circle rounds use up the same number of
        // draws.
        const b2Shape& shape = i % 2 == 0 ? static_cast<const b2Shape&>(box) : other;
        const bool expected = SolverOverlap(circle, shape, xfA, xfB);
        ASSERT_EQ(b2TestOverlap(&circle, 0, &shape, 0, xfA, xfB), expected) << "pair " << i;
        // The transforms change places along with the shapes, so this is the same pair asked the
        // other way round.
        ASSERT_EQ(b2TestOverlap(&shape, 0, &circle, 0, xfB, xfA), expected) << "pair " << i;
        (expected ? touching : apart) += 1;
    }
    // Guards against a run where nearly every pair gives one answer, which would prove little.
    EXPECT_GT(touching, 10'000);
    EXPECT_GT(apart, 10'000);
    // Circles within a few thousandths of touching a box, beside its sides and its corners.
    for (int i = 0; i < 200'000; ++i) {
        const float hx = 0.1f + 3.0f * unit(random);
        const float hy = 0.1f + unit(random);
        b2PolygonShape box;
        box.SetAsBox(hx, hy);
        b2CircleShape circle;
        circle.m_radius = 0.1f + unit(random);
        // The polygon's own skin radius is part of the contact distance, so the gap lies within
        // 0.002 either way.
        const float reach = circle.m_radius + box.m_radius + 4e-3f * (unit(random) - 0.5f);
        b2Vec2 local;
        if (i % 2 == 0) {
            local.Set(hx + reach, hy * (2.0f * unit(random) - 1.0f));
        } else {
            // A quarter turn outward from the corner keeps that corner the nearest point of the
            // box.
            const float angle = 1.5707963f * unit(random);
            local.Set(hx + reach * std::cos(angle), hy + reach * std::sin(angle));
        }
        const b2Transform xfB = transform(10.0f);
        // The circle's centre stays at its own origin, so its random turn must not change the
        // answer.
        const b2Transform xfA(b2Mul(xfB, local), b2Rot(6.2831853f * unit(random)));
        const bool expected = SolverOverlap(circle, box, xfA, xfB);
        ASSERT_EQ(b2TestOverlap(&circle, 0, &box, 0, xfA, xfB), expected) << "near pair " << i;
    }
}

}  // namespace
}  // namespace slicefall::testing
