/*
 * Handles the clicks of the settings panel. Each switch handler flips the stored setting through
 * its settings class and then calls Refresh, which rereads all three and rewrites the captions, so
 * no switch state is held here. The reset and keep handlers swap the panel's two pages, and the
 * confirm handler requests the reset.
 */
#include "game/screens/settings/SettingsPanel.h"

#include "engine/scene/Engine.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/UiText.h"
#include "game/progression/ProgressReset.h"
#include "game/screens/settings/BatterySaver.h"
#include "game/screens/settings/SoundSettings.h"

namespace slicefall {

void SettingsPanel::SetWidgets(UiText* soundCaption, UiText* musicCaption, UiText* batteryCaption) {
    _soundCaption = soundCaption;
    _musicCaption = musicCaption;
    _batteryCaption = batteryCaption;
    Refresh();
}

void SettingsPanel::SetPages(SceneObject* switches, SceneObject* question, std::string resetScene) {
    _switches = switches;
    _question = question;
    _resetScene = std::move(resetScene);
    // Runs the same step as declining a reset, so the panel starts on the switches with the
    // question hidden, whatever state the pages were built in.
    OnClickKeep();
}

void SettingsPanel::OnClickReset() {
    if (SceneObject* page = _switches.Get()) {
        page->SetActive(false);
    }
    if (SceneObject* page = _question.Get()) {
        page->SetActive(true);
    }
}

void SettingsPanel::OnClickKeep() {
    if (SceneObject* page = _question.Get()) {
        page->SetActive(false);
    }
    if (SceneObject* page = _switches.Get()) {
        page->SetActive(true);
    }
}

void SettingsPanel::OnClickConfirmReset() {
    // With no scene name set, confirming does nothing and the question stays up.
    if (!_resetScene.empty()) {
        ProgressReset::Request(GetEngine(), _resetScene);
    }
}

void SettingsPanel::OnClickSound() {
    SoundSettings::SetSoundOn(GetEngine(), !SoundSettings::SoundOn(GetEngine()));
    Refresh();
}

void SettingsPanel::OnClickMusic() {
    SoundSettings::SetMusicOn(GetEngine(), !SoundSettings::MusicOn(GetEngine()));
    Refresh();
}

void SettingsPanel::OnClickBatterySaver() {
    BatterySaver::SetOn(GetEngine(), !BatterySaver::On(GetEngine()));
    Refresh();
}

void SettingsPanel::OnClickSaveFile() {
    if (SaveTransfer* transfer = GetEngine().GetSaveTransfer()) {
        transfer->Open();
    }
}

void SettingsPanel::OnClickClose() {
    GetEngine().Destroy(Object());
}

void SettingsPanel::Refresh() {
    if (UiText* caption = _soundCaption.Get()) {
        // SwitchLook chooses its picture by the endings ": On" and ": Off", so these captions must
        // keep them exactly; for any other ending it draws nothing.
        caption->SetText(SoundSettings::SoundOn(GetEngine()) ? "Sound: On" : "Sound: Off");
    }
    if (UiText* caption = _musicCaption.Get()) {
        caption->SetText(SoundSettings::MusicOn(GetEngine()) ? "Music: On" : "Music: Off");
    }
    if (UiText* caption = _batteryCaption.Get()) {
        caption->SetText(BatterySaver::On(GetEngine()) ? "Low power: On" : "Low power: Off");
    }
}

}  // namespace slicefall
