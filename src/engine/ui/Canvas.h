#pragma once

#include <array>
#include <functional>
#include <optional>
#include <vector>

#include "engine/math/Vector3.h"
#include "engine/render/Drawable.h"
#include "engine/scene/Behaviour.h"
#include "engine/ui/PlacementMemo.h"
#include "engine/ui/UiRect.h"

namespace slicefall {

class Engine;
class SceneObject;
class UiGraphic;

// The root of a screen-space UI. Its subtree is laid out in canvas units of a 1080 x 1920
// portrait reference and drawn in screen pixels, depth first in sibling order, so later
// siblings draw on top. The canvas object must be a root object: it owns its own transform,
// which maps canvas units to pixels.
class Canvas : public Behaviour, public Drawable {
  public:
    static constexpr float REFERENCE_WIDTH = 1080.0f;
    static constexpr float REFERENCE_HEIGHT = 1920.0f;

    // Pixels per canvas unit: the smaller of the two ratios, so the whole reference rectangle
    // always fits. A screen taller than 9:16 gets extra canvas height, a wider one extra width,
    // and stretched anchors take up the difference.
    static float ScaleFactorFor(int screenWidth, int screenHeight);
    float ScaleFactor() const;
    // The whole screen in canvas units, from its bottom-left corner.
    UiRect Rect() const;

    // Between canvases, higher draws on top (ties keep creation order).
    int SortingOrder() const { return _sortingOrder; }
    void SetSortingOrder(int order) { _sortingOrder = order; }

    void AppendDrawItems(DrawList& list) const override;

    // One drawn graphic of a walk: its rectangle's screen corners (bottom-left, top-left,
    // top-right, bottom-right), the alpha of the groups above it, and whether those groups let
    // it catch pointers.
    struct Visit {
        const UiGraphic& graphic;
        const std::array<Vector3, 4>& corners;
        // The graphic's transform's world scale.
        Vector3 worldScale;
        float groupAlpha;
        bool blocksRaycasts;
        // A held button at or above the graphic: its centre on the screen and its look.
        Vector3 pressCentre;
        float pressScale = 1.0f;
        float pressShade = 1.0f;
    };
    // Lays the subtree out and visits every enabled graphic of an active object in drawing
    // order; an empty `visit` only lays it out. Nested canvases draw themselves and are skipped.
    void Walk(const std::function<void(const Visit&)>& visit) const;

    // Active, enabled canvases of the engine, the one drawn first first.
    static std::vector<Canvas*> InDrawOrder(Engine& engine);
    // The nearest canvas at or above an object, or nullptr.
    static Canvas* Of(const SceneObject& object);

    // Keeps the transform at the origin with the current scale factor.
    void SyncTransform() const;
    // The placement number of the canvas's transform (see PlacementMemo).
    std::uint64_t TrackPlacement(std::uint64_t parentPlacement) const;
    // Lays the whole tree out again, inactive parts too, once the screen has changed size (in
    // canvas units or in pixels per unit: two portrait windows of 9:16 differ only in the second);
    // the rectangles lay themselves out on every other change.
    void LayOutIfResized() const;
    // Set by the environment variable SLICEFALL_LAYOUT_EVERY_FRAME: a full layout pass every
    // frame as well, the way to check that layout on change plays the same.
    static bool LayoutEveryFrame();

  protected:
    void OnCreate() override { LayOutIfResized(); }
    void OnFrame() override;

  private:
    struct Press {
        Vector3 centre;
        float scale = 1.0f;
        float shade = 1.0f;
    };
    template <class Visitor>
    void WalkTree(const Visitor& visit) const;
    template <class Visitor>
    void WalkNode(SceneObject& object, UiRect parentRect, std::uint64_t parentPlacement,
                  const Vector3* parentScale, float alpha, bool blocks, Press press,
                  const Visitor& visit) const;

    int _sortingOrder = 0;
    // The screen rectangle the tree was last laid out in, and the pixels per unit it was drawn at.
    mutable std::optional<UiRect> _laidOut;
    mutable float _laidOutScale = 0.0f;
    mutable PlacementMemo _placement;
};

}  // namespace slicefall
