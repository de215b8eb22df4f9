/*
 * Runs one routine from start to removal: it waits for the end of the frame, asks GetTime for the
 * delay, waits that long and destroys the object. Before that, OnCreate looks on the same object
 * for a missing effect or animator, but only the one its type needs; a part that was wired by hand
 * is kept.
 */
#include "game/playfield/fruit/DelayDestroyer.h"

#include <stdexcept>
#include <string>

#include "engine/animation/Animator.h"
#include "engine/render/ParticleEffect.h"
#include "engine/scene/Engine.h"
#include "game/util/SimpleCoroutine.h"

namespace slicefall {

void DelayDestroyer::SetParticleSystem(ParticleEffect* effect) {
    _particleSystem = effect;
}

ParticleEffect* DelayDestroyer::ParticleSystem() const {
    return _particleSystem.Get();
}

void DelayDestroyer::SetAnim(Animator* animator) {
    _anim = animator;
}

Animator* DelayDestroyer::Anim() const {
    return _anim.Get();
}

void DelayDestroyer::OnCreate() {
    if (_type == Type::Particle && !_particleSystem) {
        _particleSystem = GetBehaviour<ParticleEffect>();
    }
    if (_type == Type::Animator && !_anim) {
        _anim = GetBehaviour<Animator>();
    }
}

void DelayDestroyer::OnStart() {
    StartRoutine(DestroyRoutine(this));
}

float DelayDestroyer::GetTime() const {
    switch (_type) {
        case Type::Custom:
            return _delay;
        case Type::Particle:
            if (const ParticleEffect* effect = _particleSystem.Get()) {
                return effect->Duration();
            }
            throw std::logic_error("no particle effect on '" + Object().Name() + "'");
        case Type::Animator:
            if (const Animator* animator = _anim.Get()) {
                const AnimatorStateInfo state = animator->CurrentStateInfo(0);
                // A faster state ends sooner: a length of 1.2 at speed 2 gives a wait of 0.6.
                return state.length / state.speed;
            }
            throw std::logic_error("no animator on '" + Object().Name() + "'");
    }
    throw std::out_of_range("unknown DelayDestroyer type");
}

Routine DelayDestroyer::DestroyRoutine(Ref<DelayDestroyer> self) {
    // The delay is read only after this wait, so a type, delay or part set during the first frame
    // still counts.
    co_await Wait::EndOfFrame();
    if (!self) {
        co_return;
    }
    float delay = 0.0f;
    try {
        delay = self->GetTime();
    } catch (const std::exception& error) {
        // Still removed, so a misconfigured effect does not stay in the scene for good.
        self->GetEngine().GetLog().Error(std::string("DelayDestroyer: ") + error.what());
    }
    co_await SimpleCoroutine::DelayEnumerator(delay, nullptr);
    // Something else may have removed the object during the delay, so the reference is tested
    // again.
    if (self) {
        self->GetEngine().Destroy(self->Object());
    }
}

}  // namespace slicefall
