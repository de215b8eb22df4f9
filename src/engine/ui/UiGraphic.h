#pragma once

#include <array>

#include "engine/math/Color.h"
#include "engine/math/Vector3.h"
#include "engine/scene/Behaviour.h"

namespace slicefall {

struct DrawItem;
struct DrawList;
class RectTransform;

// Something a canvas draws in its object's UI rectangle, and that can catch the pointer. A
// graphic without a RectTransform on its object is neither drawn nor hit.
class UiGraphic : public Behaviour {
  public:
    Color GetColor() const { return _color; }
    void SetColor(Color color) { _color = color; }
    // A look laid over the colour by a control (a button's disabled tint); white leaves the
    // colour as it is.
    Color Tint() const { return _tint; }
    void SetTint(Color tint) { _tint = tint; }
    // The colour drawn before alpha groups: colour times tint.
    Color DrawnColor() const;

    // A target catches the pointer wherever its rectangle is, however transparent it is drawn.
    bool RaycastTarget() const { return _raycastTarget; }
    void SetRaycastTarget(bool target) { _raycastTarget = target; }

    RectTransform* GetRectTransform() const;

  protected:
    explicit UiGraphic(bool raycastTarget) : _raycastTarget(raycastTarget) {}

    // Appends this graphic's item for a rectangle with these screen corners, unless it is
    // fully transparent.
    virtual void AppendDrawItem(DrawList& list, const std::array<Vector3, 4>& corners,
                                float groupAlpha, int sortingOrder) const = 0;
    // The screen-space item of a rectangle: centre, size and turn from its corners.
    DrawItem ItemFor(const std::array<Vector3, 4>& corners, float groupAlpha,
                     int sortingOrder) const;
    // The transform's world scale; while the canvas draws, the one its walk carried down.
    Vector3 WorldScale() const;

  private:
    friend class Canvas;

    mutable const Vector3* _walkScale = nullptr;

    Color _color;
    Color _tint;
    bool _raycastTarget;
};

}  // namespace slicefall
