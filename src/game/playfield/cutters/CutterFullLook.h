#pragma once

#include "engine/core/Ref.h"
#include "engine/math/Color.h"
#include "engine/scene/Behaviour.h"

namespace slicefall {

class Cutter;
class SpriteRenderer;

// A full cutter at a glance: while its balance is at MaxBalance its blade rests, dimmed, in a
// slow golden glow, until the balance is collected.
class CutterFullLook : public Behaviour {
  public:
    static constexpr Color GLOW{1.0f, 0.8f, 0.25f, 0.85f};
    // The saw's colour while full: its own, dimmed and warmed toward the glow.
    static Color Resting(Color saw);

    void SetParts(Cutter* cutter, SpriteRenderer* saw, SpriteRenderer* glow);
    bool Showing() const { return _showing; }

  protected:
    void OnFrame() override;

  private:
    Ref<Cutter> _cutter;
    Ref<SpriteRenderer> _saw;
    Ref<SpriteRenderer> _glow;
    Color _sawColor;
    bool _showing = false;
};

}  // namespace slicefall
