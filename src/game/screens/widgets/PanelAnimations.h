#pragma once

#include "engine/core/Ref.h"
#include "engine/scene/Behaviour.h"

namespace slicefall {

class Animator;
class SceneObject;

// The pop-in look shared by the game's panels, built in code with the durations the scene
// data gives: "Show" grows the panel from 0.8 to full size with an ease-out while it fades in,
// "Hide" plays the reverse. Between the two the panel rests at full size and opacity.
//
// It also rewinds the animator to that rest each time the panel is switched on, so a panel
// shown without animation after an animated hide is not left at the hide's last, invisible
// pose; an animated show plays its own state right after.
class PanelAnimations : public Behaviour {
  public:
    static constexpr float HIDDEN_SCALE = 0.8f;

    // Adds the animator (its states "Rest", "Show", "Hide") and an alpha group to the panel;
    // hand the animator to the panel's ShowHidable. Durations are game seconds, above zero.
    static Animator& Add(SceneObject& panel, float showSeconds, float hideSeconds);

  protected:
    void OnEnable() override;

  private:
    Ref<Animator> _animator;
};

}  // namespace slicefall
