/*
 * Fills scenes with random draw items spread over four sources and compares the order from
 * Renderer::BuildDrawList with a stable sort of the same items. An item's text is its index in
 * creation order, so comparing the texts also shows two tied items that changed places. Fixed
 * seeds keep the scenes the same from run to run.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/Random.h"
#include "engine/render/DrawList.h"
#include "engine/render/Drawable.h"
#include "engine/render/Renderer.h"
#include "engine/scene/Engine.h"

namespace slicefall {
namespace {

// Adds the items it is given, each named after its place in the scene.
struct ItemSource : Behaviour, Drawable {
    std::vector<DrawItem> items;
    void AppendDrawItems(DrawList& list) const override {
        // The list is shared by all sources, so a source adds at the end and leaves what is there
        // alone.
        list.items.insert(list.items.end(), items.begin(), items.end());
    }
};

// What the draw order means: world items first, each part by sorting order, ties in scene order.
std::vector<std::string> ExpectedOrder(std::vector<DrawItem> items) {
    std::stable_sort(items.begin(), items.end(), [](const DrawItem& a, const DrawItem& b) {
        const bool aScreen = a.space == DrawItem::Space::Screen;
        const bool bScreen = b.space == DrawItem::Space::Screen;
        // Where the spaces differ, a goes first exactly when b is the screen item: a world item of
        // order 9 still comes before a screen item of order -9.
        return aScreen != bScreen ? bScreen : a.sortingOrder < b.sortingOrder;
    });
    std::vector<std::string> names;
    for (const DrawItem& item : items) {
        names.push_back(item.text);
    }
    return names;
}

TEST(RendererTest, DrawsWorldItemsThenScreenItemsEachBySortingOrderKeepingTies) {
    struct Row {
        const char* name;
        int count;
        int orders;         // sorting orders drawn from -orders .. orders
        int screenPercent;  // share of screen items
    };
    const Row rows[] = {{"empty", 0, 0, 0},
                        {"one", 1, 3, 50},
                        {"all ties", 40, 0, 50},
                        {"world only", 60, 5, 0},
                        {"screen only", 60, 2, 100},
                        {"mixed", 200, 4, 70},
                        {"many orders", 300, 200, 30},
                        {"extreme orders", 50, 0, 50}};
    for (const Row& row : rows) {
        Engine engine(5);
        Random random(11);
        std::vector<DrawItem> all;
        for (int source = 0; source < 4; ++source) {
            auto& drawable = engine.CreateObject("source").AddBehaviour<ItemSource>();
            // The first source takes the remainder: a count of 1 gives it one item and the others
            // none.
            for (int i = 0; i < row.count / 4 + (source == 0 ? row.count % 4 : 0); ++i) {
                DrawItem item;
                // The upper bound is left out of the range, so a share of 100 takes every draw and
                // a share of 0 takes none.
                item.space = random.Range(0, 100) < row.screenPercent ? DrawItem::Space::Screen
                                                                      : DrawItem::Space::World;
                item.sortingOrder = random.Range(-row.orders, row.orders + 1);
                if (std::string(row.name) == "extreme orders") {
                    // Comparing these two by subtraction would overflow, so they show up an order
                    // that is not a true comparison.
                    item.sortingOrder = i % 2 == 0 ? INT32_MIN : INT32_MAX;
                }
                item.text = std::to_string(all.size());
                drawable.items.push_back(item);
                // Sources are filled in the order they are created, so this list is in scene
                // order.
                all.push_back(item);
            }
        }
        DrawList list;
        // Twice: the second list is built over the first one's storage.
        for (int pass = 0; pass < 2; ++pass) {
            // The build must drop the old items first, or the second pass would hold each name
            // twice.
            Renderer::BuildDrawList(engine, list);
            std::vector<std::string> names;
            for (const DrawItem& item : list.items) {
                names.push_back(item.text);
            }
            // The expected order is sorted from a copy, so the items stay in scene order for the
            // next pass.
            EXPECT_EQ(names, ExpectedOrder(all)) << row.name << " pass " << pass;
        }
    }
}

}  // namespace
}  // namespace slicefall
