#pragma once

#include "game/startup/screens/ScreenKit.h"

namespace slicefall {

class EffectPanel;
class RectTransform;

// The layer over the play screen that shows the feedback, the tap bursts on the cutters and
// each cut's floating money.
class EffectLayerBuilder : public ScreenKit {
  public:
    using ScreenKit::ScreenKit;

    // The bars' heights keep the floating money between them.
    EffectPanel& Build(Transform& canvas, float topBar, float bottomBar);

  private:
    RectTransform& BuildMoneyTextArea(Transform& parent, float topBar, float bottomBar);
};

}  // namespace slicefall
