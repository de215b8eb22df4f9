#pragma once

#include "engine/core/Ref.h"
#include "engine/scene/Behaviour.h"

namespace slicefall {

class Animator;

// A glow switched through its animator's "Highlighting" parameter.
class SimpleHighlightBtn : public Behaviour {
  public:
    void SetHighlightAnimator(Animator* animator);
    bool Highlighting() const;
    void SetHighlighting(bool highlighting);

  private:
    Ref<Animator> _highlightAnimator;
};

}  // namespace slicefall
