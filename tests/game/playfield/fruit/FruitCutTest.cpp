/*
 * Checks what happens to a fruit from the cut to the removal of its remains. CutIt creates a
 * holder with two halves, tells the subscribers and leaves the fruit alive until the frame ends;
 * the halves then fly apart, spin, shrink and vanish after their lifetime. The tests find holder
 * and halves by searching the whole engine, so those that cut repeatedly clear up after each
 * round. The last three tests cover the two components that remove objects, one by contact and one
 * by time.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/animation/Animator.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CircleCollider.h"
#include "engine/physics/PhysicsBody.h"
#include "engine/render/ParticleEffect.h"
#include "engine/render/SpriteRenderer.h"
#include "game/playfield/fruit/DelayDestroyer.h"
#include "game/playfield/fruit/Destroyer.h"
#include "game/playfield/fruit/Fruit.h"
#include "game/playfield/fruit/FruitCutSlices.h"
#include "game/playfield/fruit/FruitScene.h"
#include "game/playfield/fruit/FruitSlice.h"

namespace slicefall::fruit_test {
namespace {

class FruitCutTest : public FruitScene {
  protected:
    Fruit& Launch(Vector2 position, Vector2 velocity) {
        auto& fruit = engine.Instantiate<Fruit>(*fruitTemplate, nullptr, Vector3{position});
        fruit.Rigid()->SetVelocity(velocity);
        return fruit;
    }

    // Finds halves anywhere in the engine, including those of earlier cuts, and not just those of
    // the latest holder.
    std::vector<FruitSlice*> Halves() const { return engine.FindAll<FruitSlice>(); }
    FruitCutSlices* Holder() const { return engine.FindFirst<FruitCutSlices>(); }
};

// Returns the orders in child order. Every child of the centre must have a SpriteRenderer, as the
// result is used without a check.
std::vector<int> PictureOrders(const FruitSlice& slice) {
    std::vector<int> orders;
    for (const Transform* child : slice.Center()->GetTransform().Children()) {
        orders.push_back(child->Object().GetBehaviour<SpriteRenderer>()->SortingOrder());
    }
    return orders;
}

TEST_F(FruitCutTest, HalvesDrawJustAboveTheCuttingTracksLayer) {
    struct Row {
        int index;
        std::vector<int> orders;
    };
    // The base order is 10 + 20 x index, so cutter 3 gives 10 + 60 = 70, and the second picture of
    // a half lies one above the first.
    const Row rows[] = {{0, {10, 11}}, {3, {70, 71}}};
    for (const Row& row : rows) {
        SCOPED_TRACE("cutter " + std::to_string(row.index));
        Launch({0, 5}, {0, -2}).CutIt(row.index);
        ASSERT_EQ(Halves().size(), 2u);
        for (FruitSlice* half : Halves()) {
            EXPECT_EQ(PictureOrders(*half), row.orders);
            EXPECT_EQ(half->Order(), row.orders[0]);
        }
        EXPECT_EQ(Holder()->Order(), row.orders[0]);
        // Leftovers would be counted in the next row, where exactly two halves are expected.
        for (FruitSlice* half : Halves()) {
            engine.DestroyAtOnce(half->Object());
        }
        engine.DestroyAtOnce(Holder()->Object());
    }
}

TEST_F(FruitCutTest, CuttingAFallingFruitSplitsItAndRemovesItAtTheEndOfTheFrame) {
    Fruit& fruit = Launch({1, 5}, {2, -6});
    // The plain reference is unusable once the fruit is destroyed; the Ref can still be asked
    // afterwards.
    Ref<Fruit> watched = fruit;
    std::vector<Fruit*> cut;
    fruit.Cut().Subscribe([&](Fruit& which) {
        cut.push_back(&which);
        EXPECT_EQ(Halves().size(), 2u) << "the halves exist before subscribers hear of it";
    });

    fruit.CutIt(1);
    // The second call in the same frame must do nothing: no second announcement and no further
    // halves.
    fruit.CutIt(1);

    EXPECT_EQ(cut, std::vector<Fruit*>{&fruit}) << "cut once";
    ASSERT_EQ(Halves().size(), 2u);
    ASSERT_TRUE(watched) << "still readable in this frame";
    EXPECT_EQ(fruit.Rigid()->Velocity(), Vector2(2, -6));
    const FruitCutSlices* holder = Holder();
    EXPECT_EQ(holder->GetTransform().Position(), Vector3(1, 5, 0));
    const FruitSlice* halves[2] = {holder->Slice(0), holder->Slice(1)};
    for (const FruitSlice* half : halves) {
        ASSERT_NE(half, nullptr);
        EXPECT_EQ(half->GetTransform().Position(), Vector3(1, 5, 0));
        // The halves take half of the fruit's vertical speed, -6 / 2 = -3, and none of its
        // sideways speed of 2.
        EXPECT_EQ(const_cast<FruitSlice*>(half)->Rigid()->Velocity(), Vector2(0, -3));
    }
    EXPECT_EQ(halves[0]->Angle(), 0.0f);
    EXPECT_EQ(halves[0]->LocalAngularVelocity(), 50.0f);
    EXPECT_EQ(halves[1]->Angle(), 90.0f);
    EXPECT_EQ(halves[1]->LocalAngularVelocity(), -50.0f);
    EXPECT_NEAR(halves[0]->GetTransform().Rotation().ZDegrees(), 180.0f, 1e-3f);
    EXPECT_NEAR(halves[1]->GetTransform().Rotation().ZDegrees(), 0.0f, 1e-3f);
    // The width of the centre is the sine of the half's angle: sin 0 = 0 for the first, which
    // starts edge-on, and sin 90 = 1 for the second, which starts at full width.
    EXPECT_NEAR(halves[0]->Center()->GetTransform().LocalScale().x, 0.0f, 1e-6f);
    EXPECT_NEAR(halves[1]->Center()->GetTransform().LocalScale().x, 1.0f, 1e-6f);

    // The end of this frame removes the fruit but not the halves, which live on without it.
    Run(1);
    EXPECT_FALSE(watched);
    EXPECT_EQ(Halves().size(), 2u);
}

TEST_F(FruitCutTest, TheFirstHalfIsAlwaysPushedRightAndTheSecondLeft) {
    // Repeated so that a direction which varied from cut to cut would show up. The two pushes must
    // also be equal in strength, as the sideways speeds mirror each other.
    for (int i = 0; i < 20; ++i) {
        Launch({0, 5}, {0, 0}).CutIt(0);
        FruitCutSlices* holder = Holder();
        FruitSlice* first = holder->Slice(0);
        FruitSlice* second = holder->Slice(1);
        // The push acts over the first fixed step, which may fall in the second frame.
        Run(2);
        EXPECT_GT(first->Rigid()->Velocity().x, 0.0f);
        EXPECT_LT(second->Rigid()->Velocity().x, 0.0f);
        EXPECT_NEAR(first->Rigid()->Velocity().x, -second->Rigid()->Velocity().x, 1e-4f);
        engine.DestroyAtOnce(first->Object());
        engine.DestroyAtOnce(second->Object());
        engine.DestroyAtOnce(holder->Object());
    }
}

TEST_F(FruitCutTest, HalvesPlacedInTheTemplateAreUsedAndNoneAreMade) {
    const Template sliceTemplate = *FruitTemplateBuilder::MakeSliceTemplate(data.kinds[0]);
    auto prefilled = std::make_shared<const Template>(Template{
        "Prefilled", [sliceTemplate](SceneObject& root) {
            auto& slices = root.AddBehaviour<FruitCutSlices>();
            for (std::size_t slot = 0; slot < 2; ++slot) {
                SceneObject& half = root.GetEngine().CreateObject("Half", &root.GetTransform());
                // Runs the build function on a child that already exists, so the half sits below
                // the holder instead of being created as an object of its own.
                sliceTemplate.build(half);
                slices.SetSlice(slot, half.GetBehaviour<FruitSlice>());
            }
        }});
    Fruit& fruit = Launch({2, 4}, {0, -4});
    // Must come before CutIt, which builds the holder from this template. Finding both slots
    // filled, it adds no halves, so the total stays at two.
    fruit.SetSlicesTemplate(prefilled);
    fruit.CutIt(2);

    const FruitCutSlices* holder = Holder();
    ASSERT_EQ(Halves().size(), 2u);
    for (std::size_t slot = 0; slot < 2; ++slot) {
        EXPECT_EQ(holder->Slice(slot)->GetTransform().Parent(), &holder->GetTransform());
        // Prefilled halves get the same treatment as created ones: order 10 + 20 x 2 = 50 and half
        // the falling speed, -4 / 2 = -2.
        EXPECT_EQ(holder->Slice(slot)->Order(), 50);
        EXPECT_EQ(holder->Slice(slot)->Rigid()->Velocity(), Vector2(0, -2));
    }
}

TEST_F(FruitCutTest, AfterTheirLifetimeHalvesAndHolderAreGoneEvenIfOneWasTakenEarlier) {
    Launch({0, 5}, {0, 0}).CutIt(0);
    Ref<FruitCutSlices> holder = Holder();
    Ref<FruitSlice> first = holder->Slice(0);
    Ref<FruitSlice> second = holder->Slice(1);
    Run(1, kExactFrame);
    // One half disappears early, so the later removal meets an empty place. It must still remove
    // the other half and the holder without logging an error.
    engine.Destroy(second->Object());
    // Its lifetime starts on its first frame, one frame after the cut.
    Run(79, kExactFrame);
    EXPECT_TRUE(holder);
    EXPECT_TRUE(first);
    EXPECT_FALSE(second);
    // Holder and first half are alive after 80 frames and gone after 82, which leaves the end of
    // the lifetime a window of two frames.
    Run(2, kExactFrame);
    EXPECT_FALSE(holder);
    EXPECT_FALSE(first);
    EXPECT_EQ(ErrorCount(), 0u);
}

TEST_F(FruitCutTest, AHalfSpinsAboutItsAxisAndShrinksEveryFrame) {
    Launch({0, 5}, {0, 0}).CutIt(0);
    FruitSlice& second = *Holder()->Slice(1);
    Run(1, kExactFrame);
    // The spin of the body is only held to a range, while the turn about the half's own axis is
    // checked exactly below.
    const float spin = second.Rigid()->AngularVelocity();
    EXPECT_GE(spin, 10.0f);
    EXPECT_LE(spin, 100.0f);
    // The size is multiplied by this factor once a frame, so after two frames it is the square of
    // the factor and not 1 minus twice the loss.
    const float shrink = 1.0f - 0.7f * kExactFrame;
    for (int frame = 1; frame <= 2; ++frame) {
        // The first pass checks the frame that has already run above; only the second needs
        // another.
        if (frame == 2) {
            Run(1, kExactFrame);
        }
        const float angle = 90.0f - 50.0f * kExactFrame * static_cast<float>(frame);
        EXPECT_FLOAT_EQ(second.Angle(), angle);
        // The turn changes the width of the centre, while the shrinking acts on the half itself.
        // They sit on different transforms, so each can be checked on its own.
        EXPECT_FLOAT_EQ(second.Center()->GetTransform().LocalScale().x,
                        std::sin(angle * Quaternion::kRadiansPerDegree));
        const float scale = std::pow(shrink, static_cast<float>(frame));
        EXPECT_FLOAT_EQ(second.GetTransform().LocalScale().y, scale);
        EXPECT_FLOAT_EQ(second.GetTransform().LocalScale().z, scale);
    }
}

TEST_F(FruitCutTest, AKillZoneRemovesWhateverEntersByItsBody) {
    struct Row {
        const char* name;
        bool bodyOnParent;
    };
    const Row rows[] = {{"a collider on a child goes with its body", true},
                        {"a collider without a body goes alone", false}};
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        SceneObject& zone = engine.CreateObject("Kill zone");
        zone.GetTransform().SetPosition({0, 0, 0});
        if (!row.bodyOnParent) {
            // Box2D pairs a bodiless collider only with a dynamic body.
            auto& zoneBody = zone.AddBehaviour<PhysicsBody>();
            // A dynamic body would fall away; without gravity the zone stays at height 0.
            zoneBody.SetGravityScale(0.0f);
        }
        auto& box = zone.AddBehaviour<BoxCollider>();
        box.SetSize({10, 1});
        box.SetIsTrigger(true);
        zone.AddBehaviour<Destroyer>();

        SceneObject& root = engine.CreateObject("Falling");
        root.GetTransform().SetPosition({0, 3, 0});
        SceneObject& part = engine.CreateObject("Part", &root.GetTransform());
        if (row.bodyOnParent) {
            root.AddBehaviour<PhysicsBody>();
        }
        part.AddBehaviour<CircleCollider>().SetRadius(0.3f);
        // Root and part are watched separately, because the rows differ in which of them survives.
        Ref<SceneObject> rootRef = root;
        Ref<SceneObject> partRef = part;
        // Stops as soon as the part is gone. The limit of 120 frames turns a miss into a failed
        // check instead of an endless loop.
        for (int frame = 0; frame < 120 && partRef; ++frame) {
            if (!row.bodyOnParent) {
                // Without a body nothing makes the part fall, so its parent is lowered by hand.
                // The circle's lower edge meets the zone's top at 0.5 when the centre is at 0.8,
                // after (3 - 0.8) / 0.05 = 44 steps.
                root.GetTransform().SetPosition({0, 3.0f - 0.05f * static_cast<float>(frame), 0});
            }
            Run(1);
        }
        EXPECT_FALSE(partRef);
        // With a body on the parent the whole object goes, and the part with it. Without one only
        // the part goes and its parent stays.
        EXPECT_EQ(static_cast<bool>(rootRef), !row.bodyOnParent);
        if (rootRef) {
            engine.DestroyAtOnce(*rootRef);
        }
        engine.DestroyAtOnce(zone);
    }
}

TEST_F(FruitCutTest, DelayDestroyerGoesAFramePlusItsDelayAfterItStarts) {
    using Type = DelayDestroyer::Type;
    struct Row {
        const char* name;
        Type type;
        float seconds;
        bool effectSet;
        int lastAliveFrame;
        bool error;
    };
    // The last frame alive grows with the delay: 4 for 0.25 s, 8 for 0.5 s. It is never below 1,
    // so a delay of 0 and a missing animator both end in the second frame; the missing animator
    // also logs one error.
    const Row rows[] = {
        {"custom 0 outlives its first frame", Type::Custom, 0.0f, false, 1, false},
        {"custom delay", Type::Custom, 0.25f, false, 4, false},
        {"particle effect set", Type::Particle, 0.25f, true, 4, false},
        {"particle effect found on the object", Type::Particle, 0.5f, false, 8, false},
        {"animator: its state's length over its speed", Type::Animator, 0.5f, true, 4, false},
        {"animator missing: removed at once", Type::Animator, 1.0f, false, 1, true},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // Errors are counted per row, so those of earlier rows must not remain in the log.
        engine.GetLog().Clear();
        const Template source{"Effect", [row](SceneObject& root) {
                                  auto& effect = root.AddBehaviour<ParticleEffect>();
                                  effect.SetDuration(row.seconds);
                                  auto& destroyer = root.AddBehaviour<DelayDestroyer>();
                                  destroyer.SetType(row.type);
                                  destroyer.SetDelay(row.seconds);
                                  // The flag has two meanings: in an Animator row it adds the
                                  // animator, in a Particle row it hands the effect to the
                                  // destroyer. Without it the Particle row has to find the effect
                                  // on its own object.
                                  if (row.effectSet && row.type == Type::Animator) {
                                      // Half a second played at double speed: 0.25 s.
                                      root.AddBehaviour<Animator>().AddState(
                                          "Burst", AnimationClip(row.seconds), 2.0f);
                                  } else if (row.effectSet) {
                                      destroyer.SetParticleSystem(&effect);
                                  }
                              }};
        Ref<SceneObject> object = engine.Instantiate(source, nullptr, {});
        for (int frame = 1; frame <= row.lastAliveFrame; ++frame) {
            Run(1, kExactFrame);
            // Stops the test at the first early removal and reports the frame.
            ASSERT_TRUE(object) << "gone after frame " << frame;
        }
        Run(1, kExactFrame);
        EXPECT_FALSE(object);
        EXPECT_EQ(ErrorCount(), row.error ? 1u : 0u);
    }
}

TEST_F(FruitCutTest, DelayDestroyerTimeComesFromItsType) {
    SceneObject& object = engine.CreateObject("Effect");
    object.AddBehaviour<ParticleEffect>().SetDuration(0.75f);
    auto& destroyer = object.AddBehaviour<DelayDestroyer>();
    destroyer.SetDelay(0.3f);
    EXPECT_EQ(destroyer.GetTime(), 0.3f);
    destroyer.SetType(DelayDestroyer::Type::Particle);
    EXPECT_THROW(destroyer.GetTime(), std::logic_error) << "created as Custom: none looked up";
    // Once the effect is handed over, its duration of 0.75 counts and the delay of 0.3 no longer
    // does.
    destroyer.SetParticleSystem(object.GetBehaviour<ParticleEffect>());
    EXPECT_EQ(destroyer.GetTime(), 0.75f);
    destroyer.SetType(DelayDestroyer::Type::Animator);
    // The effect set earlier is no substitute: each type reads its own source and throws when that
    // is absent.
    EXPECT_THROW(destroyer.GetTime(), std::logic_error);
    auto& animator = object.AddBehaviour<Animator>();
    // A clip of 1.5 s at half speed takes 1.5 / 0.5 = 3 s.
    animator.AddState("Fade", AnimationClip(1.5f), 0.5f);
    destroyer.SetAnim(&animator);
    EXPECT_FLOAT_EQ(destroyer.GetTime(), 3.0f);
}

}  // namespace
}  // namespace slicefall::fruit_test
