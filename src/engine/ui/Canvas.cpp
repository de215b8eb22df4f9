/*
 * Lays a UI tree out in canvas units and walks it depth first, for drawing and for other callers
 * that pass a visitor. A walk first lays the tree out again if the screen rectangle or scale
 * differs from the remembered pair. It then hands the parent's rectangle, placement number, world
 * scale, group alpha, raycast blocking and button press down the recursion as arguments, so one
 * sibling cannot affect the next. Drawing is such a walk, whose visitor appends items and then
 * rescales and shades those under a held button.
 */
#include "engine/ui/Canvas.h"

#include <algorithm>
#include <cstdlib>
#include <type_traits>

#include "engine/render/AlphaGroup.h"
#include "engine/render/DrawList.h"
#include "engine/scene/Engine.h"
#include "engine/scene/Screen.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiGraphic.h"

namespace slicefall {

float Canvas::ScaleFactorFor(int screenWidth, int screenHeight) {
    if (screenWidth <= 0 || screenHeight <= 0) {
        // No screen yet: lay out at the reference size rather than divide by zero.
        return 1.0f;
    }
    // A 1080 x 2400 screen gives min(1.0, 1.25) = 1.0, so the width decides; 1440 x 1920 gives
    // min(1.33, 1.0) = 1.0, so the height does.
    return std::min(static_cast<float>(screenWidth) / REFERENCE_WIDTH,
                    static_cast<float>(screenHeight) / REFERENCE_HEIGHT);
}

float Canvas::ScaleFactor() const {
    const Screen& screen = GetEngine().Shared<Screen>();
    return ScaleFactorFor(screen.width, screen.height);
}

UiRect Canvas::Rect() const {
    const Screen& screen = GetEngine().Shared<Screen>();
    const float scale = ScaleFactor();
    // The scale is never zero here, since an empty screen answers 1. A 540 x 1200 screen has scale
    // 0.5 and so measures 1080 x 2400 units. Negative sizes count as zero.
    return {0.0f, 0.0f, static_cast<float>(std::max(screen.width, 0)) / scale,
            static_cast<float>(std::max(screen.height, 0)) / scale};
}

void Canvas::SyncTransform() const {
    const float scale = ScaleFactor();
    Transform& transform = GetTransform();
    // Whatever was set on the canvas's own transform is overwritten: the children's local
    // positions are in canvas units, and this scale alone is meant to turn them into pixels.
    transform.SetLocalPosition(Vector3::Zero());
    transform.SetLocalRotation(Quaternion::Identity());
    transform.SetLocalScale({scale, scale, 1.0f});
}

void Canvas::AppendDrawItems(DrawList& list) const {
    WalkTree([&](const Visit& visit) {
        // A graphic's items are the ones from this index on, however many it appends, so the press
        // look below cannot reach items of earlier graphics.
        const std::size_t first = list.items.size();
        // Clears the borrowed pointer on every way out, the early return and exceptions included,
        // because the scale it points to lives only as long as the visit.
        struct CarriedScale {
            const UiGraphic& graphic;
            ~CarriedScale() { graphic._walkScale = nullptr; }
        } carried{visit.graphic};
        visit.graphic._walkScale = &visit.worldScale;
        visit.graphic.AppendDrawItem(list, visit.corners, visit.groupAlpha, _sortingOrder);
        if (visit.pressScale == 1.0f && visit.pressShade == 1.0f) {
            return;
        }
        for (std::size_t i = first; i < list.items.size(); ++i) {
            DrawItem& item = list.items[i];
            // Scales about the button's centre, not the item's own, so the parts of a button keep
            // their arrangement: centre x 100, item x 140 and scale 0.9 give 100 + 40 * 0.9 = 136.
            item.position =
                visit.pressCentre + (item.position - visit.pressCentre) * visit.pressScale;
            item.size = item.size * visit.pressScale;
            item.textSize *= visit.pressScale;
            // Alpha is left alone, so a press changes the shade without making the item more or
            // less see-through.
            item.color.r *= visit.pressShade;
            item.color.g *= visit.pressShade;
            item.color.b *= visit.pressShade;
        }
    });
}

// The variable's presence counts, whatever its value, and it is read once per process, on the
// first call.
bool Canvas::LayoutEveryFrame() {
    // A debug switch: the old full pass each frame, to show that laying out on change alone
    // plays the same game.
    static const bool everyFrame = std::getenv("SLICEFALL_LAYOUT_EVERY_FRAME") != nullptr;
    return everyFrame;
}

void Canvas::OnFrame() {
    if (LayoutEveryFrame()) {
        Walk(nullptr);
    } else {
        LayOutIfResized();
    }
}

void Canvas::LayOutIfResized() const {
    const UiRect now = Rect();
    const float scale = ScaleFactor();
    // Nothing is remembered before the first layout, so that one always runs.
    if (_laidOut && *_laidOut == now && _laidOutScale == scale) {
        return;
    }
    if (_laidOut) {
        // Moves made in the old layout keep their meaning in it.
        RectTransform::AdoptDescendants(GetTransform(), *_laidOut);
    }
    // The transforms may change only after the moves are adopted. A child anchored to the right
    // edge of a 1080 wide canvas and moved to x 1000 has the offset -80; read against a new width
    // of 1200 it would become -200.
    SyncTransform();
    RectTransform::PlaceDescendants(GetTransform(), now);
    _laidOut = now;
    _laidOutScale = scale;
}

std::uint64_t Canvas::TrackPlacement(std::uint64_t parentPlacement) const {
    return _placement.Track(GetTransform(), parentPlacement, GetEngine());
}

void Canvas::Walk(const std::function<void(const Visit&)>& visit) const {
    if (visit) {
        WalkTree(visit);
    } else {
        // With nullptr_t as the visitor type, the visiting part of WalkNode is compiled out, so
        // the empty function is never called.
        WalkTree(nullptr);
    }
}

template <class Visitor>
void Canvas::WalkTree(const Visitor& visit) const {
    LayOutIfResized();
    float alpha = 1.0f;
    bool blocks = true;
    std::uint64_t placement = PlacementMemo::ROOT;
    Vector3 aboveScale;
    const Vector3* parentScale = nullptr;
    if (const Transform* above = GetTransform().Parent()) {
        alpha = AlphaGroup::HierarchyAlpha(above->Object());
        blocks = AlphaGroup::HierarchyBlocksRaycasts(above->Object());
        // The transforms above are not tracked here, so the canvas gets a new number on each walk,
        // and corners remembered below it are worked out again.
        placement = PlacementMemo::UNKNOWN;
        aboveScale = above->WorldScale();
        parentScale = &aboveScale;
    }
    // The empty rectangle is a placeholder: the canvas's own node takes Rect() instead.
    WalkNode(Object(), {}, placement, parentScale, alpha, blocks, Press{}, visit);
}

template <class Visitor>
void Canvas::WalkNode(SceneObject& object, UiRect parentRect, std::uint64_t parentPlacement,
                      const Vector3* parentScale, float alpha, bool blocks, Press press,
                      const Visitor& visit) const {
    constexpr bool kVisits = !std::is_same_v<Visitor, std::nullptr_t>;
    // An inactive or dying object takes its whole subtree out of the walk, layout included.
    if (!object.ActiveSelf() || object.IsDestroying()) {
        return;
    }
    // The remembered single lookup rules out most objects before the full scans below.
    if (object.GetBehaviour<AlphaGroup>() != nullptr) {
        for (const auto& behaviour : object.Behaviours()) {
            const auto* group = behaviour->As<AlphaGroup>();
            if (group != nullptr && group->Enabled()) {
                // Several groups on one object combine: alphas 0.5 and 0.8 under a parent at 1
                // give 0.4, and a single group that does not block is enough to turn blocking off
                // for the subtree.
                alpha *= group->Alpha();
                blocks = blocks && group->BlocksRaycasts();
            }
        }
    }
    const bool isThis = &object == &Object();
    const RectTransform* rect = object.GetBehaviour<RectTransform>();
    UiRect own;
    // An object without a rectangle passes UNKNOWN and an empty rectangle on, so the corners below
    // it are not reused between walks.
    std::uint64_t placement = PlacementMemo::UNKNOWN;
    if (isThis) {
        own = Rect();
        placement = TrackPlacement(parentPlacement);
    } else if (rect != nullptr) {
        own = rect->PlaceInTree(parentRect);
        // Numbered after placing, because the number depends on the local position that
        // PlaceInTree may just have written.
        placement = rect->TrackPlacement(parentPlacement);
    }
    // Worked out as Transform::WorldScale does, from the top down.
    const Vector3 localScale = object.GetTransform().LocalScale();
    const Vector3 scale =
        parentScale != nullptr ? Vector3::Scale(*parentScale, localScale) : localScale;
    if constexpr (kVisits) {
        if (const Button* button = object.GetBehaviour<Button>();
            rect != nullptr && button != nullptr && button->IsPressed()) {
            const std::array<Vector3, 4>& corners = rect->CornersFor(own, placement);
            // Corners 0 and 2 are opposite, so their mean is the centre. The innermost held button
            // replaces the press of one above it; the two looks do not multiply.
            press = {(corners[0] + corners[2]) * 0.5f, button->PressedScale(),
                     button->PressedShade()};
        }
        if (rect != nullptr && object.GetBehaviour<UiGraphic>() != nullptr) {
            const std::array<Vector3, 4>* corners = nullptr;
            for (const auto& behaviour : object.Behaviours()) {
                const auto* graphic = behaviour->As<UiGraphic>();
                if (graphic == nullptr || !graphic->Enabled() || graphic->IsDestroying()) {
                    continue;
                }
                if (corners == nullptr) {
                    corners = &rect->CornersFor(own, placement);
                }
                visit(Visit{*graphic, *corners, scale, alpha, blocks, press.centre, press.scale,
                            press.shade});
            }
        }
    }
    for (Transform* child : object.GetTransform().Children()) {
        if (child->Object().GetBehaviour<Canvas>() == nullptr) {
            WalkNode(child->Object(), own, placement, &scale, alpha, blocks, press, visit);
        }
    }
}

std::vector<Canvas*> Canvas::InDrawOrder(Engine& engine) {
    std::vector<Canvas*> canvases = engine.FindAll<Canvas>();
    std::stable_sort(canvases.begin(), canvases.end(), [](const Canvas* a, const Canvas* b) {
        return a->SortingOrder() < b->SortingOrder();
    });
    return canvases;
}

Canvas* Canvas::Of(const SceneObject& object) {
    for (const Transform* at = &object.GetTransform(); at != nullptr; at = at->Parent()) {
        if (Canvas* canvas = at->Object().GetBehaviour<Canvas>()) {
            return canvas;
        }
    }
    return nullptr;
}

}  // namespace slicefall
