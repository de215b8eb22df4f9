#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/Connection.h"
#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "engine/scene/Routine.h"

namespace slicefall {

class Collider;
class Engine;
class SceneObject;
class Transform;

// Game code lives in behaviours. The engine calls the hooks below in its frame order:
// OnCreate when added, OnEnable / OnDisable whenever it becomes active and enabled or stops
// being so, OnStart before its first frame, OnFrame every frame, OnAfterFrame after every
// frame, OnQuit when the game quits and OnDestroy when it goes. OnTriggerEntered / OnTriggerLeft
// come from the physics stage when a collider of this object starts or stops touching another
// and one of them is a trigger; `other` is the collider on the far side.
class Behaviour {
  public:
    Behaviour() = default;
    virtual ~Behaviour() = default;
    Behaviour(const Behaviour&) = delete;
    Behaviour& operator=(const Behaviour&) = delete;

    SceneObject& Object() const { return *_object; }
    Transform& GetTransform() const;
    Engine& GetEngine() const;
    LifeToken& Life() { return _life; }

    bool Enabled() const { return _enabled; }
    void SetEnabled(bool enabled);
    bool IsActiveAndEnabled() const;
    // From the moment it (or its object) is destroyed until it is freed.
    bool IsDestroying() const { return _destroyRequested; }

    template <class T>
    T* GetBehaviour() const;
    // This behaviour as a T, or null; a table read after the first time a class is asked.
    template <class T>
    T* As();
    // The class it was made as (BehaviourTypes::IdOf).
    std::uint32_t TypeId() const { return _typeId; }

    // Frame routines hosted by this behaviour; they end when it is disabled or destroyed.
    RoutineHandle StartRoutine(Routine routine);
    void StopRoutine(const RoutineHandle& handle);
    void StopAllRoutines();
    std::size_t RoutineCount() const { return _routines.size(); }

    // Calls by name after a delay in game time; they end when this behaviour is destroyed.
    void ScheduleCall(std::string name, float delay, std::function<void()> call);
    void CancelScheduledCall(const std::string& name);
    bool IsCallScheduled(const std::string& name) const;

    // For wiring made from outside, by a scene builder: `handler` hears `event` for as long as
    // this behaviour lives, through a connection this behaviour keeps.
    template <class... Args>
    void ListenForLife(Event<Args...>& event, typename Event<Args...>::Handler handler) {
        _connections.push_back(Listen(event, std::move(handler)));
    }

  protected:
    // Connects a handler of this behaviour to another object's event (or a static one). Keep
    // the connection as a member: it ends the subscription when this behaviour's memory goes,
    // and until then the handler is skipped once this behaviour has been destroyed.
    template <class... Args>
    [[nodiscard]] Connection Listen(Event<Args...>& event,
                                    typename Event<Args...>::Handler handler) {
        return event.Connect([life = _life.Watch(), handler = std::move(handler)](Args... args) {
            if (!life.expired()) {
                handler(args...);
            }
        });
    }

    virtual void OnCreate() {}
    virtual void OnEnable() {}
    virtual void OnStart() {}
    // Left as they are, these tell the engine to stop calling them.
    virtual void OnFrame() { _hooks &= ~kFrameHook; }
    virtual void OnAfterFrame() { _hooks &= ~kAfterFrameHook; }
    virtual void OnDisable() {}
    virtual void OnDestroy() {}
    virtual void OnQuit() {}
    // The object's transform moved under another parent (a UI rectangle lays itself out again).
    virtual void OnParentChanged() {}
    virtual void OnTriggerEntered(Collider& /*other*/) {}
    virtual void OnTriggerLeft(Collider& /*other*/) {}

  private:
    friend class Engine;
    friend class SceneObject;
    friend class RoutineScheduler;
    friend class PhysicsWorld;
    friend class Transform;

    // The per-frame hooks a class may override; the engine keeps one list for each.
    static constexpr std::uint8_t kFrameHook = 1;
    static constexpr std::uint8_t kAfterFrameHook = 2;

    // Kept equal to "started, active and enabled, and not destroyed", the one flag the frame's
    // passes read.
    void UpdateSteps() { _steps = _started && _enabledNotified && !_destroyRequested; }

    SceneObject* _object = nullptr;
    std::vector<RoutineState*> _routines;
    std::vector<Connection> _connections;
    LifeToken _life;
    std::uint64_t _sequence = 0;  // creation order within the engine
    std::uint32_t _typeId = 0;
    std::uint8_t _hooks = kFrameHook | kAfterFrameHook;
    bool _steps = false;
    bool _enabled = true;
    bool _created = false;
    bool _enabledNotified = false;  // OnEnable ran and OnDisable has not yet
    bool _started = false;
    bool _destroyRequested = false;  // also set once dead, or once its object goes
    bool _dead = false;
    bool _retired = false;  // counted out of the engine's lists, which drop it soon
};

}  // namespace slicefall

#include "engine/scene/SceneObject.h"

namespace slicefall {

template <class T>
T* Behaviour::GetBehaviour() const {
    return _object->GetBehaviour<T>();
}

template <class T>
T* Behaviour::As() {
    return _object->Types().template As<T>(*this, _typeId);
}

}  // namespace slicefall
