#pragma once

#include "engine/math/Color.h"
#include "engine/render/BasicShapes.h"
#include "engine/render/ShapeName.h"
#include "engine/scene/Template.h"

namespace slicefall {

// The screen effects' templates: a floating money text and a tap burst. Each plays one
// animation and removes itself when it ends.
struct EffectTemplates {
    struct MoneyText {
        float fontSize = 56.0f;  // canvas units
        float rise = 160.0f;     // canvas units upward over the whole effect
        float duration = 0.9f;
        float width = 200.0f;  // canvas units
    };
    struct TapBurst {
        float size = 180.0f;  // canvas units at full growth
        float duration = 0.35f;
        Color color{1.0f, 1.0f, 1.0f, 0.85f};
        ShapeName shape = BasicShapes::CIRCLE;
        float startScale = 0.3f;  // of the full size, growing to it
    };

    static Template MakeMoneyText(const MoneyText& look);
    static Template MakeTapBurst(const TapBurst& look);
};

}  // namespace slicefall
