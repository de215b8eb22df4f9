/*
 * Forwards a behaviour's requests to its object and to the engine's routine and call schedulers,
 * passing itself along as the owner. These calls go through the object pointer, which starts out
 * null, so they must wait until the behaviour is attached.
 */
#include "engine/scene/Behaviour.h"

#include "engine/scene/Engine.h"

namespace slicefall {

Transform& Behaviour::GetTransform() const {
    return _object->GetTransform();
}

Engine& Behaviour::GetEngine() const {
    return _object->GetEngine();
}

void Behaviour::SetEnabled(bool enabled) {
    if (_enabled == enabled) {
        return;
    }
    // Stored before the refresh, so IsActiveAndEnabled already answers with the new value during
    // it.
    _enabled = enabled;
    GetEngine().RefreshEnabled(*this);
}

bool Behaviour::IsActiveAndEnabled() const {
    // `_created` is tested first, so a behaviour not yet created answers false without touching
    // its object.
    return _created && !_dead && !_object->_dead && _enabled && _object->ActiveInHierarchy();
}

RoutineHandle Behaviour::StartRoutine(Routine routine) {
    return GetEngine().Routines().Start(*this, std::move(routine));
}

void Behaviour::StopRoutine(const RoutineHandle& handle) {
    GetEngine().Routines().Stop(handle);
}

void Behaviour::StopAllRoutines() {
    GetEngine().Routines().StopAll(*this);
}

void Behaviour::ScheduleCall(std::string name, float delay, std::function<void()> call) {
    GetEngine().Calls().Schedule(*this, std::move(name), delay, std::move(call));
}

void Behaviour::CancelScheduledCall(const std::string& name) {
    GetEngine().Calls().Cancel(*this, name);
}

bool Behaviour::IsCallScheduled(const std::string& name) const {
    return GetEngine().Calls().IsScheduled(*this, name);
}

}  // namespace slicefall
