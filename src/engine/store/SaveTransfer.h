#pragma once

namespace slicefall {

// Where the player takes a copy of the save away and brings one in, for a platform whose own
// storage may be lost (the browser's). The platform shows and runs the whole exchange: it checks
// what comes in as it checks its stored save and asks before it replaces the game.
class SaveTransfer {
  public:
    virtual ~SaveTransfer() = default;

    // Shows the copy to keep and the place to bring one in.
    virtual void Open() = 0;
};

}  // namespace slicefall
