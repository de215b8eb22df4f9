#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/animation/AnimationClip.h"
#include "engine/animation/AnimatorStateInfo.h"
#include "engine/core/Ref.h"
#include "engine/math/Vector3.h"
#include "engine/scene/Behaviour.h"

namespace slicefall {

class AlphaGroup;

// Plays one named state at a time on its object (a single layer, layer 0) and moves between
// states when boolean parameters say so; transitions are instant, without blending.
//
// Time: each frame step advances the current state by the frame's game time (or real time, if
// told to) times the state's speed, then applies its clip. A state entered during a frame,
// whether by Play, a transition or the animator's creation, first advances in the next frame,
// so the outcome does not depend on whether the caller steps before or after the animator.
//
// Pose: scale and alpha curves set their value outright; offset curves are added to the
// resting local position, taken when the animator starts (or first poses its object). A
// property that some state animates but the current one does not returns to its resting value,
// so a glow that is switched off leaves the object as it found it. Properties that no state
// animates are never written.
class Animator : public Behaviour {
  public:
    // FNV-1a over the name's bytes (32 bits, offset basis 2166136261, prime 16777619), read as
    // a signed integer. Stable across runs and builds, so a hash may be computed once and kept.
    static int HashOf(std::string_view name);

    // The first state added is the default one. A clip with an alpha curve gives the object an
    // alpha group if it has none. Names must be unique (and so must their hashes); the speed
    // must be finite and not negative.
    void AddState(std::string name, AnimationClip clip = {}, float speed = 1.0f);
    bool HasState(int stateHash) const;
    bool HasState(std::string_view name) const { return HasState(HashOf(name)); }
    // Before the animator has started or played anything, this also makes it the current one.
    void SetDefaultState(std::string_view name);
    int DefaultStateHash() const;

    // Enters the state at normalized time 0, even if it is the current one, and poses the
    // object at once. An unknown state throws std::invalid_argument.
    void Play(int stateHash);
    void Play(std::string_view name) { Play(HashOf(name)); }

    // 0 and "" while the animator has no state.
    int CurrentStateHash() const;
    const std::string& CurrentStateName() const;
    // Only layer 0 exists; any other throws std::out_of_range.
    AnimatorStateInfo CurrentStateInfo(int layerIndex = 0) const;

    // Parameters need no declaring: setting one creates it, and an unknown one reads false.
    void SetBool(int parameterHash, bool value) { _bools[parameterHash] = value; }
    void SetBool(std::string_view name, bool value) { SetBool(HashOf(name), value); }
    bool GetBool(int parameterHash) const;
    bool GetBool(std::string_view name) const { return GetBool(HashOf(name)); }

    // Taken in a frame step while `parameter` reads `requiredValue` (and, if `whenEnded`, the
    // current state has played through its clip once). An empty `from` means any state. The
    // first transition that holds, in the order added, wins; none leads to the current state.
    // Both states must exist already.
    void AddTransition(std::string_view from, std::string_view to, std::string_view parameter,
                       bool requiredValue, bool whenEnded = false);

    bool UpdateUnscaled() const { return _updateUnscaled; }
    void SetUpdateUnscaled(bool unscaled) { _updateUnscaled = unscaled; }

    // For code that moves an object whose position is animated.
    Vector3 RestLocalPosition() const { return _restPosition; }
    void SetRestLocalPosition(Vector3 position);

  protected:
    void OnStart() override;
    void OnFrame() override;

  private:
    struct State {
        std::string name;
        int hash = 0;
        AnimationClip clip;
        float speed = 1.0f;
    };
    struct Transition {
        std::optional<std::size_t> from;
        std::size_t to = 0;
        int parameter = 0;
        bool requiredValue = true;
        bool whenEnded = false;
    };

    std::optional<std::size_t> FindState(int hash) const;
    std::size_t RequireState(std::string_view name) const;
    void Enter(std::size_t state);
    bool CurrentEnded() const;
    void TakeTransition();
    void CaptureRest();
    void ApplyPose();

    std::vector<State> _states;
    std::vector<Transition> _transitions;
    std::unordered_map<int, bool> _bools;
    std::optional<std::size_t> _default;
    std::optional<std::size_t> _current;
    double _elapsed = 0.0;  // clip seconds played in the current state
    std::int64_t _enteredFrame = 0;
    bool _running = false;  // started or played: the default no longer moves the current state
    bool _updateUnscaled = false;

    std::array<bool, AnimationClip::PROPERTY_COUNT> _animated{};  // by any state
    bool _restCaptured = false;
    Vector3 _restPosition;
    Vector3 _restScale = Vector3::One();
    float _restAlpha = 1.0f;
    Ref<AlphaGroup> _alphaGroup;
};

}  // namespace slicefall
