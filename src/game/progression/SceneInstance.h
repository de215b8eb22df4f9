#pragma once

#include "engine/scene/Engine.h"

namespace slicefall {

// A behaviour of which the scene has one: each one created becomes Instance() (the last one
// wins) and goes with its scene. The game's per-game services are Singletons instead.
template <class T>
class SceneInstance : public Behaviour {
  public:
    static T* Instance(Engine& engine) { return Slot(engine).instance.Get(); }

  protected:
    static void SetInstance(Engine& engine, T* instance) { Slot(engine).instance = instance; }
    void OnCreate() override { Slot(GetEngine()).instance = static_cast<T*>(this); }
    // From now on there is none, unless a newer one has taken over.
    void ClearInstance() {
        InstanceSlot& slot = Slot(GetEngine());
        if (slot.instance.Get() == this) {
            slot.instance = nullptr;
        }
    }

  private:
    struct InstanceSlot {
        Ref<T> instance;
    };
    // Kept by the engine, so each game (and each test) starts without an instance.
    static InstanceSlot& Slot(Engine& engine) { return engine.Shared<InstanceSlot>(); }
};

}  // namespace slicefall
