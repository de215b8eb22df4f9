#include "engine/ui/Canvas.h"

#include <algorithm>
#include <cstdlib>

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
    return {0.0f, 0.0f, static_cast<float>(std::max(screen.width, 0)) / scale,
            static_cast<float>(std::max(screen.height, 0)) / scale};
}

void Canvas::SyncTransform() const {
    const float scale = ScaleFactor();
    Transform& transform = GetTransform();
    transform.SetLocalPosition(Vector3::Zero());
    transform.SetLocalRotation(Quaternion::Identity());
    transform.SetLocalScale({scale, scale, 1.0f});
}

void Canvas::AppendDrawItems(DrawList& list) const {
    Walk([&](const Visit& visit) {
        const std::size_t first = list.items.size();
        visit.graphic.AppendDrawItem(list, visit.corners, visit.groupAlpha, _sortingOrder);
        if (visit.pressScale == 1.0f && visit.pressShade == 1.0f) {
            return;
        }
        for (std::size_t i = first; i < list.items.size(); ++i) {
            DrawItem& item = list.items[i];
            item.position =
                visit.pressCentre + (item.position - visit.pressCentre) * visit.pressScale;
            item.size = item.size * visit.pressScale;
            item.textSize *= visit.pressScale;
            item.color.r *= visit.pressShade;
            item.color.g *= visit.pressShade;
            item.color.b *= visit.pressShade;
        }
    });
}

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
    if (_laidOut && *_laidOut == now && _laidOutScale == scale) {
        return;
    }
    if (_laidOut) {
        // Moves made in the old layout keep their meaning in it.
        RectTransform::AdoptDescendants(GetTransform(), *_laidOut);
    }
    SyncTransform();
    RectTransform::PlaceDescendants(GetTransform(), now);
    _laidOut = now;
    _laidOutScale = scale;
}

void Canvas::Walk(const std::function<void(const Visit&)>& visit) const {
    LayOutIfResized();
    float alpha = 1.0f;
    bool blocks = true;
    if (const Transform* above = GetTransform().Parent()) {
        alpha = AlphaGroup::HierarchyAlpha(above->Object());
        blocks = AlphaGroup::HierarchyBlocksRaycasts(above->Object());
    }
    WalkNode(Object(), {}, alpha, blocks, Press{}, visit);
}

void Canvas::WalkNode(SceneObject& object, UiRect parentRect, float alpha, bool blocks, Press press,
                      const std::function<void(const Visit&)>& visit) const {
    if (!object.ActiveSelf() || object.IsDestroying()) {
        return;
    }
    // The remembered single lookup rules out most objects before the full scans below.
    if (object.GetBehaviour<AlphaGroup>() != nullptr) {
        for (const auto& behaviour : object.Behaviours()) {
            const auto* group = behaviour->As<AlphaGroup>();
            if (group != nullptr && group->Enabled()) {
                alpha *= group->Alpha();
                blocks = blocks && group->BlocksRaycasts();
            }
        }
    }
    const bool isThis = &object == &Object();
    const RectTransform* rect = object.GetBehaviour<RectTransform>();
    UiRect own;
    if (isThis) {
        own = Rect();
    } else if (rect != nullptr) {
        own = rect->PlaceIn(parentRect);
    }
    if (const Button* button = object.GetBehaviour<Button>();
        rect != nullptr && visit && button != nullptr && button->IsPressed()) {
        const std::array<Vector3, 4> corners = rect->CornersOf(own);
        press = {(corners[0] + corners[2]) * 0.5f, button->PressedScale(), button->PressedShade()};
    }
    if (rect != nullptr && visit && object.GetBehaviour<UiGraphic>() != nullptr) {
        bool haveCorners = false;
        std::array<Vector3, 4> corners;
        for (const auto& behaviour : object.Behaviours()) {
            const auto* graphic = behaviour->As<UiGraphic>();
            if (graphic == nullptr || !graphic->Enabled() || graphic->IsDestroying()) {
                continue;
            }
            if (!haveCorners) {
                corners = rect->CornersOf(own);
                haveCorners = true;
            }
            visit(Visit{*graphic, corners, alpha, blocks, press.centre, press.scale, press.shade});
        }
    }
    for (Transform* child : object.GetTransform().Children()) {
        if (child->Object().GetBehaviour<Canvas>() == nullptr) {
            WalkNode(child->Object(), own, alpha, blocks, press, visit);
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
