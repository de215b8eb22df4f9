/*
 * Checks the saved values and scene singletons on a live engine, through static calls that take no
 * engine argument. The fixture builds a fresh engine for each test, and those calls must find it,
 * so an engine has to exist before any of them runs. Money and prefs are written through the
 * static side and then read back from the engine's own store. The singleton tests step the engine
 * to let removals finish before they look again.
 */
#include <gtest/gtest.h>

#include <limits>

#include "platform/Engine.h"
#include "progression/PrefManager.h"
#include "progression/ResourceManager.h"

namespace slicefall {
namespace {

constexpr float kFrame = 1.0f / 60.0f;

class SaveBasics : public ::testing::Test {
  protected:
    Engine engine;
};

TEST_F(SaveBasics, MoneyStartsAt1000AndAnnouncesOnlyRealChanges) {
    std::vector<int> announced;
    ResourceManager::MoneyChanged().Subscribe([&](int amount) { announced.push_back(amount); });
    EXPECT_EQ(ResourceManager::Money(), 1000);
    // Setting the value it already has writes nothing, so the key stays absent and 1000 is still
    // the default, not a saved amount.
    ResourceManager::SetMoney(1000);
    EXPECT_FALSE(PrefManager::HasKey("Money"));
    ResourceManager::SetMoney(250);
    ResourceManager::SetMoney(250);
    ResourceManager::SetMoney(-40);
    // The second 250 is swallowed as no change, while a negative amount is neither clamped nor
    // refused.
    EXPECT_EQ(announced, (std::vector<int>{250, -40}));
    EXPECT_EQ(engine.GetPrefs().GetInt("Money", 0), -40);
}

TEST_F(SaveBasics, LongsAndBoolsReadBackAsEncoded) {
    struct Row {
        const char* stored;  // nullptr: key absent
        std::int64_t fallback;
        std::int64_t expected;
    };
    // The fallback answers only for an absent key. Text that is present but unreadable, has
    // trailing characters or overflows gives 0, never 77; surrounding spaces and a plus sign are
    // accepted.
    const Row rows[] = {
        {nullptr, 77, 77},
        {"abc", 77, 0},
        {"", 77, 0},
        {" -12 ", 77, -12},
        {"+5", 77, 5},
        {"12x", 77, 0},
        {"99999999999999999999", 77, 0},
        {"-9223372036854775808", 77, std::numeric_limits<std::int64_t>::min()},
    };
    for (const Row& row : rows) {
        // Clears the row before, so a null row really finds no key.
        engine.GetPrefs().DeleteAll();
        if (row.stored != nullptr) {
            engine.GetPrefs().SetString("L", row.stored);
        }
        EXPECT_EQ(PrefManager::GetLong("L", row.fallback), row.expected)
            << (row.stored ? row.stored : "(absent)");
    }
    for (const std::int64_t value : {std::int64_t{0}, std::int64_t{-638400000000000000},
                                     std::numeric_limits<std::int64_t>::max()}) {
        PrefManager::SetLong("L", value);
        EXPECT_EQ(PrefManager::GetLong("L", 1), value);
    }
    PrefManager::SetLong("L", -5);
    EXPECT_EQ(engine.GetPrefs().GetString("L", ""), "-5");

    EXPECT_TRUE(PrefManager::GetBool("B", true));
    EXPECT_FALSE(PrefManager::GetBool("B", false));
    PrefManager::SetInt("B", 2);
    // A stored 2 reads as false even with a true fallback, so the test is not for nonzero.
    EXPECT_FALSE(PrefManager::GetBool("B", true));
    PrefManager::SetBool("B", true);
    EXPECT_EQ(PrefManager::GetInt("B", 0), 1);
    EXPECT_TRUE(PrefManager::GetBool("B", false));
}

class Counted : public Singleton<Counted> {
  public:
    // The count is held by the current engine, not in a static variable, so it cannot leak into
    // another test.
    static int& Inits() { return Engine::Current().Shared<int>(); }

  protected:
    void OnInit() override { ++Inits(); }
};

TEST_F(SaveBasics, TheFirstSingletonStaysAndDuplicatesRemoveThemselves) {
    SceneObject& first = engine.CreateObject("First");
    // Starts as a child so that the later check proves the singleton was detached from its parent.
    first.GetTransform().SetParent(&engine.CreateObject("Holder").GetTransform());
    Counted& kept = first.AddBehaviour<Counted>();
    EXPECT_EQ(Counted::Instance(), &kept);
    EXPECT_TRUE(first.SurvivesSceneChange());
    EXPECT_EQ(first.GetTransform().Parent(), nullptr);

    Ref<SceneObject> duplicate = &engine.CreateObject("Second");
    duplicate->AddBehaviour<Counted>();
    // The duplicate is gone once this step is over, which the Ref shows by turning false. OnInit
    // never ran for it, so the count stays 1.
    engine.Step(kFrame);
    EXPECT_FALSE(duplicate);
    EXPECT_EQ(Counted::Instance(), &kept);
    EXPECT_EQ(Counted::Inits(), 1);

    engine.Destroy(first);
    engine.Step(kFrame);
    EXPECT_EQ(Counted::Instance(), nullptr);
    Counted& next = engine.CreateObject("Third").AddBehaviour<Counted>();
    EXPECT_EQ(Counted::Instance(), &next);
    EXPECT_EQ(Counted::Inits(), 2);
}

TEST(SaveBasicsAcrossEngines, EachEngineStartsWithoutInstanceOrMoneyListeners) {
    {
        // The inner scope ends this engine before the next is made, so only one is alive at a
        // time.
        Engine engine;
        engine.CreateObject("R").AddBehaviour<ResourceManager>();
        ResourceManager::MoneyChanged().Subscribe([](int) {});
        EXPECT_NE(ResourceManager::Instance(), nullptr);
    }
    Engine engine;
    EXPECT_EQ(ResourceManager::Instance(), nullptr);
    EXPECT_FALSE(ResourceManager::MoneyChanged().HasSubscribers());
}

}  // namespace
}  // namespace slicefall
