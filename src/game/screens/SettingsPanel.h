#pragma once

#include "engine/core/Ref.h"
#include "engine/scene/Behaviour.h"

namespace slicefall {

class UiText;

// The settings the gear opens: sound and music switches, each showing its state. Closing
// removes the panel.
class SettingsPanel : public Behaviour {
  public:
    void SetWidgets(UiText* soundCaption, UiText* musicCaption);

    void OnClickSound();
    void OnClickMusic();
    void OnClickClose();

  protected:
    void OnStart() override { Refresh(); }

  private:
    void Refresh();

    Ref<UiText> _soundCaption;
    Ref<UiText> _musicCaption;
};

}  // namespace slicefall
