/*
 * Passes its own lifecycle on to the engine's Juice and keeps no state here: enabling and
 * disabling switch it shown or hidden, and frames advance it by unscaled time.
 */
#include "game/look/JuiceView.h"

#include "engine/scene/Engine.h"
#include "game/look/Juice.h"

namespace slicefall {

void JuiceView::AppendDrawItems(DrawList& list) const {
    Juice::Of(GetEngine()).AppendDrawItems(list, &Object());
}

void JuiceView::OnEnable() {
    Juice::Of(GetEngine()).SetShown(true);
}

void JuiceView::OnDisable() {
    Juice::Of(GetEngine()).SetShown(false);
}

void JuiceView::OnFrame() {
    Juice::Of(GetEngine()).Advance(GetEngine().GetTime().UnscaledDeltaTime());
}

}  // namespace slicefall
