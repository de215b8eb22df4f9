#include "engine/render/Renderer.h"

#include <algorithm>
#include <cstdint>
#include <utility>
#include <vector>

#include "engine/render/DrawList.h"
#include "engine/render/Drawable.h"
#include "engine/render/ShapeRegistry.h"
#include "engine/scene/Engine.h"
#include "engine/scene/Screen.h"

namespace slicefall {

namespace {

// World items first, each part by sorting order; ties keep the order they were added in (screen
// items carry their canvas's order: a higher canvas draws over a lower one, and within a canvas
// the tree order stands).
void SortForDrawing(std::vector<DrawItem>& items) {
    const auto group = [](const DrawItem& item) {
        const auto order = static_cast<std::uint32_t>(item.sortingOrder) ^ 0x80000000u;
        return (std::uint64_t{item.space == DrawItem::Space::Screen} << 32) | order;
    };
    const auto byGroup = [&](const DrawItem& a, const DrawItem& b) { return group(a) < group(b); };
    if (std::is_sorted(items.begin(), items.end(), byGroup)) {
        return;
    }
    // A frame has a handful of groups: count them out (stable), then move only the items that
    // are out of place, each once. Items are large; most (the screens') are in place already.
    thread_local std::vector<std::uint64_t> groups;
    thread_local std::vector<std::uint32_t> ranks;
    thread_local std::vector<std::uint32_t> starts;
    thread_local std::vector<std::uint32_t> source;  // [position] = index of the item it takes
    // Neighbours mostly share a group, so each pass remembers the last one.
    groups.clear();
    std::uint64_t last = 0;
    for (std::size_t i = 0; i < items.size(); ++i) {
        const std::uint64_t key = group(items[i]);
        if (i > 0 && key == last) {
            continue;
        }
        last = key;
        const auto at = std::lower_bound(groups.begin(), groups.end(), key);
        if (at == groups.end() || *at != key) {
            groups.insert(at, key);
        }
    }
    ranks.clear();
    starts.assign(groups.size() + 1, 0);
    std::uint32_t lastRank = 0;
    for (std::size_t i = 0; i < items.size(); ++i) {
        const std::uint64_t key = group(items[i]);
        if (i == 0 || key != last) {
            last = key;
            lastRank = static_cast<std::uint32_t>(
                std::lower_bound(groups.begin(), groups.end(), key) - groups.begin());
        }
        ranks.push_back(lastRank);
        ++starts[lastRank + 1];
    }
    for (std::size_t g = 1; g < starts.size(); ++g) {
        starts[g] += starts[g - 1];
    }
    source.resize(items.size());
    for (std::size_t i = 0; i < items.size(); ++i) {
        source[starts[ranks[i]]++] = static_cast<std::uint32_t>(i);
    }
    // Follow each cycle of the permutation once.
    for (std::size_t i = 0; i < items.size(); ++i) {
        if (source[i] == i) {
            continue;
        }
        DrawItem held = std::move(items[i]);
        std::size_t at = i;
        while (source[at] != i) {
            const std::size_t from = source[at];
            items[at] = std::move(items[from]);
            source[at] = static_cast<std::uint32_t>(at);
            at = from;
        }
        items[at] = std::move(held);
        source[at] = static_cast<std::uint32_t>(at);
    }
}

}  // namespace

void Renderer::BuildDrawList(Engine& engine, DrawList& list) {
    list.Clear();
    list.shapes = &ShapeRegistry::Of(engine);
    list.screen = &Screen::Of(engine);
    for (const Drawable* drawable : engine.FindAll<Drawable>()) {
        drawable->AppendDrawItems(list);
    }
    SortForDrawing(list.items);
}

}  // namespace slicefall
