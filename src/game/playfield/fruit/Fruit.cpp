/*
 * Carries out a cut in a fixed order: count it, spawn the halves, spray juice, play the sound,
 * raise the event and only then destroy the object. Subscribers therefore meet a fruit that is not
 * yet marked as being destroyed.
 */
#include "game/playfield/fruit/Fruit.h"

#include "engine/audio/Audio.h"
#include "engine/physics/PhysicsBody.h"
#include "engine/scene/Engine.h"
#include "game/look/GameSounds.h"
#include "game/look/Juice.h"
#include "game/playfield/common/PlayfieldStats.h"
#include "game/playfield/fruit/FruitCutSlices.h"

namespace slicefall {

void Fruit::SetRigid(PhysicsBody* rigid) {
    _rigid = rigid;
}

PhysicsBody* Fruit::Rigid() {
    if (!_rigid) {
        _rigid = GetBehaviour<PhysicsBody>();
    }
    return _rigid.Get();
}

void Fruit::CutIt(std::int32_t cutterIndex) {
    // A second blade in the same frame must not split the same fruit twice.
    if (Object().IsDestroying()) {
        return;
    }
    ++PlayfieldStats::Of(GetEngine()).cutByCutter[cutterIndex];
    PhysicsBody* body = Rigid();
    // A fruit without a body still splits; its halves then start with no vertical speed.
    const float verticalVelocity = body != nullptr ? body->Velocity().y : 0.0f;
    if (_slicesTemplate) {
        auto& slices = GetEngine().Instantiate<FruitCutSlices>(*_slicesTemplate, nullptr,
                                                               GetTransform().Position());
        // The halves' sorting order follows the cutter's band of 20: index 2 gives 50.
        slices.Simulate(verticalVelocity, cutterIndex * 20 + 10);
    }
    Juice::Of(GetEngine()).Spray(GetTransform().Position(), _juiceColor);
    Audio::Of(GetEngine()).Play(GameSounds::CUT, GetEngine());
    _cut.Raise(*this);
    GetEngine().Destroy(Object());
}

}  // namespace slicefall
