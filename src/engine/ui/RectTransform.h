#pragma once

#include <array>

#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"
#include "engine/scene/Behaviour.h"
#include "engine/ui/PlacementMemo.h"
#include "engine/ui/UiRect.h"

namespace slicefall {

class Canvas;

// The rectangle of a UI element, laid out in its parent's rectangle. Everything is in canvas
// units: the anchors are fractions (0..1) of the parent's rectangle, the size is the anchors'
// span plus `sizeDelta`, and the pivot (a fraction of the own rectangle) sits at the anchors'
// reference point plus `anchoredPosition`. A rectangle directly under the canvas is laid out in
// the whole screen; on the canvas object itself it is the whole screen.
//
// The object's transform follows the layout: its local position is the pivot in the parent's
// units, so its world position is the pivot in screen pixels. Moving or re-parenting the
// transform is taken back into `anchoredPosition` (the local position is then the truth, as
// after any transform change); a new rectangle places its object by its own fields. Local scale and
// rotation apply about the pivot, to the children too.
//
// Layout happens when something changes, not every frame: a setter lays out the rectangle and
// everything under it, so do a new rectangle and a new parent, and the canvas lays out its whole
// tree when the screen changes size. Inactive subtrees are kept current too.
class RectTransform : public Behaviour {
  public:
    Vector2 AnchorMin() const { return _anchorMin; }
    void SetAnchorMin(Vector2 anchor);
    Vector2 AnchorMax() const { return _anchorMax; }
    void SetAnchorMax(Vector2 anchor);
    Vector2 Pivot() const { return _pivot; }
    void SetPivot(Vector2 pivot);
    Vector2 SizeDelta() const { return _sizeDelta; }
    void SetSizeDelta(Vector2 size);
    Vector2 AnchoredPosition() const;
    void SetAnchoredPosition(Vector2 position);
    // Anchors at the parent's corners, no size delta, no offset: the parent's rectangle.
    void FillParent();

    // The own rectangle in its own units, with the pivot at the origin.
    UiRect Rect() const;
    // The own rectangle in the parent's units (origin at the parent's pivot; for a rectangle
    // directly under the canvas, the screen's bottom-left corner).
    UiRect RectInParent() const;

    // Corners in screen pixels: bottom-left, top-left, top-right, bottom-right.
    std::array<Vector3, 4> GetWorldCorners() const;
    bool Contains(Vector2 screenPoint) const;
    // The pivot in screen pixels; setting it keeps the depth and moves `anchoredPosition`.
    Vector2 ScreenPosition() const;
    void SetScreenPosition(Vector2 pixels);

    Canvas* GetCanvas() const;

    // Whether a point lies in the quadrilateral of four corners as GetWorldCorners gives them;
    // a corner set without area holds nothing.
    static bool CornersContain(const std::array<Vector3, 4>& corners, Vector2 point);

  protected:
    void OnCreate() override;
    // Lays the children out again in the rectangle's size under the new parent.
    void OnParentChanged() override;

  private:
    friend class Canvas;

    bool IsCanvasRoot() const;
    UiRect ParentRect() const;
    UiRect RectIn(UiRect parentRect) const;
    Vector2 AnchorReference(UiRect parentRect) const;
    // Takes a move of the transform made since the last placement into `anchoredPosition`.
    void Adopt(UiRect parentRect) const;
    // Adopts, then puts the transform where the fields say; returns the own rectangle.
    UiRect PlaceIn(UiRect parentRect) const;
    // The same for a rectangle known not to be a canvas's.
    UiRect PlaceInTree(UiRect parentRect) const;
    // Places every rectangle from the top of the hierarchy down to `transform`; returns the
    // rectangle that `transform`'s children are laid out in.
    struct Placed {
        UiRect rect;
        std::uint64_t placement = PlacementMemo::UNKNOWN;
    };
    static Placed PlaceChain(const Transform& transform);
    // After a change of the own rectangle, so that the children's transforms stay current.
    static void PlaceDescendants(const Transform& transform, UiRect rect);
    // Before such a change: moves of the children are taken in while `rect` is still the one
    // they were made in.
    static void AdoptDescendants(const Transform& transform, UiRect rect);
    void Write(UiRect parentRect) const;
    std::array<Vector3, 4> CornersOf(UiRect rect) const;
    // The placement number of the own transform under a parent placed as `parentPlacement`.
    std::uint64_t TrackPlacement(std::uint64_t parentPlacement) const;
    // The corners of `rect` in a placement numbered by TrackPlacement, worked out again only when
    // the placement or the rectangle differs from the last time.
    const std::array<Vector3, 4>& CornersFor(UiRect rect, std::uint64_t placement) const;

    Vector2 _anchorMin{0.5f, 0.5f};
    Vector2 _anchorMax{0.5f, 0.5f};
    Vector2 _pivot{0.5f, 0.5f};
    Vector2 _sizeDelta{100.0f, 100.0f};
    // The layout is a cache of the fields over the transform; reading it may refresh both.
    mutable Vector2 _anchoredPosition;
    mutable Vector3 _writtenLocal;
    mutable const Transform* _writtenParent = nullptr;
    mutable bool _placed = false;
    // The parent's rectangle of the last Write; while it, the written position and the parent
    // hold, placing again would write the same position.
    mutable UiRect _writtenParentRect;
    mutable bool _settled = false;
    mutable PlacementMemo _placement;
    mutable std::uint64_t _cornersPlacement = PlacementMemo::UNKNOWN;
    mutable UiRect _cornersRect;
    mutable std::array<Vector3, 4> _corners;
};

}  // namespace slicefall
