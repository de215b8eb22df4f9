#pragma once

namespace slicefall {

// The terms on which one upgrade level is unlocked: coins, or a rewarded video.
struct LockDetails {
    // Authoring mark for the table checks; the screens go by useCoins alone.
    bool hasVideoUnLock = false;
    // true: bought for unlockCoins; false: unlocked by watching a rewarded video.
    bool useCoins = false;
    int unlockCoins = 0;

    bool operator==(const LockDetails&) const = default;
};

}  // namespace slicefall
