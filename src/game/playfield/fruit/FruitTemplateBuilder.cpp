/*
 * Builds the recipes that fruit are created from, nested in the order a fruit lives through them:
 * the fruit's template holds that of its cut slices, which holds that of a single half. Making a
 * template creates no scene objects; its function does so when the template is instantiated, on
 * the root object it is given. One kind supplies the radius, colours and gravity scale for the
 * whole fruit and its halves, so the pieces match what was cut.
 */
#include "game/playfield/fruit/FruitTemplateBuilder.h"

#include "engine/physics/CircleCollider.h"
#include "engine/physics/PhysicsBody.h"
#include "engine/render/BasicShapes.h"
#include "engine/render/ParticleEffect.h"
#include "engine/render/ShapeRegistry.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/scene/Engine.h"
#include "game/playfield/fruit/DelayDestroyer.h"
#include "game/playfield/fruit/Fruit.h"
#include "game/playfield/fruit/FruitCutSlices.h"
#include "game/playfield/fruit/FruitSlice.h"

namespace slicefall {

namespace {

// The flesh sits inside the peel, so a rim of peel shows around the cut face.
constexpr float kFleshShare = 0.85f;

// The sprite a kind names, drawn as `plain` where there is no atlas; `plain` without a name.
ShapeName Look(SceneObject& object, const std::string& sprite, ShapeName plain) {
    return sprite.empty() ? plain : ShapeRegistry::Of(object.GetEngine()).Alias(sprite, plain);
}

SpriteRenderer& AddPicture(SceneObject& object, ShapeName shape, Color color, Vector2 size) {
    auto& renderer = object.AddBehaviour<SpriteRenderer>();
    renderer.SetShape(shape);
    renderer.SetColor(color);
    renderer.SetSize(size);
    return renderer;
}

// Zero drag keeps the sideways speed constant in flight, which the spawner's launch solve counts
// on when it divides distance by fall time.
PhysicsBody& AddDynamicBody(SceneObject& object, float gravityScale) {
    auto& body = object.AddBehaviour<PhysicsBody>();
    body.SetBodyType(PhysicsBody::Motion::Dynamic);
    body.SetGravityScale(gravityScale);
    body.SetLinearDrag(0.0f);
    return body;
}

void AddTriggerDisc(SceneObject& object, float radius) {
    auto& collider = object.AddBehaviour<CircleCollider>();
    collider.SetRadius(radius);
    collider.SetIsTrigger(true);
    // The mask is the full set of layers minus the fruit bit, which keeps fruit and slices out of
    // each other's reach while other layers can still meet them.
    collider.SetLayer(FruitTemplateBuilder::FRUIT_LAYER,
                      Collider::ALL_LAYERS & ~FruitTemplateBuilder::FRUIT_LAYER);
}

}  // namespace

std::shared_ptr<const Template> FruitTemplateBuilder::MakeSliceTemplate(
    const FruitData::Kind& kind) {
    // The kind is captured by value because the function runs at instantiation, when the reference
    // passed in may no longer be valid.
    return std::make_shared<const Template>(Template{
        "FruitSlice " + kind.name, [kind](SceneObject& root) {
            root.SetTag(SLICE_TAG);
            const float radius = kind.radius;
            AddDynamicBody(root, kind.gravityScale);
            AddTriggerDisc(root, radius);
            Engine& engine = root.GetEngine();
            // The pictures hang under a centre of their own, so squashing its width for the spin
            // leaves the root, with its body and disc, alone.
            SceneObject& center = engine.CreateObject("Center", &root.GetTransform());
            SceneObject& peel = engine.CreateObject("Peel", &center.GetTransform());
            SceneObject& flesh = engine.CreateObject("Flesh", &center.GetTransform());
            // A half is as wide as the whole fruit and half as tall: a radius of 0.4 gives a peel
            // of 0.8 by 0.4 and a flesh of 0.68 by 0.34.
            auto& peelPicture =
                AddPicture(peel, Look(root, kind.sprites.peel, BasicShapes::HALF_DISC), kind.color,
                           {2.0f * radius, radius});
            auto& fleshPicture =
                AddPicture(flesh, Look(root, kind.sprites.flesh, BasicShapes::HALF_DISC),
                           kind.sliceColor, {2.0f * radius * kFleshShare, radius * kFleshShare});
            auto& slice = root.AddBehaviour<FruitSlice>();
            slice.SetCenter(&center);
            // The peel comes first: the slice numbers its pictures upwards in this order, so the
            // flesh is drawn above it. The body is not handed over, as the slice finds it on its
            // own object.
            slice.SetRendersInSortingOrder({&peelPicture, &fleshPicture});
        }});
}

std::shared_ptr<const Template> FruitTemplateBuilder::MakeSlicesTemplate(
    const FruitData::Kind& kind, const FruitData& data) {
    std::shared_ptr<const Template> slice = MakeSliceTemplate(kind);
    const float lifeTime = data.sliceLifeTime;
    const float splashDuration = data.splashDuration;
    return std::make_shared<const Template>(Template{
        "FruitCutSlices " + kind.name, [kind, slice, lifeTime, splashDuration](SceneObject& root) {
            auto& slices = root.AddBehaviour<FruitCutSlices>();
            slices.SetSliceTemplate(slice);
            slices.SetLifeTime(lifeTime);
            SceneObject& splash = root.GetEngine().CreateObject("Splash", &root.GetTransform());
            auto& effect = splash.AddBehaviour<ParticleEffect>();
            effect.SetColor(kind.sliceColor);
            effect.SetDuration(splashDuration);
            // The splash carries its own destroyer, so its end follows the effect and not the
            // lifetime of the slices.
            auto& destroyer = splash.AddBehaviour<DelayDestroyer>();
            destroyer.SetType(DelayDestroyer::Type::Particle);
            destroyer.SetParticleSystem(&effect);
        }});
}

std::shared_ptr<const Template> FruitTemplateBuilder::MakeFruitTemplate(const FruitData::Kind& kind,
                                                                        const FruitData& data) {
    // Made once per fruit template and shared by the fruit created from it, so a cut needs no new
    // template.
    std::shared_ptr<const Template> slices = MakeSlicesTemplate(kind, data);
    return std::make_shared<const Template>(Template{
        "Fruit " + kind.name, [kind, slices](SceneObject& root) {
            root.SetTag(Fruit::TAG);
            auto& body = AddDynamicBody(root, kind.gravityScale);
            AddTriggerDisc(root, kind.radius);
            auto& picture = AddPicture(root, Look(root, kind.sprites.whole, BasicShapes::CIRCLE),
                                       kind.color, {2.0f * kind.radius, 2.0f * kind.radius});
            picture.SetSortingOrder(FRUIT_SORTING_ORDER);
            auto& fruit = root.AddBehaviour<Fruit>();
            fruit.SetSlicesTemplate(slices);
            fruit.SetRigid(&body);
            fruit.SetJuiceColor(kind.sliceColor);
        }});
}

std::vector<std::shared_ptr<const Template>> FruitTemplateBuilder::MakeFruitTemplates(
    const FruitData& data) {
    std::vector<std::shared_ptr<const Template>> templates;
    for (const FruitData::Kind& kind : data.kinds) {
        templates.push_back(MakeFruitTemplate(kind, data));
    }
    return templates;
}

}  // namespace slicefall
