/*
 * Makes the bottom band and the row of global upgrade buttons, which are built by separate calls.
 * Both take their measures from the same layout values, so the band's height always fits the
 * buttons over it. Each row of the upgrades' table gives one button, and its pointer is passed on
 * through the panel's widgets together with the row's id.
 */
#include "game/startup/screens/BottomBarBuilder.h"

#include <string>

#include "engine/render/BasicShapes.h"
#include "engine/scene/Engine.h"
#include "engine/ui/Button.h"
#include "engine/ui/UiImage.h"
#include "engine/ui/UiText.h"
#include "game/progression/GlobalUpgrades.h"
#include "game/screens/buttons/MainUpgradeBtn.h"

namespace slicefall {

float BottomBarBuilder::Height() const {
    // The space below the buttons, the buttons and the padding above them: 20, 100 and 10 give a
    // band of 130.
    return _layout.upgradesBottom + _layout.upgradeButtonSize.y + _layout.barPadding;
}

void BottomBarBuilder::Build(Transform& parent) {
    Band("Bottom Bar", parent, false, Height());
}

void BottomBarBuilder::BuildGlobalUpgrades(Transform& parent, GamePlayPanel::Widgets& widgets) {
    const Vector2 size = _layout.upgradeButtonSize;
    const float spacing = _layout.upgradesSpacing;
    const auto count = static_cast<float>(GlobalUpgrades::ALL.size());
    // As wide as its buttons and the gaps between them, so the row is centred as a whole. Four
    // buttons of 200 with gaps of 10 make 830.
    SceneObject& bar = _ui.Rect("Global Upgrades", parent, Anchor::BOTTOM,
                                {count * size.x + (count - 1.0f) * spacing, size.y},
                                {0.0f, _layout.upgradesBottom});
    for (std::size_t i = 0; i < GlobalUpgrades::ALL.size(); ++i) {
        const GlobalUpgrade& row = GlobalUpgrades::ALL[i];
        // Placed from the bar's left edge in steps of one button and one gap: with 200 and 10 the
        // offsets are 0, 210, 420 and so on.
        SceneObject& object = _ui.Rect(std::string(row.button), bar.GetTransform(), {0.0f, 0.5f},
                                       size, {static_cast<float>(i) * (size.x + spacing), 0.0f});
        _ui.Image(object, BasicShapes::ROUNDED_RECT, Colors().button);
        _ui.Pressable(object.AddBehaviour<Button>());
        auto& button = object.AddBehaviour<MainUpgradeBtn>();
        Looks(button, Colors().button);
        UiText& title =
            _ui.Label("Title", object.GetTransform(), Anchor::TOP, {size.x, 0.34f * size.y}, {},
                      Fonts().small * 1.1f, Colors().text);
        UiText& subTitle =
            _ui.Label("Sub Title", object.GetTransform(), Anchor::CENTRE, {size.x, 0.26f * size.y},
                      {0.0f, 0.04f * size.y}, Fonts().small, Colors().text);
        button.SetTexts(&title, &subTitle);
        // In the top-left corner, clear of the centred title.
        const float inset = 0.025f * size.x;
        Decoration(object, size, row.icon, 0.26f * size.y, inset, true);
        BuildPrice(button, object, {0.5f, 0.08f}, {0.7f * size.x, 0.3f * size.y}, Fonts().medium);
        // Appended in table order, paired with the id so that the button can be matched to its
        // upgrade.
        widgets.upgradeBtns.push_back({std::string(row.id), &button});
    }
}

}  // namespace slicefall
