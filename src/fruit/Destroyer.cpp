#include "fruit/Destroyer.h"

#include "fruit/PlayfieldStats.h"

#include "platform/Collider2D.h"
#include "platform/Engine.h"
#include "platform/Rigidbody2D.h"

namespace slicefall {

void Destroyer::OnTriggerEnter(Collider2D& other) {
    // A collider on a child of the body must take the whole body with it.
    Rigidbody2D* body = other.AttachedRigidbody();
    SceneObject& victim = body != nullptr ? body->Object() : other.Object();
    if (victim.CompareTag("Fruit") && !victim.IsDestroying()) {
        ++PlayfieldStats::Current().lost;
    }
    GetEngine().Destroy(victim);
}

}  // namespace slicefall
