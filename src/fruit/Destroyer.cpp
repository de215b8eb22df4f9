#include "fruit/Destroyer.h"

#include "fruit/PlayfieldStats.h"

#include "platform/Collider.h"
#include "platform/Engine.h"
#include "platform/PhysicsBody.h"

namespace slicefall {

void Destroyer::OnTriggerEntered(Collider& other) {
    // A collider on a child of the body must take the whole body with it.
    PhysicsBody* body = other.AttachedBody();
    SceneObject& victim = body != nullptr ? body->Object() : other.Object();
    if (victim.HasTag("Fruit") && !victim.IsDestroying()) {
        ++PlayfieldStats::Current().lost;
    }
    GetEngine().Destroy(victim);
}

}  // namespace slicefall
