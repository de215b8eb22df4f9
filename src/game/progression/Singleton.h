#pragma once

#include "engine/scene/Engine.h"

namespace slicefall {

// A behaviour of which one lives per game: the first one created becomes Instance(), survives
// scene changes and runs OnInit; a later duplicate removes its whole scene object.
template <class T>
class Singleton : public Behaviour {
  public:
    static T* Instance(Engine& engine) { return Slot(engine).instance.Get(); }

  protected:
    void OnCreate() override {
        InstanceSlot& slot = Slot(GetEngine());
        T* current = slot.instance.Get();
        if (current == nullptr || current->IsDestroying()) {
            slot.instance = static_cast<T*>(this);
            OnInit();
            Object().SetSurvivesSceneChange(true);
        } else if (current != this) {
            GetEngine().Destroy(Object());
        }
    }
    virtual void OnInit() {}

  private:
    struct InstanceSlot {
        Ref<T> instance;
    };
    // Kept by the engine, so each game (and each test) starts without an instance.
    static InstanceSlot& Slot(Engine& engine) { return engine.Shared<InstanceSlot>(); }
};

}  // namespace slicefall
