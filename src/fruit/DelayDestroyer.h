#pragma once

#include <cstdint>

#include "platform/Behaviour.h"
#include "platform/Ref.h"
#include "platform/Routine.h"

namespace slicefall {

class ParticleEffect;

// Removes its own scene object one frame plus a delay after it starts; the delay is a number
// or the length of a particle effect.
class DelayDestroyer : public Behaviour {
  public:
    enum class Type : std::int32_t { Custom = 0, Particle = 1, Animator = 2 };

    // Scene wiring, set by the builder before creation.
    Type GetType() const { return _type; }
    void SetType(Type type) { _type = type; }
    void SetParticleSystem(ParticleEffect* effect);
    ParticleEffect* ParticleSystem() const;
    float Delay() const { return _delay; }
    void SetDelay(float seconds) { _delay = seconds; }

    // Seconds to wait, by type. Throws std::logic_error for a particle type without an effect
    // and for the animator type; the object is then removed without a delay.
    float GetTime() const;

  protected:
    void OnCreate() override;
    void OnStart() override;

  private:
    static Routine DestroyRoutine(Ref<DelayDestroyer> self);

    Type _type = Type::Custom;
    Ref<ParticleEffect> _particleSystem;
    float _delay = 0.0f;
    // The animator field joins once the platform has animators.
};

}  // namespace slicefall
