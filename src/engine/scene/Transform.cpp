/*
 * Computes world values by walking the parent links on each call; nothing is cached, so a moved
 * parent shows in its descendants at once. World setters convert to local values through the
 * parent's inverse. Links run both ways, _parent on one side and the sibling list on the other,
 * and SetParent changes both.
 */
#include "engine/scene/Transform.h"

#include <algorithm>
#include <stdexcept>

#include "engine/scene/Engine.h"
#include "engine/scene/SceneObject.h"

namespace slicefall {

namespace {
// An axis scaled to 0 cannot be undone; it gives 0 instead of infinity.
float SafeInverse(float value) {
    return value == 0.0f ? 0.0f : 1.0f / value;
}
}  // namespace

// Applies scale, rotation and position at each level, from this transform up to the root. With
// position 3 and scale 1 under a parent at 10 with scale 2, x = 1 becomes 4, then 28 - 10 = 18.
Vector3 Transform::TransformPoint(Vector3 local) const {
    Vector3 point = local;
    for (const Transform* t = this; t != nullptr; t = t->_parent) {
        const Vector3 scaled = Vector3::Scale(t->_localScale, point);
        // Most transforms (all of the UI) never turn; skip the rotation for them.
        const Quaternion& q = t->_localRotation;
        const bool turned = q.x != 0.0f || q.y != 0.0f || q.z != 0.0f;
        point = t->_localPosition + (turned ? q * scaled : scaled);
    }
    return point;
}

// Starts at the root and undoes each level in reverse order. In TransformPoint's example x = 18
// gives (18 - 10) / 2 = 4, then 4 - 3 = 1.
Vector3 Transform::InverseTransformPoint(Vector3 world) const {
    const Vector3 inParent = _parent != nullptr ? _parent->InverseTransformPoint(world) : world;
    const Vector3 offset = inParent - _localPosition;
    const Quaternion& q = _localRotation;
    const bool turned = q.x != 0.0f || q.y != 0.0f || q.z != 0.0f;
    const Vector3 unrotated = turned ? q.Inverse() * offset : offset;
    return {unrotated.x * SafeInverse(_localScale.x), unrotated.y * SafeInverse(_localScale.y),
            unrotated.z * SafeInverse(_localScale.z)};
}

Vector3 Transform::Position() const {
    return _parent != nullptr ? _parent->TransformPoint(_localPosition) : _localPosition;
}

void Transform::SetPosition(Vector3 position) {
    _localPosition = _parent != nullptr ? _parent->InverseTransformPoint(position) : position;
}

Quaternion Transform::Rotation() const {
    return _parent != nullptr ? _parent->Rotation() * _localRotation : _localRotation;
}

void Transform::SetRotation(Quaternion rotation) {
    _localRotation = _parent != nullptr ? _parent->Rotation().Inverse() * rotation : rotation;
}

Vector3 Transform::WorldScale() const {
    return _parent != nullptr ? Vector3::Scale(_parent->WorldScale(), _localScale) : _localScale;
}

// True for the transform itself too, which lets SetParent refuse it as its own parent.
bool Transform::IsChildOf(const Transform& ancestor) const {
    for (const Transform* t = this; t != nullptr; t = t->_parent) {
        if (t == &ancestor) {
            return true;
        }
    }
    return false;
}

void Transform::SetParent(Transform* parent, bool keepWorldPosition) {
    if (parent == _parent) {
        return;
    }
    if (parent != nullptr && parent->IsChildOf(*this)) {
        throw std::invalid_argument("'" + _owner.Name() + "' cannot become a child of itself");
    }
    // Read while the old parent still applies. Local scale is not adjusted, so a root put under a
    // parent of scale 2 doubles in world size.
    const Vector3 worldPosition = Position();
    const Quaternion worldRotation = Rotation();
    // Siblings() depends on _parent, so the erase comes before the change and the insert after it.
    std::erase(Siblings(), this);
    _parent = parent;
    Siblings().push_back(this);
    if (keepWorldPosition) {
        SetPosition(worldPosition);
        SetRotation(worldRotation);
    }
    for (const auto& behaviour : _owner.Behaviours()) {
        behaviour->OnParentChanged();
    }
    _owner.GetEngine().OnParentChanged(_owner);
}

std::vector<Transform*>& Transform::Siblings() const {
    return _parent != nullptr ? _parent->_children : _owner.GetEngine().RootList();
}

std::size_t Transform::SiblingIndex() const {
    const auto& siblings = Siblings();
    return static_cast<std::size_t>(std::find(siblings.begin(), siblings.end(), this) -
                                    siblings.begin());
}

void Transform::SetSiblingIndex(std::size_t index) {
    auto& siblings = Siblings();
    std::erase(siblings, this);
    // Clamped after the erase: of 4 siblings 3 are left, so MakeLastSibling's index 4 becomes 3,
    // the end.
    index = std::min(index, siblings.size());
    siblings.insert(siblings.begin() + static_cast<std::ptrdiff_t>(index), this);
}

void Transform::MakeLastSibling() {
    SetSiblingIndex(Siblings().size());
}

}  // namespace slicefall
