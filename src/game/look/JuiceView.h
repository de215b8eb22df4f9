#pragma once

#include "engine/render/Drawable.h"
#include "engine/scene/Behaviour.h"

namespace slicefall {

// Shows the engine's Juice while it is enabled: moves it on with real time and draws it.
class JuiceView : public Behaviour, public Drawable {
  public:
    void AppendDrawItems(DrawList& list) const override;

  protected:
    void OnEnable() override;
    void OnDisable() override;
    void OnFrame() override;
};

}  // namespace slicefall
