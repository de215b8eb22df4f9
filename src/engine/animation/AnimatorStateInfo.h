#pragma once

namespace slicefall {

// A snapshot of an animator's current state. `length` is the clip's length in seconds at speed
// 1, so the state lasts length / speed seconds of game time; `normalizedTime` counts plays of
// the clip (0 at entry, 1 at its end, and on past 1 while the state stays).
struct AnimatorStateInfo {
    int nameHash = 0;
    float length = 0.0f;
    float speed = 0.0f;
    float normalizedTime = 0.0f;
    bool loop = false;

    // A state that does not loop has ended once it has played through its clip.
    bool HasEnded() const { return !loop && normalizedTime >= 1.0f; }
};

}  // namespace slicefall
