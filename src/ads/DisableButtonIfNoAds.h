#pragma once

#include "platform/Behaviour.h"
#include "platform/Button.h"
#include "platform/Ref.h"

namespace slicefall {

// Greys out a video button while no network has a video to show.
class DisableButtonIfNoAds : public Behaviour {
  protected:
    void OnCreate() override;
    void OnAfterFrame() override;

  private:
    Ref<Button> _button;
};

}  // namespace slicefall
