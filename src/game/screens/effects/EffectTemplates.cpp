/*
 * Builds the templates for two short screen effects. Each Make call returns a name and a build
 * function that adds the widgets to a fresh root object, fills an animation clip from the look's
 * numbers and passes it to one shared last step, which plays the clip and ties the object's
 * removal to it. The amount of a money text is not set here: it comes later, through the
 * MoneyUIEffect of the copy.
 */
#include "game/screens/effects/EffectTemplates.h"

#include "engine/animation/AnimationClip.h"
#include "engine/animation/Animator.h"
#include "engine/render/AlphaGroup.h"
#include "engine/render/BasicShapes.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiImage.h"
#include "engine/ui/UiText.h"
#include "game/look/GameShapes.h"
#include "game/playfield/fruit/DelayDestroyer.h"
#include "game/screens/effects/MoneyUIEffect.h"

namespace slicefall {

namespace {
// Plays its one state, then the object goes: the state's length is the delay.
void PlayOnceAndGo(SceneObject& object, const char* state, AnimationClip clip) {
    object.AddBehaviour<AlphaGroup>();
    object.AddBehaviour<Animator>().AddState(state, std::move(clip));
    auto& remover = object.AddBehaviour<DelayDestroyer>();
    remover.SetType(DelayDestroyer::Type::Animator);
}
}  // namespace

Template EffectTemplates::MakeMoneyText(const MoneyText& look) {
    // The look is captured by value, since the build function can run long after the caller's
    // reference has gone.
    return {"Money Effect", [look](SceneObject& root) {
                auto& rect = root.AddBehaviour<RectTransform>();
                rect.SetAnchorMin({0, 0});
                rect.SetAnchorMax({0, 0});
                rect.SetSizeDelta({look.width, look.fontSize * 1.4f});
                auto& text = root.AddBehaviour<UiText>();
                // Set before the effect is given the text below: MoneyUIEffect::SetText reads this
                // size once and scales a "+0" from it.
                text.SetFontSize(look.fontSize);
                text.SetRaycastTarget(false);
                // The full jar left of a "+0", which is two glyphs of the smaller size wide.
                auto& jar = root.AddBehaviour<UiImage>();
                jar.SetShape(GameShapes::ICON_MAX_BALANCE);
                jar.SetRaycastTarget(false);
                // With the default look the jar is 0.9 * 0.75 * 56 = 37.8 units wide and its right
                // edge lies at 100 - 25.2 = 74.8, so its area runs from 0.185 to 0.374 across and,
                // in a height of 78.4, from about 0.26 to 0.74 up.
                const float size = 0.9f * MoneyUIEffect::NOTHING_SIZE * look.fontSize;
                const float right = 0.5f * look.width - 0.6f * MoneyUIEffect::NOTHING_SIZE * look.fontSize;
                const float height = look.fontSize * 1.4f;
                jar.SetArea({(right - size) / look.width, 0.5f - 0.5f * size / height},
                            {right / look.width, 0.5f + 0.5f * size / height});
                auto& effect = root.AddBehaviour<MoneyUIEffect>();
                effect.SetText(&text);
                effect.SetFullJar(&jar);
                AnimationClip clip(look.duration);
                clip.SetCurve(AnimationClip::Property::OffsetY,
                              AnimationCurve::EaseInOut(0.0f, 0.0f, look.duration, look.rise));
                // Opaque for the first 60% of the time, then fading to nothing: at 0.9 s the fade
                // starts at 0.54 s.
                clip.SetCurve(
                    AnimationClip::Property::Alpha,
                    AnimationCurve(
                        {{0.0f, 1.0f}, {0.6f * look.duration, 1.0f}, {look.duration, 0.0f}}));
                PlayOnceAndGo(root, "Float", std::move(clip));
            }};
}

Template EffectTemplates::MakeTapBurst(const TapBurst& look) {
    return {"Tap Effect", [look](SceneObject& root) {
                auto& rect = root.AddBehaviour<RectTransform>();
                rect.SetAnchorMin({0, 0});
                rect.SetAnchorMax({0, 0});
                rect.SetSizeDelta({look.size, look.size});
                auto& ring = root.AddBehaviour<UiImage>();
                ring.SetShape(look.shape);
                ring.SetColor(look.color);
                ring.SetRaycastTarget(false);
                AnimationClip clip(look.duration);
                clip.SetUniformScale(
                    AnimationCurve::EaseInOut(0.0f, look.startScale, look.duration, 1.0f));
                clip.SetCurve(AnimationClip::Property::Alpha,
                              AnimationCurve::Linear(0.0f, 1.0f, look.duration, 0.0f));
                PlayOnceAndGo(root, "Burst", std::move(clip));
            }};
}

}  // namespace slicefall
