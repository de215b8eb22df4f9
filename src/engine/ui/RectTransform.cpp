/*
 * Works out a rectangle from anchors, pivot, size and anchored position, and writes it to the
 * transform as a local position. The transform may also be moved directly: Adopt compares it with
 * the last written position and turns a difference into a new anchored position, so it has to run
 * before Write, against the parent rectangle the move was made in. Setters that can change the
 * size adopt the descendants in the old rectangle and then place them in the new one. An object
 * with a Canvas takes its rectangle from the canvas.
 */
#include "engine/ui/RectTransform.h"

#include <cmath>
#include <cstring>

#include "engine/scene/SceneObject.h"
#include "engine/ui/Canvas.h"

namespace slicefall {

namespace {

template <class T>
bool SameBits(const T& a, const T& b) {
    return std::memcmp(&a, &b, sizeof(T)) == 0;
}

}  // namespace

void RectTransform::SetAnchorMin(Vector2 anchor) {
    const UiRect parent = ParentRect();
    // The anchored position is what stays fixed while an anchor changes, so a direct move has to
    // be read against the old anchors first.
    Adopt(parent);
    AdoptDescendants(GetTransform(), Rect());
    _anchorMin = anchor;
    Write(parent);
    PlaceDescendants(GetTransform(), Rect());
}

void RectTransform::SetAnchorMax(Vector2 anchor) {
    const UiRect parent = ParentRect();
    Adopt(parent);
    AdoptDescendants(GetTransform(), Rect());
    _anchorMax = anchor;
    Write(parent);
    PlaceDescendants(GetTransform(), Rect());
}

void RectTransform::SetPivot(Vector2 pivot) {
    const UiRect parent = ParentRect();
    Adopt(parent);
    AdoptDescendants(GetTransform(), Rect());
    // With both anchors at one point and a width of 200, going from pivot x 0 to 0.5 leaves the
    // pivot point in place and moves the left edge 100 units to its left. With stretched anchors
    // the reference point moves too.
    _pivot = pivot;
    Write(parent);
    PlaceDescendants(GetTransform(), Rect());
}

void RectTransform::SetSizeDelta(Vector2 size) {
    // The own position needs no adopting or writing, because the size does not enter into
    // AnchorReference.
    AdoptDescendants(GetTransform(), Rect());
    _sizeDelta = size;
    PlaceDescendants(GetTransform(), Rect());
}

Vector2 RectTransform::AnchoredPosition() const {
    // Takes in a direct move first, so the answer tells where the element is, not what was last
    // set.
    Adopt(ParentRect());
    return _anchoredPosition;
}

void RectTransform::SetAnchoredPosition(Vector2 position) {
    // A direct move not yet adopted is simply replaced. The descendants are left alone, as their
    // local positions depend on this rectangle's size and not on its place.
    _anchoredPosition = position;
    Write(ParentRect());
}

void RectTransform::FillParent() {
    const UiRect parent = ParentRect();
    // The own move is not adopted, since the anchored position is about to be overwritten; those
    // of the descendants still have to be kept.
    AdoptDescendants(GetTransform(), Rect());
    _anchorMin = {0.0f, 0.0f};
    _anchorMax = {1.0f, 1.0f};
    _sizeDelta = {0.0f, 0.0f};
    _anchoredPosition = {0.0f, 0.0f};
    Write(parent);
    PlaceDescendants(GetTransform(), Rect());
}

UiRect RectTransform::Rect() const {
    if (const Canvas* canvas = Object().GetBehaviour<Canvas>()) {
        return canvas->Rect();
    }
    return RectIn(ParentRect());
}

UiRect RectTransform::RectInParent() const {
    const UiRect parent = ParentRect();
    if (IsCanvasRoot()) {
        return Rect();
    }
    const UiRect own = RectIn(parent);
    // Only shifts the rectangle: a turn or scale of the transform is not taken into account.
    const Vector2 pivotAt = AnchorReference(parent) + AnchoredPosition();
    return {pivotAt.x + own.x, pivotAt.y + own.y, own.width, own.height};
}

std::array<Vector3, 4> RectTransform::GetWorldCorners() const {
    // Places the whole chain from the root down first, as the corners go through every transform
    // above.
    const Placed placed = PlaceChain(GetTransform());
    return CornersFor(placed.rect, placed.placement);
}

bool RectTransform::Contains(Vector2 screenPoint) const {
    return CornersContain(GetWorldCorners(), screenPoint);
}

Vector2 RectTransform::ScreenPosition() const {
    // Called for the positions it writes; the returned rectangle is not needed.
    PlaceChain(GetTransform());
    return GetTransform().Position().XY();
}

void RectTransform::SetScreenPosition(Vector2 pixels) {
    if (IsCanvasRoot()) {
        return;
    }
    // Moving this one changes nothing above it: the parent's rectangle serves both ways.
    Transform& transform = GetTransform();
    const UiRect parentRect =
        transform.Parent() != nullptr ? PlaceChain(*transform.Parent()).rect : UiRect{};
    // Makes sure the element counts as placed. Otherwise Adopt would ignore the move below, and
    // Write would put the element back at its old anchored position.
    PlaceIn(parentRect);
    transform.SetPosition({pixels.x, pixels.y, transform.Position().z});
    // Turns the new local position into an anchored position, so later layouts keep it.
    PlaceIn(parentRect);
}

Canvas* RectTransform::GetCanvas() const {
    return Canvas::Of(Object());
}

bool RectTransform::CornersContain(const std::array<Vector3, 4>& corners, Vector2 point) {
    // Solve point = c0 + a * u + b * v along the bottom (u) and left (v) edges.
    const Vector2 origin = corners[0].XY();
    const Vector2 u = corners[3].XY() - origin;
    const Vector2 v = corners[1].XY() - origin;
    const Vector2 d = point - origin;
    const float det = u.x * v.y - u.y * v.x;
    // Edges that are parallel or have no length span no area, so such a rectangle contains
    // nothing.
    if (std::fabs(det) < 1e-6f) {
        return false;
    }
    // With u = (200, 0), v = (0, 50) and d = (50, 25), det is 10000, a = 2500 / 10000 = 0.25 and b
    // = 5000 / 10000 = 0.5: inside. Turned rectangles work the same way, since nothing here
    // assumes upright edges.
    const float a = (d.x * v.y - d.y * v.x) / det;
    const float b = (u.x * d.y - u.y * d.x) / det;
    constexpr float kEdge = 1e-5f;
    // Slightly widened, so rounding does not push out a point that lies on an edge.
    return a >= -kEdge && a <= 1.0f + kEdge && b >= -kEdge && b <= 1.0f + kEdge;
}

bool RectTransform::IsCanvasRoot() const {
    return Object().GetBehaviour<Canvas>() != nullptr;
}

// Climbs through parent rectangles until it meets a canvas, a plain object or the top, the last
// two giving an empty rectangle. It only calculates and writes to no transform.
UiRect RectTransform::ParentRect() const {
    const Transform* parent = GetTransform().Parent();
    if (parent == nullptr) {
        return {};
    }
    const SceneObject& object = parent->Object();
    if (const Canvas* canvas = object.GetBehaviour<Canvas>()) {
        return canvas->Rect();
    }
    if (const RectTransform* rect = object.GetBehaviour<RectTransform>()) {
        return rect->Rect();
    }
    return {};
}

UiRect RectTransform::RectIn(UiRect parentRect) const {
    // The result has the pivot at its origin. In a parent 1000 wide, anchors 0.25 and 0.75 with a
    // size delta of 20 give a width of 520, and pivot 0.5 puts the left edge at -260.
    const float width = (_anchorMax.x - _anchorMin.x) * parentRect.width + _sizeDelta.x;
    const float height = (_anchorMax.y - _anchorMin.y) * parentRect.height + _sizeDelta.y;
    return {-_pivot.x * width, -_pivot.y * height, width, height};
}

Vector2 RectTransform::AnchorReference(UiRect parentRect) const {
    // The pivot picks a point between the anchors: 0.2 and 0.6 with pivot 0.5 give 0.4, which in a
    // parent 1000 wide starting at x -500 is x -100.
    const float ax = _anchorMin.x + (_anchorMax.x - _anchorMin.x) * _pivot.x;
    const float ay = _anchorMin.y + (_anchorMax.y - _anchorMin.y) * _pivot.y;
    return {parentRect.x + ax * parentRect.width, parentRect.y + ay * parentRect.height};
}

void RectTransform::Adopt(UiRect parentRect) const {
    // Before the first Write there is nothing to compare with, so the transform's position is not
    // taken for a move.
    if (!_placed || IsCanvasRoot()) {
        return;
    }
    const Transform& transform = GetTransform();
    const Vector3 local = transform.LocalPosition();
    // Depth is the transform's own business.
    if (local.x == _writtenLocal.x && local.y == _writtenLocal.y &&
        transform.Parent() == _writtenParent) {
        return;
    }
    // The reverse of Write: with the reference at x 540, a transform moved to x 500 yields -40. A
    // new parent counts as a move even at the same local position, because the reference may
    // differ.
    _anchoredPosition = local.XY() - AnchorReference(parentRect);
    _writtenLocal = local;
    _writtenParent = transform.Parent();
    // The record now holds an adopted position and not a result of Write, so PlaceInTree may not
    // take its shortcut until Write has run again.
    _settled = false;
}

void RectTransform::Write(UiRect parentRect) const {
    if (IsCanvasRoot()) {
        return;
    }
    const Vector2 pivotAt = AnchorReference(parentRect) + _anchoredPosition;
    Transform& transform = GetTransform();
    const Vector3 local{pivotAt.x, pivotAt.y, transform.LocalPosition().z};
    transform.SetLocalPosition(local);
    _writtenLocal = local;
    _writtenParent = transform.Parent();
    _writtenParentRect = parentRect;
    _placed = true;
    _settled = true;
}

UiRect RectTransform::PlaceIn(UiRect parentRect) const {
    if (const Canvas* canvas = Object().GetBehaviour<Canvas>()) {
        return canvas->Rect();
    }
    return PlaceInTree(parentRect);
}

// Expects an object without a Canvas: PlaceIn checks for one, and Canvas::WalkNode handles its own
// object apart and skips nested canvases.
UiRect RectTransform::PlaceInTree(UiRect parentRect) const {
    if (_settled && SameBits(parentRect, _writtenParentRect) &&
        GetTransform().Parent() == _writtenParent) {
        // Compared bit for bit: Write would put back exactly what it wrote last time.
        const Vector3 local = GetTransform().LocalPosition();
        if (SameBits(local.x, _writtenLocal.x) && SameBits(local.y, _writtenLocal.y)) {
            return RectIn(parentRect);
        }
    }
    Adopt(parentRect);
    Write(parentRect);
    return RectIn(parentRect);
}

RectTransform::Placed RectTransform::PlaceChain(const Transform& transform) {
    // Recurses to the top before placing anything, so each level works from a finished parent
    // rectangle and placement number.
    const Placed parent = transform.Parent() != nullptr ? PlaceChain(*transform.Parent())
                                                        : Placed{{}, PlacementMemo::ROOT};
    const SceneObject& object = transform.Object();
    if (const Canvas* canvas = object.GetBehaviour<Canvas>()) {
        canvas->SyncTransform();
        return {canvas->Rect(), canvas->TrackPlacement(parent.placement)};
    }
    if (const RectTransform* rect = object.GetBehaviour<RectTransform>()) {
        const UiRect own = rect->PlaceIn(parent.rect);
        return {own, rect->TrackPlacement(parent.placement)};
    }
    return {};
}

std::uint64_t RectTransform::TrackPlacement(std::uint64_t parentPlacement) const {
    return _placement.Track(GetTransform(), parentPlacement, GetEngine());
}

// The reference points into this object and its contents change with the next recalculation, so a
// caller that keeps the corners has to copy them.
const std::array<Vector3, 4>& RectTransform::CornersFor(UiRect rect,
                                                        std::uint64_t placement) const {
    // Both keys are needed: the placement number covers the transforms, but SetSizeDelta can
    // change the rectangle without moving its transform.
    if (placement == PlacementMemo::UNKNOWN || placement != _cornersPlacement ||
        !SameBits(rect, _cornersRect)) {
        _corners = CornersOf(rect);
        _cornersPlacement = placement;
        _cornersRect = rect;
    }
    return _corners;
}

void RectTransform::OnCreate() {
    // Children made before the rectangle were laid out in nothing.
    PlaceDescendants(GetTransform(), PlaceChain(GetTransform()).rect);
}

void RectTransform::OnParentChanged() {
    // The own position stays where the transform put it; the children follow a new size.
    PlaceDescendants(GetTransform(), PlaceChain(GetTransform()).rect);
}

// Only records anchored positions and moves nothing, so the whole subtree is read in the old
// layout before PlaceDescendants writes the new one.
void RectTransform::AdoptDescendants(const Transform& transform, UiRect rect) {
    for (const Transform* child : transform.Children()) {
        const SceneObject& object = child->Object();
        if (object.GetBehaviour<Canvas>() != nullptr) {
            continue;
        }
        const RectTransform* childRect = object.GetBehaviour<RectTransform>();
        if (childRect == nullptr) {
            // Rectangles under a plain object are laid out in an empty one, so their moves are
            // read in an empty one too.
            AdoptDescendants(*child, {});
            continue;
        }
        childRect->Adopt(rect);
        AdoptDescendants(*child, childRect->RectIn(rect));
    }
}

void RectTransform::PlaceDescendants(const Transform& transform, UiRect rect) {
    for (const Transform* child : transform.Children()) {
        const SceneObject& object = child->Object();
        if (object.GetBehaviour<Canvas>() != nullptr) {
            continue;
        }
        const RectTransform* childRect = object.GetBehaviour<RectTransform>();
        // The child is placed before the call goes deeper, because its resulting rectangle is what
        // its own children are laid out in. Unlike a walk, this does not pass over inactive
        // objects.
        PlaceDescendants(*child, childRect != nullptr ? childRect->PlaceIn(rect) : UiRect{});
    }
}

std::array<Vector3, 4> RectTransform::CornersOf(UiRect rect) const {
    const Transform& transform = GetTransform();
    // The order is relied on elsewhere: CornersContain takes its edges from corners 0, 1 and 3,
    // and Canvas::WalkNode takes a button's centre from 0 and 2.
    return {transform.TransformPoint({rect.XMin(), rect.YMin(), 0.0f}),
            transform.TransformPoint({rect.XMin(), rect.YMax(), 0.0f}),
            transform.TransformPoint({rect.XMax(), rect.YMax(), 0.0f}),
            transform.TransformPoint({rect.XMax(), rect.YMin(), 0.0f})};
}

}  // namespace slicefall
