#pragma once

namespace slicefall {

// How PhysicsBody::AddForce applies its vector.
enum class ForceMode {
    Force,    // spread over the next fixed step (mass × acceleration)
    Impulse,  // a change of momentum at once
};

}  // namespace slicefall
