#pragma once

#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "engine/scene/Behaviour.h"
#include "engine/ui/ClickReceiver.h"

namespace slicefall {

class Animator;
class UiText;

// Folds a tile's upgrade buttons in and out: "-" while expanded, "+" while folded, and a glow
// that callers switch on when something behind the fold is worth a look.
class ExpandButton : public Behaviour, public ClickReceiver {
  public:
    void SetWidgets(Animator* expandAnimator, UiText* text, SceneObject* highlightEffect);

    Event<ExpandButton&>& Clicked() { return _clicked; }
    bool Expand() const;
    void SetExpand(bool expand);
    bool Highlighting() const;
    void SetHighlighting(bool highlighting);

    void ReceiveClick() override { _clicked.Raise(*this); }

  private:
    Event<ExpandButton&> _clicked;
    Ref<Animator> _expandAnimator;
    Ref<UiText> _text;
    Ref<SceneObject> _highlightEffect;
};

}  // namespace slicefall
