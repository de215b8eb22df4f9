/*
 * Exercises helpers for random picks, for taking elements out of a vector and for map lookups with
 * a fallback. Single picks draw from the source at once, whereas a counted pick returns a range
 * that reads its source and draws anew whenever it is enumerated. Random numbers come from an
 * engine with a fixed seed, so every run sees the same draws. A missing element gives either an
 * exception or the type's default value, depending on the helper.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <list>
#include <map>
#include <set>
#include <stdexcept>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/scene/Engine.h"
#include "game/util/LinqExtensions.h"

namespace slicefall {
namespace {

using LE = LinqExtensions;

class LinqExtensionsTest : public ::testing::Test {
  protected:
    // The single-pick test seeds a second generator with the same 42 to predict the draws, so the
    // two seeds must stay equal.
    Engine engine{42};
    Random& random = engine.GetRandom();
};

// An invalid-operation failure, not the out-of-range one of an empty single pick.
template <class Fn>
bool FailsAsInvalidOperation(Fn fn) {
    // std::out_of_range derives from std::logic_error, so it has to be caught first; the other way
    // round it would count as an invalid operation.
    try {
        fn();
    } catch (const std::out_of_range&) {
        return false;
    } catch (const std::logic_error&) {
        return true;
    }
    return false;
}

template <class Picks>
std::vector<int> Collect(const Picks& picks) {
    // Going through the range once triggers one fresh draw, so two calls on the same picks may
    // give different orders.
    std::vector<int> out;
    for (int value : picks) {
        out.push_back(value);
    }
    return out;
}

TEST_F(LinqExtensionsTest, SinglePickReturnsTheElementAtTheDrawnIndex) {
    const std::vector<int> source{10, 20, 30};
    // Runs in step with the engine's generator: each pick must use exactly one draw, or the
    // indices drift apart from here on.
    Random direct(42);
    std::set<int> indices;
    for (int i = 0; i < 300; ++i) {
        int index = -1;
        const int value = LE::GetRandom(random, source, index);
        ASSERT_GE(index, 0);
        ASSERT_LT(index, 3);
        EXPECT_EQ(value, source[static_cast<std::size_t>(index)]);
        // Drawn from the engine's source over [0, count).
        EXPECT_EQ(index, direct.Range(0, 3));
        indices.insert(index);
    }
    EXPECT_EQ(indices, (std::set<int>{0, 1, 2}));
    // Any input range will do, not only vectors.
    const std::list<int> linked{4, 5};
    const int fromList = LE::GetRandom(random, linked);
    EXPECT_TRUE(fromList == 4 || fromList == 5);
}

TEST_F(LinqExtensionsTest, EmptySequences) {
    const std::vector<int> empty;
    int index = -1;
    EXPECT_THROW(LE::GetRandom(random, empty, index), std::out_of_range);
    EXPECT_THROW(LE::GetRandom(random, empty), std::out_of_range);
    EXPECT_EQ(LE::GetRandomOrDefault(random, empty), 0);
    // The default is the element type's own: 0 for int, null for a pointer and an empty string for
    // std::string.
    EXPECT_EQ(LE::GetRandomOrDefault(random, std::vector<int*>{}), nullptr);
    EXPECT_EQ(LE::GetRandomOrDefault(random, std::vector<std::string>{}), "");
}

TEST_F(LinqExtensionsTest, PicksRepeatForTheSameSeed) {
    const std::vector<int> source{1, 2, 3, 4, 5, 6, 7, 8, 9, 10};
    // Each run builds its own engine, so no draws carry over. Five rounds of 1 + 1 + 4 picks give
    // 30 values to compare, covering all three ways of picking.
    auto run = [&source](std::uint64_t seed) {
        Engine seeded(seed);
        Random& picker = seeded.GetRandom();
        std::vector<int> picks;
        for (int i = 0; i < 5; ++i) {
            picks.push_back(LE::GetRandom(picker, source));
            picks.push_back(LE::GetRandomOrDefault(picker, source));
            for (int value : LE::GetRandom(picker, source, 4)) {
                picks.push_back(value);
            }
        }
        return picks;
    };
    EXPECT_EQ(run(42), run(42));
    EXPECT_NE(run(42), run(43));
}

TEST_F(LinqExtensionsTest, CountedPicksAreDistinctAndLeaveTheSourceAlone) {
    const std::vector<int> source{1, 2, 3};
    const auto picks = LE::GetRandom(random, source, 3);
    std::set<std::vector<int>> orders;
    for (int i = 0; i < 60; ++i) {
        // Every enumeration picks afresh.
        std::vector<int> order = Collect(picks);
        // A sorted copy equal to the source proves that each element came out exactly once; order
        // itself stays untouched for the set of orders below.
        std::vector<int> sorted = order;
        std::sort(sorted.begin(), sorted.end());
        EXPECT_EQ(sorted, source);
        orders.insert(order);
    }
    // Three elements have six orders, and 60 enumerations must show at least two of them.
    EXPECT_GT(orders.size(), 1u);
    EXPECT_EQ(source, (std::vector<int>{1, 2, 3}));

    // Distinct positions, not values: duplicates in the source may both come out.
    const std::vector<int> twins{7, 7, 8};
    std::vector<int> two = Collect(LE::GetRandom(random, twins, 2));
    ASSERT_EQ(two.size(), 2u);
    // Two of the six ordered pairs of positions give {7, 7}, so with even draws about one try in
    // three hits. The loop stops at the first hit and gives up after 100.
    for (int i = 0; i < 100 && two != std::vector<int>{7, 7}; ++i) {
        two = Collect(LE::GetRandom(random, twins, 2));
    }
    EXPECT_EQ(two, (std::vector<int>{7, 7}));
}

TEST_F(LinqExtensionsTest, CountedPicksReadTheSourceOnlyWhenEnumerated) {
    std::vector<int> source{1, 2};
    const auto picks = LE::GetRandom(random, source, 3);  // too short, yet nothing fails here
    // The failure comes from begin(), where the picking is done, since only there is the source's
    // size known to matter.
    EXPECT_TRUE(FailsAsInvalidOperation([&picks] { (void)picks.begin(); }));
    source.push_back(3);  // now long enough: the next enumeration sees it
    std::vector<int> sorted = Collect(picks);
    std::sort(sorted.begin(), sorted.end());
    EXPECT_EQ(sorted, (std::vector<int>{1, 2, 3}));
}

TEST_F(LinqExtensionsTest, CountedPicksOfNothing) {
    const std::vector<int> empty;
    const std::vector<int> source{1, 2, 3};
    // A count of zero or less gives an empty range, even for an empty source; asking an empty
    // source for one element fails.
    EXPECT_TRUE(Collect(LE::GetRandom(random, source, 0)).empty());
    EXPECT_TRUE(Collect(LE::GetRandom(random, source, -1)).empty());
    EXPECT_TRUE(Collect(LE::GetRandom(random, empty, 0)).empty());
    EXPECT_TRUE(FailsAsInvalidOperation([&] { Collect(LE::GetRandom(random, empty, 1)); }));
}

TEST_F(LinqExtensionsTest, CountedPicksKeepATemporarySourceAlive) {
    // The vector is a temporary that ends with this statement, so the returned range must hold the
    // elements itself for Collect to read them on the next line.
    const auto picks = LE::GetRandom(random, std::vector<int>{5, 6, 7, 8}, 2);
    const std::vector<int> got = Collect(picks);
    ASSERT_EQ(got.size(), 2u);
    // Comparing values is enough here to show distinct positions, because the source has no
    // duplicates.
    EXPECT_NE(got[0], got[1]);
    for (int value : got) {
        EXPECT_GE(value, 5);
        EXPECT_LE(value, 8);
    }
}

TEST_F(LinqExtensionsTest, GetAndRemoveByPosition) {
    struct Row {
        int index;
        int expected;
        std::vector<int> left;
    };
    const Row rows[] = {
        {-1, 0, {10, 20, 30}},   {3, 0, {10, 20, 30}},  // the count itself is past the end
        {1000, 0, {10, 20, 30}}, {0, 10, {20, 30}},    {2, 30, {10, 20}},
    };
    // An index outside the list returns 0 and leaves the list as it was. Index 2 returns 30 and
    // leaves {10, 20}.
    for (const Row& row : rows) {
        std::vector<int> list{10, 20, 30};
        EXPECT_EQ(LE::GetAndRemove(list, row.index), row.expected) << row.index;
        EXPECT_EQ(list, row.left) << row.index;
    }
    int a = 1;
    std::vector<int*> pointers{&a};
    // Index 1 equals the size of this list, so it is already out of range and gives null without
    // removing anything.
    EXPECT_EQ(LE::GetAndRemove(pointers, 1), nullptr);
    EXPECT_EQ(LE::GetAndRemove(pointers, 0), &a);
    EXPECT_TRUE(pointers.empty());
}

TEST_F(LinqExtensionsTest, GetAndRemoveByItemTakesOnlyTheFirstMatch) {
    std::vector<std::string> list{"a", "b", "a"};
    EXPECT_EQ(LE::GetAndRemove(list, std::string("a")), "a");
    EXPECT_EQ(list, (std::vector<std::string>{"b", "a"}));
    // No match returns the default, here an empty string, and keeps the list unchanged.
    EXPECT_EQ(LE::GetAndRemove(list, std::string("z")), "");
    EXPECT_EQ(list, (std::vector<std::string>{"b", "a"}));

    int a = 1;
    int b = 2;
    std::vector<int*> pointers{&a, &b};
    EXPECT_EQ(LE::GetAndRemove(pointers, &b), &b);
    // The same pointer was taken out one line earlier, so now there is no match and the result is
    // null.
    EXPECT_EQ(LE::GetAndRemove(pointers, &b), nullptr);
    EXPECT_EQ(pointers, (std::vector<int*>{&a}));
}

// A template, so that ordered and hashed maps are held to the same behaviour.
template <class Map>
void CheckDictionaryHelpers() {
    Map dict;
    EXPECT_EQ(LE::GetOrDefault(dict, "gold"), 0);
    LE::AddOrUpdate(dict, "gold", 5);
    LE::AddOrUpdate(dict, "gems", 2);
    // The second "gold" replaces 5 with 9 instead of adding an entry, hence a size of 2 after
    // three calls.
    LE::AddOrUpdate(dict, "gold", 9);
    EXPECT_EQ(dict.size(), 2u);
    EXPECT_EQ(LE::GetOrDefault(dict, "gold"), 9);
    EXPECT_EQ(LE::GetOrDefault(dict, "gems"), 2);
    EXPECT_EQ(LE::GetOrDefault(dict, "coal"), 0);
    EXPECT_EQ(dict.count("coal"), 0u);  // a lookup never adds the key
}

TEST(LinqDictionaryTest, AddOrUpdateReplacesAndGetOrDefaultFallsBack) {
    CheckDictionaryHelpers<std::map<std::string, int>>();
    CheckDictionaryHelpers<std::unordered_map<std::string, int>>();
    std::map<int, std::string*> pointers;
    EXPECT_EQ(LE::GetOrDefault(pointers, 3), nullptr);
}

}  // namespace
}  // namespace slicefall
