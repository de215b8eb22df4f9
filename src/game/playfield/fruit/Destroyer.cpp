#include "game/playfield/fruit/Destroyer.h"

#include "game/playfield/common/PlayfieldStats.h"

#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsBody.h"
#include "engine/scene/Engine.h"

namespace slicefall {

void Destroyer::OnTriggerEntered(Collider& other) {
    // A collider on a child of the body must take the whole body with it.
    PhysicsBody* body = other.AttachedBody();
    SceneObject& victim = body != nullptr ? body->Object() : other.Object();
    if (victim.HasTag("Fruit") && !victim.IsDestroying()) {
        ++PlayfieldStats::Of(GetEngine()).lost;
    }
    GetEngine().Destroy(victim);
}

}  // namespace slicefall
