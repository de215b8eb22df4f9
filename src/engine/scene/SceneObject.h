#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/scene/BehaviourTypes.h"
#include "engine/scene/Transform.h"

namespace slicefall {

class Behaviour;
class Engine;

// A named object of the scene with a transform and the behaviours attached to it.
// The engine owns it; hold a Ref<SceneObject> to refer to it across frames.
class SceneObject {
  public:
    SceneObject(Engine& engine, std::string name);
    ~SceneObject();
    SceneObject(const SceneObject&) = delete;
    SceneObject& operator=(const SceneObject&) = delete;

    Engine& GetEngine() const { return _engine; }
    Transform& GetTransform() { return _transform; }
    const Transform& GetTransform() const { return _transform; }
    LifeToken& Life() { return _life; }

    const std::string& Name() const { return _name; }
    void SetName(std::string name) { _name = std::move(name); }
    const std::string& Tag() const { return _tag; }
    void SetTag(std::string tag) { _tag = std::move(tag); }
    bool HasTag(std::string_view tag) const { return _tag == tag; }

    bool ActiveSelf() const { return _activeSelf; }
    bool ActiveInHierarchy() const { return _activeInHierarchy; }
    void SetActive(bool active);

    // A survivor is kept when the scene is cleared; it becomes a root object for that.
    bool SurvivesSceneChange() const { return _survivesSceneChange; }
    void SetSurvivesSceneChange(bool survives);

    // Set from the moment it is destroyed until it is freed: it gets no further steps.
    bool IsDestroying() const { return _destroyRequested || _dead; }

    // Adds a behaviour; its creation hook runs at once (or when the template being built is
    // complete), then its enabled hook if it is active.
    template <class T, class... Args>
    T& AddBehaviour(Args&&... args);

    // Answers are remembered per type until a behaviour comes or goes: the UI asks the same
    // questions of every object every frame.
    template <class T>
    T* GetBehaviour() const {
        const std::uint32_t key = BehaviourTypes::IdOf<T>();
        for (const LookupEntry& entry : _lookups) {
            if (entry.type == key) {
                return static_cast<T*>(entry.found);
            }
        }
        T* found = nullptr;
        for (const auto& behaviour : _behaviours) {
            if (auto* match = _types.As<T>(*behaviour, TypeIdOf(*behaviour))) {
                found = match;
                break;
            }
        }
        _lookups.push_back({key, found});
        return found;
    }
    template <class T>
    std::vector<T*> GetBehaviours() const {
        std::vector<T*> matches;
        for (const auto& behaviour : _behaviours) {
            if (auto* match = _types.As<T>(*behaviour, TypeIdOf(*behaviour))) {
                matches.push_back(match);
            }
        }
        return matches;
    }
    // Depth first, this object included.
    template <class T>
    T* GetBehaviourInChildren() const {
        if (T* own = GetBehaviour<T>()) {
            return own;
        }
        for (const Transform* child : _transform.Children()) {
            if (T* found = child->Object().GetBehaviourInChildren<T>()) {
                return found;
            }
        }
        return nullptr;
    }
    const std::vector<std::unique_ptr<Behaviour>>& Behaviours() const { return _behaviours; }
    BehaviourTypes& Types() const { return _types; }

  private:
    friend class Engine;
    friend class Behaviour;
    void Attach(std::unique_ptr<Behaviour> behaviour, std::uint32_t typeId);
    static std::uint32_t TypeIdOf(const Behaviour& behaviour);

    struct LookupEntry {
        std::uint32_t type;
        void* found;  // a T*, or null
    };

    Engine& _engine;
    BehaviourTypes& _types;  // the engine's
    std::string _name;
    std::string _tag;
    Transform _transform;
    std::vector<std::unique_ptr<Behaviour>> _behaviours;
    mutable std::vector<LookupEntry> _lookups;
    LifeToken _life;
    bool _activeSelf = true;
    bool _activeInHierarchy = true;
    bool _survivesSceneChange = false;
    bool _destroyRequested = false;
    bool _dead = false;
};

}  // namespace slicefall

#include "engine/scene/Behaviour.h"

namespace slicefall {

inline std::uint32_t SceneObject::TypeIdOf(const Behaviour& behaviour) {
    return behaviour._typeId;
}

template <class T, class... Args>
T& SceneObject::AddBehaviour(Args&&... args) {
    static_assert(std::is_base_of_v<Behaviour, T>, "only behaviours attach to scene objects");
    auto behaviour = std::make_unique<T>(std::forward<Args>(args)...);
    T& added = *behaviour;
    Attach(std::move(behaviour), BehaviourTypes::IdOf<T>());
    return added;
}

}  // namespace slicefall
