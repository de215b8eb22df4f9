#pragma once

#include "engine/core/Event.h"
#include "engine/scene/Behaviour.h"
#include "engine/ui/ClickReceiver.h"

namespace slicefall {

// The periodic reward on the play screen; a tap opens the reward pop-up.
class RewardTile : public Behaviour, public ClickReceiver {
  public:
    Event<RewardTile&>& Clicked() { return _clicked; }
    void ReceiveClick() override { _clicked.Raise(*this); }

  private:
    Event<RewardTile&> _clicked;
};

}  // namespace slicefall
