/*
 * Changes an object's flags, parent link and behaviour list. SetActive and Attach store the change
 * first and then tell the engine, which sees the new state.
 */
#include "engine/scene/SceneObject.h"

#include <stdexcept>

#include "engine/scene/Engine.h"

namespace slicefall {

SceneObject::SceneObject(Engine& engine, std::string name)
    : _engine(engine), _types(engine._types), _name(std::move(name)), _transform(*this) {}

SceneObject::~SceneObject() = default;

void SceneObject::SetActive(bool active) {
    if (_activeSelf == active) {
        return;
    }
    _activeSelf = active;
    _engine.RefreshHierarchy(*this);
}

void SceneObject::SetSurvivesSceneChange(bool survives) {
    _survivesSceneChange = survives;
    // Turning the flag off later does not restore the old parent.
    if (survives && _transform.Parent() != nullptr) {
        _transform.SetParent(nullptr);
    }
}

void SceneObject::Attach(std::unique_ptr<Behaviour> behaviour, std::uint32_t typeId) {
    if (_dead) {
        throw std::logic_error("cannot add a behaviour to destroyed '" + _name + "'");
    }
    behaviour->_object = this;
    behaviour->_typeId = typeId;
    Behaviour& added = *behaviour;
    _behaviours.push_back(std::move(behaviour));
    // Remembered answers, null ones included, may be outdated by the new behaviour.
    _lookups.clear();
    _engine.Register(added);
}

}  // namespace slicefall
