/*
 * Throws two fruit halves apart from one point with opposite spins and pushes, then removes them
 * and itself when the lifetime ends. Simulate reads this object's position, so the object must
 * already stand where the fruit was cut. The lifetime runs from OnStart, whether or not Simulate
 * was called.
 */
#include "game/playfield/fruit/FruitCutSlices.h"

#include "engine/math/Quaternion.h"
#include "engine/math/Vector2.h"
#include "engine/physics/PhysicsBody.h"
#include "engine/scene/Engine.h"
#include "game/playfield/fruit/FruitSlice.h"

namespace slicefall {

namespace {

constexpr float kPushForce = 200.0f;
constexpr float kSpinSpeed = 50.0f;

}  // namespace

void FruitCutSlices::SetSlice(std::size_t slot, FruitSlice* slice) {
    // A slot outside the array makes at() throw std::out_of_range.
    _slices.at(slot) = slice;
}

FruitSlice* FruitCutSlices::Slice(std::size_t slot) const {
    return _slices.at(slot).Get();
}

int FruitCutSlices::Order() const {
    const FruitSlice* first = _slices[0].Get();
    return first != nullptr ? first->Order() : 0;
}

void FruitCutSlices::SetOrder(int order) {
    for (const Ref<FruitSlice>& slice : _slices) {
        if (slice) {
            slice->SetOrder(order);
        }
    }
}

void FruitCutSlices::Simulate(float currentVelocity, int order) {
    const Vector3 position = GetTransform().Position();
    for (Ref<FruitSlice>& slot : _slices) {
        // Halves already set through SetSlice are kept; only empty slots are filled, and only if
        // there is a template.
        if (!slot && _sliceTemplate) {
            slot = &GetEngine().Instantiate<FruitSlice>(*_sliceTemplate, nullptr, position);
        }
    }
    SetOrder(order);

    const float angles[2] = {0.0f, 90.0f};
    const float spins[2] = {kSpinSpeed, -kSpinSpeed};
    // The first half is turned upside down so the two cut faces meet.
    const float turns[2] = {180.0f, 0.0f};
    for (std::size_t i = 0; i < _slices.size(); ++i) {
        FruitSlice* slice = _slices[i].Get();
        if (slice == nullptr) {
            continue;
        }
        slice->GetTransform().SetPosition(position);
        slice->SetAngle(angles[i]);
        slice->SetLocalAngularVelocity(spins[i]);
        slice->GetTransform().SetRotation(Quaternion::Euler(0.0f, 0.0f, turns[i]));
        if (PhysicsBody* body = slice->Rigid()) {
            body->SetPosition(position.XY());
            // Each half keeps half of the fruit's vertical speed and has no sideways speed: 6
            // becomes 3.
            body->SetVelocity(Vector2{0.0f, currentVelocity} * 0.5f);
        }
    }

    Random& random = GetEngine().GetRandom();
    // Kept at -0.1 or below, so the vector cannot have zero length when normalised, and the first
    // half is pushed right and the second left. With a = -0.6 and b = 0.8 the forces are (120,
    // -160) and (-120, 160).
    const float a = random.Range(-1.0f, -0.1f);
    const float b = random.Range(-1.0f, 1.0f);
    const Vector2 direction = Vector2{a, b}.Normalized();
    if (FruitSlice* first = _slices[0].Get()) {
        first->ApplyForce(-direction * kPushForce);
    }
    if (FruitSlice* second = _slices[1].Get()) {
        second->ApplyForce(direction * kPushForce);
    }
}

void FruitCutSlices::OnStart() {
    StartRoutine(LifeRoutine(this, _lifeTime));
}

Routine FruitCutSlices::LifeRoutine(Ref<FruitCutSlices> self, float lifeTime) {
    co_await Wait::Seconds(lifeTime);
    if (!self) {
        co_return;
    }
    Engine& engine = self->GetEngine();
    // A kill zone may have taken a half already.
    for (const Ref<FruitSlice>& slice : self->_slices) {
        if (slice) {
            engine.Destroy(slice->Object());
        }
    }
    // Goes last, because the loop above still reads the halves from this object.
    engine.Destroy(self->Object());
}

}  // namespace slicefall
