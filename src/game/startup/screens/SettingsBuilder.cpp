/*
 * Builds the settings panel in code: a dim over the root, a window on it, and two pages that both
 * fill that window, one with the switches and one with the reset question. Build makes the
 * widgets, hands SettingsPanel the captions and pages it works on, and binds the clicks to its
 * handlers. Row positions are fractions of the window's height, counted down from its top.
 * MakeTemplate only wraps Build in a function, so no object is made until that function gets a
 * root.
 */
#include "game/startup/screens/SettingsBuilder.h"

#include <utility>

#include "engine/render/BasicShapes.h"
#include "engine/scene/Engine.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiText.h"
#include "game/look/Juice.h"
#include "game/screens/settings/SettingsPanel.h"
#include "game/screens/settings/SwitchLook.h"
#include "game/startup/screens/ScreenKit.h"
#include "game/startup/screens/UiFactory.h"

namespace slicefall {

namespace {

constexpr const char* kResetQuestion =
    "Start over? Your money, levels, upgrades and cutters will be gone for good.";

}  // namespace

Template SettingsBuilder::MakeTemplate(const ScreenLayout& layout, std::string sceneAfterReset) {
    return {"Settings Panel", [layout, scene = std::move(sceneAfterReset)](SceneObject& root) {
                Build(root, layout, scene);
            }};
}

void SettingsBuilder::Build(SceneObject& root, const ScreenLayout& layout,
                            const std::string& sceneAfterReset) {
    UiFactory ui(root.GetEngine());
    // Must come before the first button: each one takes the press look at the moment it is made.
    ui.SetPressedLook(Juice::Of(root.GetEngine()).Look().press);
    const ScreenLayout::Palette& colors = layout.palette;
    root.AddBehaviour<RectTransform>().FillParent();
    ui.Image(root, BasicShapes::BOX, colors.dim);
    // The platform's save export and import, where it has them, take a row more: the window
    // grows by it and the rows keep their spacing.
    const bool saveFile = root.GetEngine().GetSaveTransfer() != nullptr;
    // The title and the row step derive from the height without the extra row, so they do not
    // stretch with the window. With a base of 1000 the step is 155, and the save row makes the
    // window 1155 high.
    const float base = layout.settingsSize.y;
    const float rowStep = 0.155f * base;
    const Vector2 size{layout.settingsSize.x, base + (saveFile ? rowStep : 0.0f)};
    SceneObject& window = ui.Rect("Window", root.GetTransform(), Anchor::CENTRE, size);
    ui.Image(window, BasicShapes::ROUNDED_RECT, colors.window);
    ui.Label("Title", window.GetTransform(), Anchor::TOP, {size.x, 0.2f * base},
             {0.0f, -0.04f * base}, layout.fonts.title, colors.text, "Settings");
    auto& panel = root.AddBehaviour<SettingsPanel>();
    SceneObject& switches = ui.Fill("Switches", window.GetTransform());
    SceneObject& question = ui.Fill("Reset Question", window.GetTransform());
    const Vector2 buttonSize{0.7f * size.x, layout.popUpButtonSize.y};
    const auto row = [&](SceneObject& page, const std::string& name, float fromTop, Color color,
                         const std::string& text) -> Button& {
        SceneObject& object =
            ui.Rect(name, page.GetTransform(), Anchor::TOP, buttonSize, {0.0f, -fromTop * size.y});
        return ui.ButtonOn(object, color, text, layout.fonts.large, colors.text);
    };
    // The caption ButtonOn puts on a button.
    const auto caption = [](Button& button) {
        // Relies on the caption being the button's first child, so the button must have been made
        // with a non-empty text.
        return button.Object().GetTransform().Children().front()->Object().GetBehaviour<UiText>();
    };
    // A switch: its caption on the left says its state ("...: On", "...: Off"), and the
    // picture of a switch at the right end shows it.
    const auto toggle = [&](SceneObject& page, const std::string& name, float fromTop) -> Button& {
        // A space rather than an empty string, for which ButtonOn would make no caption and the
        // lookup below would find no child.
        Button& button = row(page, name, fromTop, colors.button, " ");
        UiText* text = caption(button);
        text->SetAlignment(UiText::Align::Left);
        // The caption is stretched over the button, so the size delta adds to the button's width:
        // a negative one makes the caption a tenth narrower.
        text->GetRectTransform()->SetSizeDelta({-0.1f * buttonSize.x, 0.0f});
        button.Object().AddBehaviour<SwitchLook>().SetCaption(text);
        return button;
    };
    // The switches page's rows, top first, as fractions of the window's height.
    const auto rowAt = [&](int index) { return (0.19f * base + index * rowStep) / size.y; };
    Button& sound = toggle(switches, "Sound Button", rowAt(0));
    Button& music = toggle(switches, "Music Button", rowAt(1));
    Button& battery = toggle(switches, "Battery Saver Button", rowAt(2));
    if (saveFile) {
        Button& save =
            row(switches, "Save File Button", rowAt(3), colors.button, "Export / import save");
        UiFactory::OnClick(save, panel, &SettingsPanel::OnClickSaveFile);
    }
    const int last = saveFile ? 4 : 3;
    Button& reset = row(switches, "Reset Button", rowAt(last), colors.video, "Reset progress");
    Button& close = row(switches, "Close Button", rowAt(last + 1), colors.buttonDisabled, "Close");
    UiText& ask =
        ui.Label("Question", question.GetTransform(), Anchor::TOP, {0.86f * size.x, 0.3f * size.y},
                 {0.0f, -0.2f * size.y}, layout.fonts.large, colors.text, kResetQuestion);
    ask.SetWrap(true);
    // Plain fractions here, so this page does stretch with the window: 0.56 is 560 units down at a
    // height of 1000 and about 647 at 1155. The question above ends at 0.5, clear of this button.
    Button& confirm = row(question, "Confirm Reset Button", 0.56f, colors.video, "Reset");
    Button& keep = row(question, "Keep Button", 0.76f, colors.button, "Keep my progress");
    // The order matters: all three are plain UiText pointers, so the compiler would not notice a
    // swap.
    panel.SetWidgets(caption(sound), caption(music), caption(battery));
    panel.SetPages(&switches, &question, sceneAfterReset);
    UiFactory::OnClick(sound, panel, &SettingsPanel::OnClickSound);
    UiFactory::OnClick(music, panel, &SettingsPanel::OnClickMusic);
    UiFactory::OnClick(battery, panel, &SettingsPanel::OnClickBatterySaver);
    UiFactory::OnClick(reset, panel, &SettingsPanel::OnClickReset);
    UiFactory::OnClick(close, panel, &SettingsPanel::OnClickClose);
    UiFactory::OnClick(confirm, panel, &SettingsPanel::OnClickConfirmReset);
    UiFactory::OnClick(keep, panel, &SettingsPanel::OnClickKeep);
}

}  // namespace slicefall
