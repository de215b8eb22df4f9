/*
 * Checks what a purchase does to the money, the level and the upgrade event, with a real
 * SystemManager and a video that ends on command. The fixture builds an engine whose manager holds
 * three small tables, and logs the level each time the event reports an upgrade. A test hands
 * UpgradePurchase::Buy an offer source, an install callback and the video, then compares the state
 * with what it was. Where the offer is paid by video, Buy returns first and the result is settled
 * later, when the test calls End.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <limits>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "engine/scene/Engine.h"
#include "game/progression/PrefKeys.h"
#include "game/progression/ResourceManager.h"
#include "game/progression/SystemManager.h"
#include "game/progression/UpgradePurchase.h"
#include "game/progression/VideoPayment.h"

namespace slicefall {
namespace {

constexpr std::int32_t kMostMoney = std::numeric_limits<std::int32_t>::max();
constexpr std::int32_t kTop = PrefKeys::MAX_PROPERTY_INDEX;

// Builds a three-level table whose price climbs by 100 a level. The terms are copied into the list
// before they are raised, so the first level keeps the price passed in: 100 gives 100, 200 and
// 300.
PropertyAndUpgrade Table(const std::string& id, LockDetails terms) {
    std::vector<PropertyAndUpgrade::ValueAndLockDetails> levels;
    for (const float value : {1.0f, 1.5f, 2.0f}) {
        levels.push_back({value, terms});
        terms.unlockCoins += 100;
    }
    return PropertyAndUpgrade(id, id + " title", std::move(levels), 3.0f, false);
}

// A video the test ends by hand.
class ScriptedVideo : public VideoPayment {
  public:
    bool Available() override { return available; }
    void Watch(std::function<void(bool)> watched) override {
        ++shown;
        // Kept instead of called, so a test can look at the level while the video is still
        // playing.
        pending = std::move(watched);
    }
    void ReportUnavailable() override { ++notices; }

    void End(bool watched) {
        ASSERT_TRUE(pending);
        // The callback is taken out before it runs, so a second End without a new Watch stops at
        // the assertion above, and a callback that starts another video does not have its new
        // entry wiped.
        std::exchange(pending, nullptr)(watched);
    }

    bool available = true;
    int shown = 0;
    int notices = 0;
    std::function<void(bool)> pending;
};

class UpgradePurchaseTest : public ::testing::Test {
  protected:
    // Speed multiplier levels are sold for coins from 100 up, earnings ones for a video.
    UpgradePurchaseTest() {
        const Template system{"SystemManager", [](SceneObject& root) {
                                  root.AddBehaviour<SystemManager>().SetPropertiesAndUpgrades(
                                      {Table("SpeedMultiplexer", {false, true, 100}),
                                       Table("EarningsMultiplexer", {true, false, 0}),
                                       Table("FruitSpawnRate", {false, true, 100})});
                              }};
        engine.Instantiate<SystemManager>(system, nullptr, {});
        SystemManager::PropertyUpgraded(engine).Subscribe(
            [this](const ISystemProperty& p) { announced.push_back(p.Index()); });
    }

    void SetLevel(const std::string& id, int level) {
        std::vector<SimpleSystemProperty> records = SystemManager::Properties(engine);
        for (SimpleSystemProperty& record : records) {
            if (record.id == id) {
                record.index = level;
            }
        }
        SystemManager::SetProperties(engine, std::move(records));
    }
    int Level(const std::string& id) {
        for (const SimpleSystemProperty& record : SystemManager::Properties(engine)) {
            if (record.id == id) {
                return record.index;
            }
        }
        return -1;
    }
    // The offer as the global upgrade buttons show it.
    UpgradePurchase::OfferSource OnShow(const std::string& id) {
        // The id is captured by value because the source outlives the argument. Each call asks the
        // manager again, so after a level is installed the same source gives the next one.
        return [this, id]() -> std::optional<UpgradePurchase::Offer> {
            UpgradePurchase::Offer offer;
            offer.systemProperty = SystemManager::GetUpgradeProperty(engine, id, offer.lockDetails);
            return offer;
        };
    }

    Engine engine;
    const UpgradePurchase::Install install = [this](const ISystemProperty& property) {
        SystemManager::UpdateProperty(engine, property);
    };
    ScriptedVideo video;
    std::vector<int> announced;  // the levels the upgrade event refreshed
};

TEST_F(UpgradePurchaseTest, CoinsPayWhenAffordableAVideoWhenWatchedAndNothingPastTheTop) {
    enum class Video { Watched, NotWatched, NoneReady };
    struct Row {
        const char* name;
        const char* id;
        int level;
        std::int32_t money;
        Video video;
        UpgradePurchase::Outcome outcome;
        bool installed;
    };
    using Outcome = UpgradePurchase::Outcome;
    const char* coins = "SpeedMultiplexer";
    const char* videos = "EarningsMultiplexer";
    // At level 0 the offer is level 1, priced by the second table entry, 200. So 200 buys and 199
    // is refused. kTop - 1 still sells kTop, while at kTop even kMostMoney is refused.
    const Row rows[] = {
        {"coins, affordable", coins, 0, 1000, Video::Watched, Outcome::Bought, true},
        {"coins, the exact price", coins, 0, 200, Video::Watched, Outcome::Bought, true},
        {"coins, one short", coins, 0, 199, Video::Watched, Outcome::Refused, false},
        {"coins, the top level", coins, kTop - 1, kMostMoney, Video::Watched, Outcome::Bought,
         true},
        {"coins, past the top level", coins, kTop, kMostMoney, Video::Watched, Outcome::Refused,
         false},
        {"video, watched", videos, 0, 0, Video::Watched, Outcome::WatchingVideo, true},
        {"video, not watched", videos, 0, 0, Video::NotWatched, Outcome::WatchingVideo, false},
        {"video, none ready", videos, 0, 0, Video::NoneReady, Outcome::NoVideo, false},
        {"video, past the top level", videos, kTop, 0, Video::Watched, Outcome::Refused, false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        SetLevel(row.id, row.level);
        ResourceManager::SetMoney(engine, row.money);
        // Read before the purchase: afterwards the manager would give the terms of the level after
        // it, and the sum expected below would be wrong.
        const LockDetails terms = SystemManager::GetLockDetailsForUpgrade(engine, row.id);
        // The rows share one fixture. The video and the log are reset after the level and money
        // are set, so the checks measure the purchase alone.
        video = ScriptedVideo{};
        video.available = row.video != Video::NoneReady;
        announced.clear();

        EXPECT_EQ(UpgradePurchase::Buy(engine, OnShow(row.id), install, video), row.outcome);
        const bool watching = row.outcome == Outcome::WatchingVideo;
        EXPECT_EQ(video.shown, watching ? 1 : 0);
        EXPECT_EQ(video.notices, row.outcome == Outcome::NoVideo ? 1 : 0);
        if (watching) {
            EXPECT_EQ(Level(row.id), row.level) << "installed before the video ended";
            video.End(row.video == Video::Watched);
        }
        const bool paidCoins = row.installed && terms.useCoins;
        EXPECT_EQ(ResourceManager::Money(engine),
                  paidCoins ? row.money - terms.unlockCoins : row.money);
        const int level = row.installed ? row.level + 1 : row.level;
        EXPECT_EQ(Level(row.id), level);
        EXPECT_EQ(announced, row.installed ? std::vector<int>{level} : std::vector<int>{});
    }
}

TEST_F(UpgradePurchaseTest, AVideoPaysForTheOfferOnShowWhenItEndsAndNothingOnceItIsGone) {
    const char* id = "EarningsMultiplexer";
    std::optional<UpgradePurchase::Offer> shown = OnShow(id)();
    // Captured by reference, so replacing or clearing shown changes what Buy finds when it asks
    // again at the end of the video.
    const auto source = [&shown] { return shown; };

    ASSERT_EQ(UpgradePurchase::Buy(engine, source, install, video),
              UpgradePurchase::Outcome::WatchingVideo);
    // While the video plays the level is bought another way; the button now shows the next.
    SystemManager::UpdateProperty(engine, shown->systemProperty);
    shown = OnShow(id)();
    video.End(true);
    // The first offer was level 1, which was installed during the video, so reaching 2 shows that
    // the watched video paid for the offer in place at its end.
    EXPECT_EQ(Level(id), 2);

    ASSERT_EQ(UpgradePurchase::Buy(engine, source, install, video),
              UpgradePurchase::Outcome::WatchingVideo);
    shown.reset();
    announced.clear();
    video.End(true);
    EXPECT_EQ(Level(id), 2);
    // The cleared offer was still the one for level 2, already held, so installing it again would
    // leave the level at 2. The empty log is what proves nothing was installed.
    EXPECT_TRUE(announced.empty());
}

}  // namespace
}  // namespace slicefall
