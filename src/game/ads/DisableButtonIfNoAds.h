#pragma once

#include "engine/core/Ref.h"
#include "engine/scene/Behaviour.h"
#include "engine/ui/Button.h"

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
