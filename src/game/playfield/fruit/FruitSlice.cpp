/*
 * Carries one half of a cut fruit through its flight: the physics body moves and turns it, while a
 * per-frame step advances a separate fake angle and scales the half down. The fake angle acts on
 * the centre object's width and the shrinking on the slice's own object, so neither scale
 * overwrites the other. The centre, the pictures and the body may be missing, and the methods then
 * skip that part.
 */
#include "game/playfield/fruit/FruitSlice.h"

#include <cmath>

#include "engine/math/Quaternion.h"
#include "engine/physics/ForceMode.h"
#include "engine/physics/PhysicsBody.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/scene/Engine.h"

namespace slicefall {

namespace {

constexpr float kShrinkPerSecond = 0.7f;

}  // namespace

void FruitSlice::SetRendersInSortingOrder(std::vector<SpriteRenderer*> renderers) {
    _rendersInSortingOrder.assign(renderers.begin(), renderers.end());
}

int FruitSlice::Order() const {
    const SpriteRenderer* first =
        _rendersInSortingOrder.empty() ? nullptr : _rendersInSortingOrder.front().Get();
    return first != nullptr ? first->SortingOrder() : 0;
}

void FruitSlice::SetOrder(int order) {
    for (std::size_t i = 0; i < _rendersInSortingOrder.size(); ++i) {
        if (SpriteRenderer* renderer = _rendersInSortingOrder[i].Get()) {
            renderer->SetSortingOrder(order + static_cast<int>(i));
        }
    }
}

void FruitSlice::SetAngle(float angle) {
    if (SceneObject* center = _center.Get()) {
        Transform& transform = center->GetTransform();
        Vector3 scale = transform.LocalScale();
        // The sine turns the angle into a width: 0 degrees is edge-on with no width, 90 is full
        // width, and 270 gives -1, a mirrored picture.
        scale.x = std::sin(angle * Quaternion::kRadiansPerDegree);
        transform.SetLocalScale(scale);
    }
    _angle = angle;
}

void FruitSlice::SetRigid(PhysicsBody* rigid) {
    _rigid = rigid;
}

PhysicsBody* FruitSlice::Rigid() {
    // Looked up on first use, since the template builder does not set it.
    if (!_rigid) {
        _rigid = GetBehaviour<PhysicsBody>();
    }
    return _rigid.Get();
}

void FruitSlice::ApplyForce(Vector2 force) {
    if (PhysicsBody* body = Rigid()) {
        body->AddForce(force, ForceMode::Force);
    }
}

void FruitSlice::OnStart() {
    const float spin = GetEngine().GetRandom().Range(10.0f, 100.0f);
    if (PhysicsBody* body = Rigid()) {
        body->SetAngularVelocity(spin);
    }
}

void FruitSlice::OnFrame() {
    const float dt = GetEngine().GetTime().DeltaTime();
    SetAngle(Angle() + LocalAngularVelocity() * dt);
    Transform& transform = GetTransform();
    // The factor applies to the current scale, so the shrinking slows as the half gets smaller: a
    // frame of 0.02 s keeps 0.986 of the size.
    transform.SetLocalScale(transform.LocalScale() * (1.0f - kShrinkPerSecond * dt));
}

}  // namespace slicefall
