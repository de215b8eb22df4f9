/*
 * Watches the pointer each frame and raises the click event when a press and its release both land
 * on the object's active colliders. OnFrame keeps the result of the press in _pressed until the
 * release, PointerOnCollider turns the pointer into a world point and tests it with Contains, and
 * Click then applies the intractable flag and the UI filter. Without a main camera nothing counts
 * as hit.
 */
#include "game/screens/widgets/ColliderButton.h"

#include <algorithm>
#include <cmath>

#include "engine/physics/BoxCollider.h"
#include "engine/physics/CircleCollider.h"
#include "engine/render/Camera.h"
#include "engine/scene/Engine.h"
#include "engine/ui/EventSystem.h"

namespace slicefall {

namespace {
// Moves the point into the collider's own axes, where a box is a range check and a circle a
// distance check. For a box turned 90 degrees, a point 1 above its centre becomes x = 1, y = 0.
// Scales are taken as absolute values, so a mirrored object can still be hit; a collider of any
// other kind never is.
bool Contains(const Collider& collider, Vector2 point) {
    const Transform& transform = collider.GetTransform();
    const Vector3 scale = transform.WorldScale();
    const Vector3 centre =
        transform.TransformPoint({collider.Offset().x, collider.Offset().y, 0.0f});
    // Into the collider's own axes: undo its rotation about z.
    const float angle = -transform.Rotation().ZDegrees() * Quaternion::kRadiansPerDegree;
    const float dx = point.x - centre.x;
    const float dy = point.y - centre.y;
    const float x = dx * std::cos(angle) - dy * std::sin(angle);
    const float y = dx * std::sin(angle) + dy * std::cos(angle);
    if (const auto* box = dynamic_cast<const BoxCollider*>(&collider)) {
        return std::fabs(x) <= 0.5f * box->Size().x * std::fabs(scale.x) &&
               std::fabs(y) <= 0.5f * box->Size().y * std::fabs(scale.y);
    }
    if (const auto* circle = dynamic_cast<const CircleCollider*>(&collider)) {
        // The larger axis scale wins, so the circle stays round: radius 0.5 at scale (2, 3) is
        // tested as 1.5.
        const float radius = circle->Radius() * std::max(std::fabs(scale.x), std::fabs(scale.y));
        return x * x + y * y <= radius * radius;
    }
    return false;
}
}  // namespace

void ColliderButton::AddIgnoreUIRayCast(RectTransform* rect) {
    // Entries are only compared, never followed. One added twice needs two removals, since
    // RemoveIgnoreUIRayCast erases just the first match.
    _ignoreUIRayCast.push_back(rect);
}

void ColliderButton::RemoveIgnoreUIRayCast(RectTransform* rect) {
    const auto it = std::find(_ignoreUIRayCast.begin(), _ignoreUIRayCast.end(), rect);
    if (it != _ignoreUIRayCast.end()) {
        _ignoreUIRayCast.erase(it);
    }
}

bool ColliderButton::PointerOnCollider() const {
    const Camera* camera = Camera::Main(GetEngine());
    if (camera == nullptr) {
        return false;
    }
    const Vector2 pixels = GetEngine().GetInput().PointerPosition();
    const Vector3 world = camera->ScreenToWorld({pixels.x, pixels.y, 0.0f});
    for (const Collider* collider : Object().GetBehaviours<Collider>()) {
        if (collider->IsActiveAndEnabled() && Contains(*collider, world.XY())) {
            return true;
        }
    }
    return false;
}

void ColliderButton::OnFrame() {
    const Input& input = GetEngine().GetInput();
    if (input.PointerDown()) {
        _pressed = PointerOnCollider();
    }
    // Tested separately from the press rather than as its alternative, so a tap that starts and
    // ends within one frame still clicks.
    if (input.PointerUp()) {
        const bool click = _pressed && PointerOnCollider();
        _pressed = false;
        if (click) {
            Click();
        }
    }
}

void ColliderButton::Click() {
    if (!_intractable) {
        return;
    }
    const Input& input = GetEngine().GetInput();
    if (const EventSystem* ui = EventSystem::Current(GetEngine());
        ui != nullptr && ui->IsPointerOverUi(input.FirstTouchFingerId())) {
        if (_ignoreUIRayCast.empty()) {
            return;
        }
        // A single hit outside the ignore list drops the click; it goes through only when every UI
        // hit is on the list.
        for (const EventSystem::RaycastResult& hit : ui->RaycastAll(input.PointerPosition())) {
            if (std::find(_ignoreUIRayCast.begin(), _ignoreUIRayCast.end(), hit.rect) ==
                _ignoreUIRayCast.end()) {
                return;
            }
        }
    }
    _onClick.Raise();
}

}  // namespace slicefall
