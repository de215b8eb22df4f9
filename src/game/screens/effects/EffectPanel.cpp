/*
 * Places effect copies on the screen for two events: a cutter being clicked and a cut earning
 * money. OnCreate installs the earning handler and OnDestroy removes it, while OnStart listens for
 * the clicks. Earnings go to ShowEarning, which adds to a recent text nearby if it can and
 * otherwise starts a new one; _liveTexts holds the texts that may still take more.
 */
#include "game/screens/effects/EffectPanel.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/scene/Engine.h"
#include "engine/ui/RectTransform.h"
#include "game/playfield/cutters/Cutter.h"
#include "game/playfield/cutters/CuttersSystem.h"
#include "game/playfield/cutters/PartMoneyEarner.h"
#include "game/screens/effects/MoneyUIEffect.h"

namespace slicefall {

SceneObject& EffectPanel::PlayEffect(const Template& effect, Vector3 screenPosition) {
    SceneObject& copy = GetEngine().Instantiate(effect, &GetTransform(), screenPosition);
    if (auto* rect = copy.GetBehaviour<RectTransform>()) {
        rect->SetScreenPosition({screenPosition.x, screenPosition.y});
    }
    return copy;
}

void EffectPanel::OnCreate() {
    // Every cut's earning shows here while the panel exists.
    Ref<EffectPanel> self = this;
    PartMoneyEarner::Player(GetEngine()) = [self](std::int32_t money, Vector3 screenPoint) {
        if (self) {
            self->ShowEarning(money, {screenPoint.x, screenPoint.y});
        }
    };
}

namespace {

Vector2 HalfSizeOf(const RectTransform& rect) {
    const auto corners = rect.GetWorldCorners();
    return {0.5f * std::fabs(corners[2].x - corners[0].x),
            0.5f * std::fabs(corners[2].y - corners[0].y)};
}

}  // namespace

Vector2 EffectPanel::InsideArea(Vector2 at, Vector2 halfSize) const {
    const RectTransform* area = _moneyTextArea.Get();
    if (area == nullptr) {
        return at;
    }
    const auto corners = area->GetWorldCorners();
    const auto clamp = [](float value, float low, float high) {
        // A text larger than the area has low above high, for which std::clamp is undefined, so it
        // is centred. In an area from 0 to 400, a half width of 50 moves 380 to 350, and a half
        // width of 300 gives 200.
        return low <= high ? std::clamp(value, low, high) : 0.5f * (low + high);
    };
    return {clamp(at.x, corners[0].x + halfSize.x, corners[2].x - halfSize.x),
            clamp(at.y, corners[0].y + halfSize.y, corners[2].y - halfSize.y)};
}

void EffectPanel::ShowEarning(std::int32_t money, Vector2 screenPoint) {
    const double now = GetEngine().GetTime().GameTime();
    // Has to run first: the loop below uses live.text without a check, so texts already gone must
    // be out of the list.
    std::erase_if(_liveTexts, [now](const LiveText& live) {
        return !live.text || now - live.since >= MERGE_SECONDS;
    });
    for (LiveText& live : _liveTexts) {
        const auto* rect = live.text->GetBehaviour<RectTransform>();
        const Vector2 half = rect != nullptr ? HalfSizeOf(*rect) : Vector2{};
        const Vector2 at = InsideArea(screenPoint, half);
        // Boxes of equal size overlap when their centres are less than a full width and height
        // apart: at 80 wide, 60 apart can merge and 80 cannot. Without a RectTransform the size is
        // zero and nothing merges.
        if (std::fabs(at.x - live.at.x) < 2.0f * half.x &&
            std::fabs(at.y - live.at.y) < 2.0f * half.y) {
            // Added in 64 bits so that the sum cannot overflow before it is capped. live.since
            // stays as it was, so merging does not extend the time a text accepts more.
            const std::int64_t sum = static_cast<std::int64_t>(live.text->Money()) + money;
            live.text->SetMoney(static_cast<std::int32_t>(
                std::min<std::int64_t>(sum, std::numeric_limits<std::int32_t>::max())));
            return;
        }
    }
    auto& text =
        PlayEffect<slicefall::MoneyUIEffect>(_moneyUIEffect, {screenPoint.x, screenPoint.y, 0.0f});
    text.SetMoney(money);
    text.SetEarn(true);
    Vector2 at = screenPoint;
    if (auto* rect = text.GetBehaviour<RectTransform>()) {
        at = InsideArea(screenPoint, HalfSizeOf(*rect));
        rect->SetScreenPosition(at);
    }
    // Stores the position after clamping, since later points are clamped too before they are
    // compared with it.
    _liveTexts.push_back({&text, at, now});
}

void EffectPanel::OnDestroy() {
    PartMoneyEarner::Player(GetEngine()) = nullptr;
}

void EffectPanel::OnStart() {
    const CuttersSystem* roster = CuttersSystem::Instance(GetEngine());
    if (roster == nullptr) {
        return;
    }
    // Only cutters in the roster at this moment are listened to.
    for (Cutter* cutter : roster->Cutters()) {
        _cutterClicks.push_back(
            Listen(cutter->Clicked(), [this](Cutter& clicked) { CutterOnClicked(clicked); }));
    }
}

void EffectPanel::CutterOnClicked(Cutter& /*cutter*/) {
    const Vector2 pointer = GetEngine().GetInput().PointerPosition();
    PlayEffect(_tapEffect, {pointer.x, pointer.y, 0.0f});
}

}  // namespace slicefall
