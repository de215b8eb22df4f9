/*
 * Stores local values and serves world values computed from them through the parents. Local
 * setters only write a field, while SetParent by default rewrites local position and rotation to
 * keep the world ones, so local values meant for a new parent are set after it.
 */
#pragma once

#include <cstddef>
#include <vector>

#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"

namespace slicefall {

class SceneObject;

// Where a scene object is: local position, rotation and scale relative to its parent,
// and its place among the parent's children.
class Transform {
  public:
    explicit Transform(SceneObject& owner) : _owner(owner) {}
    // The parent's list and the children point at this very object; a copy would not be linked.
    Transform(const Transform&) = delete;
    Transform& operator=(const Transform&) = delete;

    SceneObject& Object() const { return _owner; }

    Vector3 LocalPosition() const { return _localPosition; }
    void SetLocalPosition(Vector3 position) { _localPosition = position; }
    Quaternion LocalRotation() const { return _localRotation; }
    void SetLocalRotation(Quaternion rotation) { _localRotation = rotation; }
    Vector3 LocalScale() const { return _localScale; }
    void SetLocalScale(Vector3 scale) { _localScale = scale; }

    // World values.
    Vector3 Position() const;
    void SetPosition(Vector3 position);
    Quaternion Rotation() const;
    void SetRotation(Quaternion rotation);
    Vector3 WorldScale() const;

    Vector3 TransformPoint(Vector3 local) const;
    Vector3 InverseTransformPoint(Vector3 world) const;

    Transform* Parent() const { return _parent; }
    // Keeps the world position unless told otherwise; nullptr makes the object a root.
    void SetParent(Transform* parent, bool keepWorldPosition = true);
    bool IsChildOf(const Transform& ancestor) const;

    std::size_t ChildCount() const { return _children.size(); }
    // An index out of range throws std::out_of_range.
    Transform& GetChild(std::size_t index) const { return *_children.at(index); }
    // This is the live list: changing a child's parent or sibling index while looping over it
    // breaks the iteration.
    const std::vector<Transform*>& Children() const { return _children; }
    std::size_t SiblingIndex() const;
    void SetSiblingIndex(std::size_t index);
    void MakeFirstSibling() { SetSiblingIndex(0); }
    void MakeLastSibling();

  private:
    friend class Engine;
    // Const yet gives a mutable list, since the list belongs to the parent or the engine.
    std::vector<Transform*>& Siblings() const;

    SceneObject& _owner;
    // Null for a root, which the engine's root list holds instead.
    Transform* _parent = nullptr;
    // Not owned; their order is the sibling order.
    std::vector<Transform*> _children;
    Vector3 _localPosition;
    Quaternion _localRotation;
    // Starts at one, as a zero scale would collapse every point below it.
    Vector3 _localScale = Vector3::One();
};

}  // namespace slicefall
