#pragma once

#include <array>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/math/Vector3.h"
#include "engine/scene/Template.h"
#include "game/screens/widgets/ShowHidable.h"

namespace slicefall {

class RectTransform;
class Transform;
class UiImage;

// The tutorial's dimming overlay: four plain rectangles around one UI element leave exactly
// that element open, a fifth placed right behind the element dims what lies under it, and an
// arrow can point at it. The fills catch touches even when fully transparent, so the overlay
// blocks every other control while it is up.
class UIHighlightPanel : public ShowHidable {
  public:
    static constexpr float DEFAULT_OPACITY = 0.3f;

    // Scene wiring. The fill template's root is an image with point anchors and a centred
    // pivot; the arrow is a child of the overlay.
    void SetFillPanelTemplate(Template fill) { _fillPanelTemplate = std::move(fill); }
    void SetArrowEffect(RectTransform* arrow);

    // Top, right, bottom, left.
    const std::vector<Ref<UiImage>>& OutSideFills() const { return _outSideFills; }
    RectTransform* GetRectTransform() const;
    UiImage* TargetFill() const { return _targetFill.Get(); }

    RectTransform* Target() const { return _target.Get(); }
    void SetTarget(RectTransform* target);
    float Opacity() const { return _opacity; }
    void SetOpacity(float opacity);
    bool Fill() const { return _fill; }
    void SetFill(bool fill);
    bool ShowArrow() const { return _showArrow; }
    void SetShowArrow(bool showArrow);
    bool UpdateContinues() const { return _updateContinues; }
    void SetUpdateContinues(bool update) { _updateContinues = update; }

    void Show(bool animate, Action completed) override;
    void Hide(bool animate, Action completed) override;

    void UpdateFill();
    // Places a fill from the first and third of four world corners.
    void SetWorldCorners(RectTransform& trans, const std::array<Vector3, 4>& corners) const;
    float WorldWidthToCanvas(float width) const;

  protected:
    void OnFrame() override;

  private:
    // A target or fill that is being destroyed counts as gone already.
    RectTransform* LiveTarget() const;
    UiImage* LiveTargetFill() const;
    // A new fill from the template under `parent`, drawn with alpha `_opacity`.
    UiImage& MakeFill(Transform* parent);

    Template _fillPanelTemplate;
    Ref<RectTransform> _arrowEffect;
    std::vector<Ref<UiImage>> _outSideFills;
    Ref<UiImage> _targetFill;
    Ref<RectTransform> _target;
    float _opacity = DEFAULT_OPACITY;
    bool _fill = true;
    bool _showArrow = false;
    bool _updateContinues = false;
};

}  // namespace slicefall
