/*
 * Runs a small state machine and writes the current state's curves to the object. Each frame
 * advances the elapsed clip time, takes at most one transition and then applies the pose, so a
 * state entered by a transition is shown at its start in that same frame. States are looked up by
 * name hash but kept as indices into the state list, which only grows. The resting pose is
 * captured once, before the first write, and later poses are computed from it.
 */
#include "engine/animation/Animator.h"

#include <cmath>
#include <cstdint>
#include <stdexcept>
#include <utility>

#include "engine/render/AlphaGroup.h"
#include "engine/scene/Engine.h"

namespace slicefall {

namespace {

using Property = AnimationClip::Property;

// Returned by reference when there is no current state, so it has to outlive the call.
const std::string NO_STATE_NAME;

std::size_t Slot(Property property) {
    return static_cast<std::size_t>(property);
}

}  // namespace

int Animator::HashOf(std::string_view name) {
    std::uint32_t hash = 2166136261u;
    for (const char c : name) {
        // Going through an unsigned byte gives the same hash whether char is signed or not.
        hash ^= static_cast<std::uint8_t>(c);
        hash *= 16777619u;
    }
    return static_cast<int>(static_cast<std::int32_t>(hash));
}

void Animator::AddState(std::string name, AnimationClip clip, float speed) {
    // Refuses NaN as well as negative speeds. A speed of 0 is allowed and holds the state at its
    // start.
    if (!(speed >= 0.0f) || !std::isfinite(speed)) {
        throw std::invalid_argument("state '" + name + "' needs a finite speed of 0 or more");
    }
    const int hash = HashOf(name);
    // Lookups go by hash alone, so two different names with the same hash are refused just like a
    // repeated name.
    if (const auto existing = FindState(hash)) {
        throw std::invalid_argument("state '" + name + "' clashes with state '" +
                                    _states[*existing].name + "'");
    }
    // Collects the properties of all states, which lets ApplyPose return a property to rest when
    // the current state has no curve for it.
    for (std::size_t i = 0; i < AnimationClip::PROPERTY_COUNT; ++i) {
        _animated[i] = _animated[i] || clip.Animates(static_cast<Property>(i));
    }
    if (clip.Animates(Property::Alpha) && Object().GetBehaviour<AlphaGroup>() == nullptr) {
        Object().AddBehaviour<AlphaGroup>();
    }
    _states.push_back(State{std::move(name), hash, std::move(clip), speed});
    if (!_default) {
        _default = _states.size() - 1;
        if (!_running) {
            Enter(*_default);
        }
    }
}

bool Animator::HasState(int stateHash) const {
    return FindState(stateHash).has_value();
}

void Animator::SetDefaultState(std::string_view name) {
    _default = RequireState(name);
    if (!_running) {
        Enter(*_default);
    }
}

int Animator::DefaultStateHash() const {
    return _default ? _states[*_default].hash : 0;
}

void Animator::Play(int stateHash) {
    // The lookup comes first, so an unknown hash throws before the current state is disturbed.
    const auto state = FindState(stateHash);
    if (!state) {
        throw std::invalid_argument("animator of '" + Object().Name() + "' has no state of hash " +
                                    std::to_string(stateHash));
    }
    _running = true;
    Enter(*state);
    ApplyPose();
}

int Animator::CurrentStateHash() const {
    return _current ? _states[*_current].hash : 0;
}

const std::string& Animator::CurrentStateName() const {
    return _current ? _states[*_current].name : NO_STATE_NAME;
}

AnimatorStateInfo Animator::CurrentStateInfo(int layerIndex) const {
    if (layerIndex != 0) {
        throw std::out_of_range("animators have layer 0 only");
    }
    AnimatorStateInfo info;
    if (_current) {
        const State& state = _states[*_current];
        info.nameHash = state.hash;
        info.length = state.clip.Length();
        info.speed = state.speed;
        // Not wrapped or capped: a clip of 2 seconds that has run for 5 reads 2.5, looping or not.
        info.normalizedTime = static_cast<float>(_elapsed / state.clip.Length());
        info.loop = state.clip.Loop();
    }
    return info;
}

bool Animator::GetBool(int parameterHash) const {
    const auto found = _bools.find(parameterHash);
    return found != _bools.end() && found->second;
}

void Animator::AddTransition(std::string_view from, std::string_view to, std::string_view parameter,
                             bool requiredValue, bool whenEnded) {
    Transition transition;
    if (!from.empty()) {
        // An unknown name throws here or below, before the transition is stored.
        transition.from = RequireState(from);
    }
    transition.to = RequireState(to);
    transition.parameter = HashOf(parameter);
    transition.requiredValue = requiredValue;
    transition.whenEnded = whenEnded;
    // Gives the parameter a value of false but keeps one that was already set.
    _bools.try_emplace(transition.parameter, false);
    _transitions.push_back(transition);
}

void Animator::SetRestLocalPosition(Vector3 position) {
    // Captures first, because a later capture would overwrite the position given here. The new
    // position reaches the object with the next pose.
    CaptureRest();
    _restPosition = position;
}

void Animator::OnStart() {
    _running = true;
    CaptureRest();
}

void Animator::OnFrame() {
    if (!_current) {
        return;
    }
    const Time& time = GetEngine().GetTime();
    // A state entered earlier in this frame keeps its time until the next one.
    if (time.FrameCount() != _enteredFrame) {
        const float delta = _updateUnscaled ? time.UnscaledDeltaTime() : time.DeltaTime();
        _elapsed += static_cast<double>(delta) * static_cast<double>(_states[*_current].speed);
    }
    // Runs after the advance, so a state whose clip ends in this frame can leave at once. Time
    // past the end is dropped, as entering resets the clock.
    TakeTransition();
    ApplyPose();
}

std::optional<std::size_t> Animator::FindState(int hash) const {
    for (std::size_t i = 0; i < _states.size(); ++i) {
        if (_states[i].hash == hash) {
            return i;
        }
    }
    return std::nullopt;
}

std::size_t Animator::RequireState(std::string_view name) const {
    const auto state = FindState(HashOf(name));
    if (!state) {
        throw std::invalid_argument("animator has no state '" + std::string(name) + "'");
    }
    return *state;
}

void Animator::Enter(std::size_t state) {
    _current = state;
    _elapsed = 0.0;
    _enteredFrame = GetEngine().GetTime().FrameCount();
}

bool Animator::CurrentEnded() const {
    // Compares unwrapped time, so a looping state counts as ended once its first pass is complete.
    // Needs a current state.
    return _elapsed >= static_cast<double>(_states[*_current].clip.Length());
}

void Animator::TakeTransition() {
    for (const Transition& transition : _transitions) {
        // Skipping transitions to the current state keeps an any-state transition from restarting
        // its target every frame while the parameter holds.
        if ((transition.from && *transition.from != *_current) || transition.to == *_current) {
            continue;
        }
        if (GetBool(transition.parameter) != transition.requiredValue) {
            continue;
        }
        if (transition.whenEnded && !CurrentEnded()) {
            continue;
        }
        Enter(transition.to);
        return;
    }
}

void Animator::CaptureRest() {
    // A second capture would read an already animated pose. With a resting x of 5 and an offset of
    // 2, it would take 7 as the rest and the object would drift to 9.
    if (_restCaptured) {
        return;
    }
    _restCaptured = true;
    const Transform& transform = GetTransform();
    _restPosition = transform.LocalPosition();
    _restScale = transform.LocalScale();
    _alphaGroup = Object().GetBehaviour<AlphaGroup>();
    if (const AlphaGroup* group = _alphaGroup.Get()) {
        _restAlpha = group->Alpha();
    }
}

void Animator::ApplyPose() {
    if (!_current) {
        return;
    }
    // Play can pose the object before OnStart has run, so the capture cannot be left to OnStart.
    CaptureRest();
    const AnimationClip& clip = _states[*_current].clip;
    const float t = clip.ClipTime(_elapsed);
    // The current clip's value where it has a curve, the resting one where only others do.
    const auto value = [&](Property property, float rest) {
        const AnimationCurve* curve = clip.Curve(property);
        return curve != nullptr ? curve->Evaluate(t) : rest;
    };
    const auto owned = [&](Property property) { return _animated[Slot(property)]; };

    Transform& transform = GetTransform();
    if (owned(Property::ScaleX) || owned(Property::ScaleY) || owned(Property::ScaleZ)) {
        // Starts from the present scale so that an axis no state animates keeps whatever other
        // code gave it.
        Vector3 scale = transform.LocalScale();
        if (owned(Property::ScaleX)) {
            scale.x = value(Property::ScaleX, _restScale.x);
        }
        if (owned(Property::ScaleY)) {
            scale.y = value(Property::ScaleY, _restScale.y);
        }
        if (owned(Property::ScaleZ)) {
            scale.z = value(Property::ScaleZ, _restScale.z);
        }
        transform.SetLocalScale(scale);
    }
    if (owned(Property::OffsetX) || owned(Property::OffsetY)) {
        Vector3 position = transform.LocalPosition();
        if (owned(Property::OffsetX)) {
            // Added to the resting position, not the present one, so offsets do not pile up from
            // frame to frame.
            position.x = _restPosition.x + value(Property::OffsetX, 0.0f);
        }
        if (owned(Property::OffsetY)) {
            position.y = _restPosition.y + value(Property::OffsetY, 0.0f);
        }
        transform.SetLocalPosition(position);
    }
    if (owned(Property::Alpha)) {
        // The group may have been added after the rest was captured, by a later AddState for
        // example. If none existed at capture, the resting alpha is 1.
        if (!_alphaGroup) {
            _alphaGroup = Object().GetBehaviour<AlphaGroup>();
        }
        if (AlphaGroup* group = _alphaGroup.Get()) {
            group->SetAlpha(value(Property::Alpha, _restAlpha));
        }
    }
}

}  // namespace slicefall
