#pragma once

#include <cstdint>

#include "engine/core/Ref.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/Routine.h"

namespace slicefall {

class Animator;
class ParticleEffect;

// Removes its own scene object one frame plus a delay after it starts; the delay is a number,
// the length of a particle effect or that of an animator's current state.
class DelayDestroyer : public Behaviour {
  public:
    enum class Type : std::int32_t { Custom = 0, Particle = 1, Animator = 2 };

    // Scene wiring, set by the builder before creation.
    Type GetType() const { return _type; }
    void SetType(Type type) { _type = type; }
    void SetParticleSystem(ParticleEffect* effect);
    ParticleEffect* ParticleSystem() const;
    void SetAnim(Animator* animator);
    Animator* Anim() const;
    float Delay() const { return _delay; }
    void SetDelay(float seconds) { _delay = seconds; }

    // Seconds to wait, by type. Throws std::logic_error for a particle or animator type
    // without its effect or animator; the object is then removed without a delay.
    float GetTime() const;

  protected:
    void OnCreate() override;
    void OnStart() override;

  private:
    static Routine DestroyRoutine(Ref<DelayDestroyer> self);

    Type _type = Type::Custom;
    Ref<ParticleEffect> _particleSystem;
    float _delay = 0.0f;
    Ref<Animator> _anim;
};

}  // namespace slicefall
