/*
 * Darkens the screen around a target with four fills, can lay a fifth one beneath the target and
 * can point an arrow at it. Changes to target, fill or arrow end in UpdateFill, which creates
 * whatever fills are lacking and recomputes the whole layout; with _updateContinues set this also
 * happens every frame. Opacity is written straight to the existing fills and given to later ones
 * as they are made.
 */
#include "game/tutorials/core/UIHighlightPanel.h"

#include <stdexcept>
#include <utility>

#include "engine/scene/Engine.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiImage.h"
#include "game/screens/widgets/RectTransformExtensions.h"

namespace slicefall {

namespace {

constexpr std::size_t OUTSIDE_FILL_COUNT = 4;

Color WithAlpha(Color color, float alpha) {
    color.a = alpha;
    return color;
}

}  // namespace

void UIHighlightPanel::SetArrowEffect(RectTransform* arrow) {
    _arrowEffect = arrow;
}

RectTransform* UIHighlightPanel::GetRectTransform() const {
    return Object().GetBehaviour<RectTransform>();
}

void UIHighlightPanel::SetTarget(RectTransform* target) {
    _target = target;
    // While hidden only the target is stored; Show recomputes the layout anyway.
    if (Showing()) {
        UpdateFill();
    }
}

void UIHighlightPanel::SetOpacity(float opacity) {
    _opacity = opacity;
    for (const Ref<UiImage>& fill : _outSideFills) {
        if (UiImage* image = fill.Get()) {
            image->SetColor(WithAlpha(image->GetColor(), opacity));
        }
    }
    if (UiImage* image = LiveTargetFill()) {
        image->SetColor(WithAlpha(image->GetColor(), opacity));
    }
}

void UIHighlightPanel::SetFill(bool fill) {
    _fill = fill;
    UpdateFill();
}

void UIHighlightPanel::SetShowArrow(bool showArrow) {
    _showArrow = showArrow;
    UpdateFill();
}

void UIHighlightPanel::Show(bool animate, Action completed) {
    // Laid out before the overlay appears, so that it does not come up with the areas of an
    // earlier target.
    UpdateFill();
    ShowHidable::Show(animate, std::move(completed));
}

void UIHighlightPanel::Hide(bool animate, Action completed) {
    // It lives among the target's siblings, so it would outlast the overlay.
    if (UiImage* fill = LiveTargetFill()) {
        GetEngine().Destroy(fill->Object());
    }
    // Cleared so that the next layout makes another fill rather than reusing the one just given
    // up.
    _targetFill.Reset();
    ShowHidable::Hide(animate, std::move(completed));
}

void UIHighlightPanel::UpdateFill() {
    // A fill destroyed from outside is replaced rather than dereferenced.
    std::erase_if(_outSideFills, [](const Ref<UiImage>& fill) { return !fill; });
    while (_outSideFills.size() < OUTSIDE_FILL_COUNT) {
        _outSideFills.emplace_back(&MakeFill(&GetTransform()));
    }

    const RectTransform* own = GetRectTransform();
    if (own == nullptr) {
        throw std::logic_error("the highlight overlay needs a RectTransform");
    }
    const std::array<Vector3, 4> overlay = own->GetWorldCorners();
    // Corner 0 is read as bottom left and corner 2 as top right, here and for the target.
    const float left = overlay[0].x;
    const float bottom = overlay[0].y;
    const float right = overlay[2].x;
    const float top = overlay[2].y;

    RectTransform* target = LiveTarget();
    // Without a target these stay 0. For an overlay from (0, 0) to (1000, 600) the first area
    // below then covers everything and the other three are empty.
    float l = 0.0f;
    float b = 0.0f;
    float r = 0.0f;
    float t = 0.0f;
    if (target != nullptr) {
        const std::array<Vector3, 4> corners = target->GetWorldCorners();
        l = corners[0].x;
        b = corners[0].y;
        r = corners[2].x;
        t = corners[2].y;
    }

    // Each from one corner to the opposite one; only those two are read.
    const std::array<std::array<Vector3, 4>, OUTSIDE_FILL_COUNT> areas{{
        {Vector3{left, t}, Vector3{}, Vector3{right, top}, Vector3{}},
        {Vector3{r, bottom}, Vector3{}, Vector3{right, t}, Vector3{}},
        {Vector3{left, bottom}, Vector3{}, Vector3{r, b}, Vector3{}},
        {Vector3{left, b}, Vector3{}, Vector3{l, t}, Vector3{}},
    }};
    // The areas meet without overlapping, as overlapping translucent fills would look darker. For
    // a 1000 by 600 overlay at the origin and a target spanning 400 to 600 by 200 to 300, the top
    // takes y 300 to 600 at full width, the right x 600 to 1000 below y 300, the bottom x 0 to 600
    // below y 200, and the left x 0 to 400 between y 200 and 300.
    for (std::size_t i = 0; i < OUTSIDE_FILL_COUNT; ++i) {
        SetWorldCorners(*_outSideFills[i]->GetRectTransform(), areas[i]);
    }

    UiImage* targetFill = LiveTargetFill();
    if (_fill && target != nullptr) {
        Transform* parent = target->GetTransform().Parent();
        if (targetFill == nullptr) {
            targetFill = &MakeFill(parent);
            _targetFill = targetFill;
        }
        SceneObject& fillObject = targetFill->Object();
        fillObject.SetActive(true);
        Transform& fillTransform = fillObject.GetTransform();
        // The target may have changed since the fill was made, so the fill moves to the present
        // target's parent.
        fillTransform.SetParent(parent, true);
        // Right before the target in drawing order: under it, over everything behind it.
        const std::size_t targetIndex = target->GetTransform().SiblingIndex();
        // With the fill at 5 and the target at 2, the fill takes 2 and the target shifts to 3. A
        // fill already before the target stays put, since giving it the target's index would bring
        // it in front.
        if (targetIndex < fillTransform.SiblingIndex()) {
            fillTransform.SetSiblingIndex(targetIndex);
        }
        // Done once both share a parent, because the copied layout values are relative to it.
        RectTransformExtensions::CopyValuesFrom(*targetFill->GetRectTransform(), *target);
    } else if (targetFill != nullptr) {
        // Only switched off, so that it can be used again until Hide destroys it.
        targetFill->Object().SetActive(false);
    }

    if (RectTransform* arrow = _arrowEffect.Get()) {
        const bool on = _showArrow && target != nullptr;
        arrow->Object().SetActive(on);
        if (on) {
            arrow->GetTransform().MakeLastSibling();
            arrow->SetScreenPosition(target->ScreenPosition());
        }
    }
}

void UIHighlightPanel::SetWorldCorners(RectTransform& trans,
                                       const std::array<Vector3, 4>& corners) const {
    const Vector3 first = corners[0];
    const Vector3 opposite = corners[2];
    const Vector3 centre = (first + opposite) / 2.0f;
    // Heights go through the width conversion too, which relies on the canvas being scaled equally
    // in both directions.
    trans.SetSizeDelta(
        {WorldWidthToCanvas(opposite.x - first.x), WorldWidthToCanvas(opposite.y - first.y)});
    trans.SetScreenPosition(centre.XY());
}

float UIHighlightPanel::WorldWidthToCanvas(float width) const {
    const RectTransform* own = GetRectTransform();
    if (own == nullptr) {
        return width;
    }
    const std::array<Vector3, 4> corners = own->GetWorldCorners();
    const float worldWidth = corners[2].x - corners[0].x;
    // An overlay without width has nothing to convert into.
    if (worldWidth == 0.0f) {
        return 0.0f;
    }
    // An overlay 500 canvas units wide that spans 1000 in the world turns a width of 400 into 200.
    return width * own->Rect().width / worldWidth;
}

void UIHighlightPanel::OnFrame() {
    if (_updateContinues) {
        UpdateFill();
    }
}

RectTransform* UIHighlightPanel::LiveTarget() const {
    RectTransform* target = _target.Get();
    // An object marked for destruction can still be reached through its reference for a while, so
    // it is treated as gone already.
    return target != nullptr && !target->IsDestroying() ? target : nullptr;
}

UiImage* UIHighlightPanel::LiveTargetFill() const {
    UiImage* fill = _targetFill.Get();
    return fill != nullptr && !fill->IsDestroying() ? fill : nullptr;
}

UiImage& UIHighlightPanel::MakeFill(Transform* parent) {
    const Vector3 at = parent != nullptr ? parent->Position() : Vector3{};
    UiImage& fill = GetEngine().Instantiate<UiImage>(_fillPanelTemplate, parent, at);
    if (fill.GetRectTransform() == nullptr) {
        // Removed before throwing, so a failed attempt leaves no stray object in the scene.
        GetEngine().DestroyAtOnce(fill.Object());
        throw std::logic_error("the fill template '" + _fillPanelTemplate.name +
                               "' needs a RectTransform on its root");
    }
    fill.SetColor(WithAlpha(fill.GetColor(), _opacity));
    return fill;
}

}  // namespace slicefall
