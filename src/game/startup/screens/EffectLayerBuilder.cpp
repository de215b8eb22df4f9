#include "game/startup/screens/EffectLayerBuilder.h"

#include <algorithm>

#include "engine/scene/Engine.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "game/look/JuiceView.h"
#include "game/screens/effects/EffectPanel.h"
#include "game/screens/effects/EffectTemplates.h"

namespace slicefall {

namespace {

// Of the playfield column's width, in its middle: the playfield between the two columns of
// tiles.
constexpr float kMoneyTextAreaWidth = 0.4f;

}  // namespace

EffectPanel& EffectLayerBuilder::Build(Transform& canvas, float topBar, float bottomBar) {
    SceneObject& effects = _ui.Fill("Effect Panel", canvas);
    auto& effectPanel = effects.AddBehaviour<EffectPanel>();
    effects.AddBehaviour<JuiceView>();
    effectPanel.SetMoneyTextArea(&BuildMoneyTextArea(effects.GetTransform(), topBar, bottomBar));
    effectPanel.SetMoneyUIEffect(EffectTemplates::MakeMoneyText(
        {_layout.moneyEffectFontSize, _layout.moneyEffectRise, _layout.moneyEffectDuration}));
    EffectTemplates::TapBurst tap;
    tap.size = _layout.tapBurstSize;
    tap.duration = _layout.tapBurstDuration;
    effectPanel.SetTapEffect(EffectTemplates::MakeTapBurst(tap));
    return effectPanel;
}

// The middle of the playfield between the bars, below the top bar by the texts' rise: the
// tiles sit beside the tracks, outside it.
RectTransform& EffectLayerBuilder::BuildMoneyTextArea(Transform& parent, float topBar,
                                                      float bottomBar) {
    SceneObject& area = _engine.CreateObject("Money Text Area", &parent);
    auto& rect = area.AddBehaviour<RectTransform>();
    // The camera shows the column as wide as the canvas's reference in every window shape;
    // a landscape window shows background beside it.
    rect.SetAnchorMin({0.5f, 0.0f});
    rect.SetAnchorMax({0.5f, 1.0f});
    const float bottom = bottomBar;
    const float top = topBar + std::max(_layout.moneyEffectRise, 0.0f);
    rect.SetSizeDelta({kMoneyTextAreaWidth * Canvas::REFERENCE_WIDTH, -(bottom + top)});
    rect.SetAnchoredPosition({0.0f, 0.5f * (bottom - top)});
    return rect;
}

}  // namespace slicefall
