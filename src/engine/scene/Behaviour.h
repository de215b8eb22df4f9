#pragma once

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
    bool IsDestroying() const;

    template <class T>
    T* GetBehaviour() const;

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
    virtual void OnFrame() {}
    virtual void OnAfterFrame() {}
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

    SceneObject* _object = nullptr;
    std::vector<RoutineState*> _routines;
    std::vector<Connection> _connections;
    LifeToken _life;
    bool _enabled = true;
    bool _created = false;
    bool _enabledNotified = false;  // OnEnable ran and OnDisable has not yet
    bool _started = false;
    bool _destroyRequested = false;
    bool _dead = false;
};

}  // namespace slicefall

#include "engine/scene/SceneObject.h"

namespace slicefall {

template <class T>
T* Behaviour::GetBehaviour() const {
    return _object->GetBehaviour<T>();
}

}  // namespace slicefall
