#include "engine/render/Renderer.h"

#include <algorithm>

#include "engine/render/DrawList.h"
#include "engine/render/Drawable.h"
#include "engine/render/ShapeRegistry.h"
#include "engine/scene/Engine.h"
#include "engine/scene/Screen.h"

namespace slicefall {

void Renderer::BuildDrawList(Engine& engine, DrawList& list) {
    list.Clear();
    list.shapes = &ShapeRegistry::Of(engine);
    list.screen = &Screen::Of(engine);
    for (const Drawable* drawable : engine.FindAll<Drawable>()) {
        drawable->AppendDrawItems(list);
    }
    auto& items = list.items;
    const auto screenStart = std::stable_partition(
        items.begin(), items.end(),
        [](const DrawItem& item) { return item.space == DrawItem::Space::World; });
    const auto byOrder = [](const DrawItem& a, const DrawItem& b) {
        return a.sortingOrder < b.sortingOrder;
    };
    std::stable_sort(items.begin(), screenStart, byOrder);
    // Screen items carry their canvas's order: a higher canvas draws over a lower one, and
    // within a canvas the tree order stands.
    std::stable_sort(screenStart, items.end(), byOrder);
}

}  // namespace slicefall
