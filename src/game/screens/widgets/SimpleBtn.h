#pragma once

#include "engine/core/Connection.h"
#include "engine/core/Event.h"
#include "engine/core/NamedEvents.h"
#include "engine/core/Ref.h"
#include "engine/render/BasicShapes.h"
#include "engine/scene/Behaviour.h"
#include "game/screens/widgets/SpriteLook.h"

namespace slicefall {

class Button;

// The game's button: a button widget on the same object, a look for each of its two states,
// and Clicked with the button itself. Base of the upgrade and collect buttons. "Clicked" can be
// waited on by name.
class SimpleBtn : public Behaviour, public NamedEvents {
  public:
    SimpleBtn();

    Event<SimpleBtn&>& Clicked() { return _clicked; }

    bool Intractable() const { return _intractable; }
    void SetIntractable(bool intractable);

    void SetLooks(SpriteLook normal, SpriteLook disabled);

  protected:
    void OnCreate() override;
    virtual void OnClicked() {}

    SpriteLook disableSprite{BasicShapes::ROUNDED_RECT, {0.45f, 0.45f, 0.5f, 1.0f}};
    SpriteLook normalSprite{BasicShapes::ROUNDED_RECT, {0.25f, 0.6f, 0.95f, 1.0f}};

  private:
    Event<SimpleBtn&> _clicked;
    Ref<Button> _btn;
    Connection _btnClicked;
    bool _intractable = true;
};

}  // namespace slicefall
