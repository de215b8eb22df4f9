#pragma once

#include <string>

#include "engine/core/Ref.h"
#include "engine/scene/Behaviour.h"

namespace slicefall {

class UiText;

// The settings the gear opens: sound, music and battery saver switches, each showing its state,
// the platform's save export and import where it has one, and a reset of all progress that asks
// first. Closing removes the panel.
class SettingsPanel : public Behaviour {
  public:
    void SetWidgets(UiText* soundCaption, UiText* musicCaption, UiText* batteryCaption);
    // The switches and the question, one shown at a time; the scene a reset opens.
    void SetPages(SceneObject* switches, SceneObject* question, std::string resetScene);

    void OnClickSound();
    void OnClickMusic();
    void OnClickBatterySaver();
    void OnClickClose();
    void OnClickSaveFile();
    void OnClickReset();
    void OnClickKeep();
    void OnClickConfirmReset();

  protected:
    void OnStart() override { Refresh(); }

  private:
    void Refresh();

    Ref<UiText> _soundCaption;
    Ref<UiText> _musicCaption;
    Ref<UiText> _batteryCaption;
    Ref<SceneObject> _switches;
    Ref<SceneObject> _question;
    std::string _resetScene;
};

}  // namespace slicefall
