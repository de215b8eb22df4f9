/*
 * Puts copies of effect templates on the panel at screen points. OnCreate installs the callback
 * through which PartMoneyEarner shows each earning as money text, and OnDestroy removes it.
 * OnStart subscribes to the cutters' clicks, which play the tap effect at the pointer.
 */
#include "screens/EffectPanel.h"

#include "cutters/Cutter.h"
#include "cutters/CuttersSystem.h"
#include "cutters/PartMoneyEarner.h"
#include "platform/Engine.h"
#include "platform/RectTransform.h"
#include "screens/MoneyUIEffect.h"

namespace slicefall {

SceneObject& EffectPanel::PlayEffect(const Template& effect, Vector3 screenPosition) {
    SceneObject& copy = GetEngine().Instantiate(effect, &GetTransform(), screenPosition);
    // A copy with a RectTransform is placed again through it, in screen coordinates; another copy
    // keeps the position given to Instantiate.
    if (auto* rect = copy.GetBehaviour<RectTransform>()) {
        rect->SetScreenPosition({screenPosition.x, screenPosition.y});
    }
    return copy;
}

void EffectPanel::OnCreate() {
    // Every cut's earning shows here while the panel exists.
    Ref<EffectPanel> self = this;
    PartMoneyEarner::Player() = [self](std::int32_t money, Vector3 screenPoint) {
        if (self) {
            auto& text =
                self->PlayEffect<slicefall::MoneyUIEffect>(self->_moneyUIEffect, screenPoint);
            text.SetMoney(money);
            text.SetEarn(true);
        }
    };
}

void EffectPanel::OnDestroy() {
    PartMoneyEarner::Player() = nullptr;
}

void EffectPanel::OnStart() {
    const CuttersSystem* roster = CuttersSystem::Instance();
    if (roster == nullptr) {
        return;
    }
    // The subscriptions are not removed in OnDestroy, so each handler tests the Ref before it
    // touches the panel. Cutters are read once, here.
    Ref<EffectPanel> self = this;
    for (Cutter* cutter : roster->Cutters()) {
        cutter->Clicked().Subscribe([self](Cutter& clicked) {
            if (self) {
                self->CutterOnClicked(clicked);
            }
        });
    }
}

void EffectPanel::CutterOnClicked(Cutter& /*cutter*/) {
    const Vector2 pointer = GetEngine().GetInput().PointerPosition();
    PlayEffect(_tapEffect, {pointer.x, pointer.y, 0.0f});
}

}  // namespace slicefall
