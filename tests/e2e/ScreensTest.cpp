/*
 * Drives the Main scene by tapping its widgets and checks the money, levels, texts and windows
 * that follow. A test makes a Game, calls WithAds first if it needs videos, then Build, and from
 * there taps widgets and steps frames until the expected state comes. The engine holds the state
 * that managers, windows and tests all read, so each scenario gets a Game of its own. A few unit
 * tests at the top check the coin count and time texts without a scene. Time is game time, so
 * waits are exact counts of frames and not real seconds.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <limits>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "backends/simulated_ads/SimulatedFallbackAdNetwork.h"
#include "backends/simulated_ads/SimulatedPrimaryAdNetwork.h"
#include "engine/data/DataFile.h"
#include "engine/scene/Engine.h"
#include "engine/store/MemoryPrefStore.h"
#include "engine/ui/Button.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiImage.h"
#include "engine/ui/UiText.h"
#include "game/ads/AdsManager.h"
#include "game/ads/GameSettings.h"
#include "game/playfield/cutters/Cutter.h"
#include "game/playfield/cutters/CuttersSystem.h"
#include "game/progression/CutterUpgrades.h"
#include "game/progression/GlobalUpgrades.h"
#include "game/progression/ResourceManager.h"
#include "game/progression/SystemManager.h"
#include "game/screens/buttons/MainUpgradeBtn.h"
#include "game/screens/buttons/PartUpgradeBtn.h"
#include "game/screens/play/CoinsMultiplexerButton.h"
#include "game/screens/play/CutterTileUI.h"
#include "game/screens/play/GamePlayPanel.h"
#include "game/screens/popups/LevelCompletePopUp.h"
#include "game/screens/popups/OfflineRewardsPopUp.h"
#include "game/screens/popups/PopUpPanel.h"
#include "game/screens/popups/RewardPopUp.h"
#include "game/screens/popups/UIManager.h"
#include "game/startup/AutoCollector.h"
#include "game/startup/MainSceneBuilder.h"
#include "game/tutorials/TutorialManager.h"
#include "support/Frame.h"
#include "TappedGame.h"

namespace slicefall {
namespace {

using testing::kFrame;
const std::filesystem::path kGameData = std::filesystem::path(SLICEFALL_DATA_DIR) / "game.json";
// Short loads and videos, so that a test waits for a video in a few seconds of game time.
constexpr SimulatedAdVideo::Settings kAdTiming{0.5f, 2.0f};
// Both runs of a save pin their clocks to it.
constexpr std::int64_t kSomeTime = testing::TappedGame::SOME_TIME;

// The real Main scene, driven through scripted pointer taps on its widgets.
class Game : public testing::TappedGame {
  public:
    explicit Game(std::unique_ptr<PrefStore> save = nullptr) : TappedGame(3, std::move(save)) {}

    // Before Build: both simulated networks, with videos when `fill`, and the consent answer
    // already stored so that the manager starts them on its first frame.
    void WithAds(bool fill) {
        // Settings, networks and consent are all in place before the manager is added, since it
        // starts the networks from them.
        AdsManager::SetSettings(engine, GameSettings::FromData(DataFile::Load(kGameData)));
        primary = std::make_shared<SimulatedPrimaryAdNetwork>(engine, fill, kAdTiming);
        // Both networks get the same `fill`: with false neither has a video, so falling back from
        // one to the other cannot supply one.
        fallback = std::make_shared<SimulatedFallbackAdNetwork>(engine, fill, kAdTiming);
        AdsManager::SetNetworks(engine, primary, fallback);
        AdsManager::SetConsentActive(engine, true);
        engine.CreateObject("Ads Manager").AddBehaviour<AdsManager>();
    }

    // Call it once, after WithAds. The lookups and taps below need the scene it makes.
    void Build() {
        // A player past both tutorials: their overlays would keep the screens from taps.
        TutorialManager::SetHasBasicTutorialCompleted(engine, true);
        TutorialManager::SetHasCollectButtonTutorialCompleted(engine, true);
        MainSceneBuilder::Build(engine, DataFile::Load(kGameData).Root());
        // The tiles start on the second frame and unfold on the next.
        Frames(3);
    }

    // Returns a reference, so callers need no null check: an object without the behaviour throws
    // and ends the test with a message naming it.
    template <class T>
    T& Find(const std::string& name, SceneObject* under = nullptr) {
        if (T* found = Object(name, under).GetBehaviour<T>()) {
            return *found;
        }
        throw std::runtime_error("'" + name + "' lacks the behaviour asked for");
    }
    std::string Text(const std::string& name, SceneObject* under = nullptr) {
        return Find<UiText>(name, under).Text();
    }

    // A tap that lands says nothing about whether the widget acted, as tests tap disabled buttons
    // through here too. They check the effect themselves.
    void Tap(SceneObject& widget) { EXPECT_TRUE(TapWidget(widget)); }
    void Tap(const std::string& name, SceneObject* under = nullptr) { Tap(Object(name, under)); }

    // Dereferences the instance unchecked, so it can be used after Build and not before.
    UIManager& Screens() { return *UIManager::Instance(engine); }
    GamePlayPanel& Panel() { return *Screens().GetGamePlayPanel(); }
    // Tiles are counted from 0, and an index without a tile throws instead of reading past the
    // end.
    CutterTileUI& Tile(std::size_t index) { return *Panel().Cutters().at(index).Get(); }
    Cutter& FirstCutter() { return *CuttersSystem::Instance(engine)->Cutters().front(); }
    SceneObject& MessagePopUp() { return Screens().GetPopUpPanel()->Object(); }
    // The networks are null in a game without ads, which then counts as playing no video.
    bool VideoPlaying() const {
        return (primary != nullptr && primary->IsShowing()) ||
               (fallback != nullptr && fallback->IsShowing());
    }
    // Until the panel has finished popping in.
    bool WaitShown(const ShowHidable& panel) {
        return RunUntil([&] { return Settled(panel); }, 1.0f);
    }
    // The video on screen runs its countdown with nothing paid; then its report pays.
    ::testing::AssertionResult WatchVideo(const std::function<bool()>& paid) {
        // One second more than the video lasts, in frames: (2 + 1) * 60 = 180.
        const int most = static_cast<int>((kAdTiming.videoSeconds + 1.0f) * 60.0f);
        // With no video on screen the loop is skipped and the check for early payment with it, so
        // callers first assert that one is playing.
        for (int frame = 0; VideoPlaying(); ++frame) {
            // Looked at before each step, while the video is still showing, so a payment made on
            // opening or in mid-play is caught.
            if (paid()) {
                return ::testing::AssertionFailure() << "paid while the video plays";
            }
            if (frame > most) {
                return ::testing::AssertionFailure() << "the video never ends";
            }
            Frames(1);
        }
        // The report may come shortly after the video has left the screen, so the payment has half
        // a second to arrive.
        if (!RunUntil(paid, 0.5f)) {
            return ::testing::AssertionFailure() << "nothing paid for the watched video";
        }
        return ::testing::AssertionSuccess();
    }

    // Kept by the test as well as by the manager, so that it can ask which network is showing and
    // press its close button. Both stay null without WithAds.
    std::shared_ptr<SimulatedPrimaryAdNetwork> primary;
    std::shared_ptr<SimulatedFallbackAdNetwork> fallback;
};

// The earning of the next cut of the cutter, from an emptied balance; 0 when none came.
std::int32_t NextCutEarning(Game& game, Cutter& cutter) {
    // From zero, the first balance above zero is what a single cut earned.
    cutter.SetCollectedBalance(0);
    game.RunUntil([&] { return cutter.CollectedBalance() > 0; }, 20.0f);
    const std::int32_t earned = cutter.CollectedBalance();
    // Emptied again, so that repeated measuring does not fill the cutter, which would stop and
    // wait to be collected.
    cutter.SetCollectedBalance(0);
    return earned;
}

TEST(ScreensUnits, AFlightShowsOneCoinPerFiftyBetweenTwoAndTen) {
    // Whole fifties, held between two and ten: 99 / 50 is 1 and becomes 2, 320 / 50 is 6, 499 / 50
    // is 9, and 100000 / 50 is 2000 and becomes 10. Zero and negative amounts give two as well.
    const struct {
        std::int32_t coins;
        int flying;
    } cases[] = {{0, 2},   {-5, 2},  {99, 2},   {100, 2},    {150, 3},
                 {320, 6}, {499, 9}, {500, 10}, {100000, 10}};
    for (const auto& c : cases) {
        EXPECT_EQ(GamePlayPanel::CoinCountFor(c.coins), c.flying) << c.coins;
    }
}

TEST(ScreensUnits, TheBoostTimerReadsMinutesAndSeconds) {
    // Fractions of a second are dropped, not rounded: 119.7 is read as 119 seconds, which is
    // 01:59.
    const struct {
        float seconds;
        const char* text;
    } cases[] = {{119.7f, "01:59"}, {120.0f, "02:00"}, {5.0f, "00:05"},
                 {0.0f, "00:00"},   {59.99f, "00:59"}, {3599.9f, "59:59"}};
    for (const auto& c : cases) {
        EXPECT_EQ(CoinsMultiplexerButton::ToTimeString(c.seconds), c.text) << c.seconds;
    }
    // An hour does not fit into two digits of minutes, so it is refused and not shown as 60:00.
    EXPECT_THROW(CoinsMultiplexerButton::ToTimeString(3600.0f), std::logic_error);
}

TEST(ScreensUnits, TheTimeAwayReadsInItsLargestUnits) {
    // Shows the largest unit and the one under it and drops the rest: 3 days, 4 hours and 59
    // seconds read "3 d 04 h". Negative times read as zero. The last row is 3,162,240,000 seconds,
    // more than 32 bits hold, hence the 64-bit factor that starts its product.
    const struct {
        std::int64_t seconds;
        const char* text;
    } cases[] = {{0, "Away 0 s"},
                 {-90, "Away 0 s"},
                 {59, "Away 59 s"},
                 {60, "Away 1 min"},
                 {3599, "Away 59 min"},
                 {3600, "Away 1 h 00 min"},
                 {3720, "Away 1 h 02 min"},
                 {86399, "Away 23 h 59 min"},
                 {86400, "Away 1 d 00 h"},
                 {3 * 86400 + 4 * 3600 + 59, "Away 3 d 04 h"},
                 {std::int64_t{100} * 366 * 86400, "Away 36600 d 00 h"}};
    for (const auto& c : cases) {
        EXPECT_EQ(OfflineRewardsPopUp::AwayText(c.seconds), c.text) << c.seconds;
    }
}

// GoogleTest makes a new fixture for each test, so each begins with an unbuilt game and calls
// Build itself.
class ScreensTest : public ::testing::Test {
  protected:
    Game game;
};

TEST_F(ScreensTest, CollectingPaysTheBalanceEmptiesTheCutterAndFliesItsCoins) {
    game.Build();
    Cutter& cutter = game.FirstCutter();
    SceneObject& coins = game.Object("Flying Coins");
    // A cutter that filled up by play, then one holding more than a full one could.
    for (const bool byPlay : {true, false}) {
        SCOPED_TRACE(byPlay ? "filled by play" : "set balance");
        if (byPlay) {
            // A full cutter stops in its Wait state, so its balance then has to equal its maximum.
            ASSERT_TRUE(game.RunUntil([&] { return cutter.CurrentState() == Cutter::State::Wait; },
                                      120.0f));
            ASSERT_EQ(cutter.CollectedBalance(), cutter.MaxBalance());
        } else {
            // Gives nine coins, just under the cap of ten, so the count below depends on the
            // division and not on a limit.
            cutter.SetCollectedBalance(499);
            game.Frames(1);
        }
        const std::int32_t balance = cutter.CollectedBalance();
        const std::int32_t money = ResourceManager::Money(game.engine);
        // Handles, not plain addresses: a landed coin may be freed and a later one placed at the
        // same address, which would then pass for a coin already counted.
        std::vector<Ref<SceneObject>> seen;
        // Coins leave one after another and vanish on landing, so no single moment shows them all.
        // This gathers each one the first time it is seen.
        const auto countNew = [&] {
            for (Transform* child : coins.GetTransform().Children()) {
                SceneObject& coin = child->Object();
                const bool known = std::any_of(seen.begin(), seen.end(),
                                               [&](const auto& r) { return r.Get() == &coin; });
                if (!known && coin.Name() == "Flying Coin") {
                    seen.emplace_back(&coin);
                }
            }
        };

        game.Tap("Collect Button", &game.Tile(0).Object());
        // The money is paid with the tap; the flight that follows is for show.
        EXPECT_EQ(ResourceManager::Money(game.engine), money + balance);
        EXPECT_EQ(cutter.CollectedBalance(), 0);
        countNew();
        EXPECT_EQ(seen.size(), 1u) << "the first coin leaves with the collect";
        // A second and a half, counted after each frame so that no coin can come and go unnoticed.
        for (int frame = 0; frame < 90; ++frame) {
            game.Frames(1);
            countNew();
        }
        EXPECT_EQ(static_cast<int>(seen.size()), std::clamp(balance / 50, 2, 10));
        EXPECT_TRUE(coins.GetTransform().Children().empty()) << "every coin has landed";
        // The landing coins must not pay a second time.
        EXPECT_EQ(ResourceManager::Money(game.engine), money + balance);
    }
}

TEST_F(ScreensTest, AnUpgradeTakesItsPriceAndRaisesItsLevelOnlyWhenAffordable) {
    game.Build();
    // `under` limits the search to one tile, as an upgrade of a cutter is found in a tile. Null
    // searches the whole scene, for the upgrades that belong to the game as a whole.
    struct Row {
        std::string name;
        std::string levelText;
        SceneObject* under;
    };
    const Row rows[] = {{"Speed Upgrade", "Level", &game.Tile(0).Object()},
                        {"Speed Multiplier Upgrade", "Sub Title", nullptr}};
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        SceneObject& button = game.Object(row.name, row.under);
        // The two kinds of upgrade have different button classes. One of the two pointers is null,
        // and the price below is read from the other.
        const auto* part = button.GetBehaviour<PartUpgradeBtn>();
        const auto* global = button.GetBehaviour<MainUpgradeBtn>();
        ASSERT_TRUE(part != nullptr || global != nullptr);
        // Read anew at each call, because the price changes with the level.
        const auto price = [&] {
            return part != nullptr ? part->MViewModel().lockDetails.unlockCoins
                                   : global->MViewModel().lockDetails.unlockCoins;
        };
        EXPECT_EQ(game.Text(row.levelText, &button), "Level 1");
        const std::int32_t cost = price();
        const std::int32_t money = ResourceManager::Money(game.engine);
        ASSERT_GE(money, cost);
        EXPECT_EQ(game.Text("Price Text", &button), std::to_string(cost));

        game.Tap(button);
        EXPECT_EQ(ResourceManager::Money(game.engine), money - cost);
        EXPECT_EQ(game.Text(row.levelText, &button), "Level 2");
        // The new level must have a price of its own; the check below uses it to set a purse one
        // coin short.
        EXPECT_NE(price(), cost);

        // One coin short of the next level: the tap is swallowed.
        ResourceManager::SetMoney(game.engine, price() - 1);
        // The button takes up the changed purse on a frame, so one has to pass before its state is
        // read.
        game.Frames(1);
        EXPECT_FALSE(button.GetBehaviour<Button>()->Interactable());
        game.Tap(button);
        EXPECT_EQ(ResourceManager::Money(game.engine), price() - 1);
        EXPECT_EQ(game.Text(row.levelText, &button), "Level 2");
        // Puts back the purse from before the purchase, so the next row can afford its upgrade.
        ResourceManager::SetMoney(game.engine, money);
    }
    // The index counts from 1, as the level text does, so one purchase leaves it at 2. Reading it
    // from the cutter and the system shows that the sale reached the game and not just the label.
    EXPECT_EQ(game.FirstCutter().GetUpgradeProperty("Speed").Index(), 2);
    EXPECT_EQ(SystemManager::GetUpgradeProperty(game.engine, "SpeedMultiplexer").Index(), 2);
}

// The builder makes a button for every row of both tables, with the row's picture, and the
// panel and the tile bind each to the id of its row.
TEST_F(ScreensTest, EveryUpgradeRowHasItsButtonSellingItsId) {
    game.Build();
    // One matching image is enough, since a button may carry others, such as its background.
    const auto draws = [](const SceneObject& object, ShapeName icon) {
        const auto images = object.GetBehaviours<UiImage>();
        return std::any_of(images.begin(), images.end(),
                           [&](const UiImage* image) { return image->GetShape() == icon; });
    };
    for (const GlobalUpgrade& row : GlobalUpgrades::ALL) {
        SCOPED_TRACE(row.id);
        SceneObject& object = game.Object(std::string(row.button));
        const auto* button = object.GetBehaviour<MainUpgradeBtn>();
        ASSERT_NE(button, nullptr);
        // Without this check two buttons could be swapped and still look right while each sold the
        // other's upgrade.
        EXPECT_EQ(button->MViewModel().systemProperty.Id(), row.id);
        EXPECT_TRUE(draws(object, row.icon));
    }
    CutterTileUI& tile = game.Tile(0);
    for (const CutterUpgrade& row : CutterUpgrades::ALL) {
        SCOPED_TRACE(row.id);
        SceneObject& object = game.Object(std::string(row.button), &tile.Object());
        auto* button = object.GetBehaviour<PartUpgradeBtn>();
        ASSERT_NE(button, nullptr);
        // The tile keeps its buttons by row number, so the row's number must lead to the very
        // button found by name.
        EXPECT_EQ(tile.UpgradeButtons().at(row.tileRow), button);
        EXPECT_EQ(button->MViewModel().systemProperty.Id(), row.id);
        EXPECT_TRUE(draws(object, row.icon));
    }
}

TEST(ScreensLevels, AFinishedLevelPaysOnceOrThriceForAVideoAndUnlocksTheNextCutter) {
    for (const bool video : {false, true}) {
        SCOPED_TRACE(video ? "video" : "claim");
        Game game;
        game.WithAds(video);
        game.Build();
        SceneObject& complete = game.Object("Level Complete Button");
        // The first level fills in about thirty seconds: not complete after 29, and complete at
        // most one and a half seconds later.
        game.RunFor(29.0f);
        EXPECT_FALSE(complete.ActiveInHierarchy());
        ASSERT_TRUE(game.RunUntil([&] { return complete.ActiveInHierarchy(); }, 1.5f));
        // The button takes the place of the progress bar, so the two are not shown together.
        EXPECT_FALSE(game.Object("Level Progress").ActiveInHierarchy());
        EXPECT_EQ(game.Text("Level Caption"), "Level 1");
        ASSERT_EQ(game.Panel().Cutters().size(), 1u);
        if (video) {
            // The video has to be loaded before the window opens, or its video button would have
            // nothing to play.
            ASSERT_TRUE(
                game.RunUntil([&] { return AdsManager::IsVideoAvailable(game.engine); }, 2.0f));
        }

        game.Tap(complete);
        LevelCompletePopUp& popUp = *game.Screens().GetLevelCompletePopUp();
        SceneObject& window = popUp.Object();
        ASSERT_TRUE(popUp.Showing());
        EXPECT_TRUE(game.Screens().ShowingPopUp());
        const std::int32_t reward = SystemManager::GetRewardForLevel(game.engine, 1);
        EXPECT_EQ(game.Text("Level", &window), "Level 1");
        EXPECT_EQ(game.Text("Amount", &window), std::to_string(reward));
        EXPECT_EQ(popUp.Money(), reward);
        SceneObject& claim = game.Object("Claim Button", &window);
        EXPECT_FALSE(claim.ActiveInHierarchy());
        // The claim button is held back for about two seconds, so it is still hidden after 1.9 and
        // there after 2.05. The video button has that time to itself.
        game.RunFor(1.9f);
        EXPECT_FALSE(claim.ActiveInHierarchy());
        game.RunFor(0.15f);
        EXPECT_TRUE(claim.ActiveInHierarchy());

        const std::int32_t money = ResourceManager::Money(game.engine);
        std::int32_t paid = reward;
        if (video) {
            game.Tap("Video Button", &window);
            ASSERT_TRUE(game.VideoPlaying());
            // The video pays three times the reward in place of the plain claim, not on top of it.
            paid = 3 * reward;
            // Either sign counts as paid: a level finished early would be as wrong as money that
            // comes early.
            ASSERT_TRUE(game.WatchVideo([&] {
                return ResourceManager::Money(game.engine) != money ||
                       SystemManager::CompletedLevel(game.engine) != 0;
            }));
        } else {
            game.Tap(claim);
            // A second tap while the window pops out pays nothing more.
            if (claim.ActiveInHierarchy()) {
                game.Tap(claim);
            }
        }
        EXPECT_EQ(ResourceManager::Money(game.engine), money + paid);
        EXPECT_EQ(SystemManager::CompletedLevel(game.engine), 1);
        // The progress starts over with the new level. It is compared with a small bound because
        // play goes on during the same frames.
        EXPECT_LT(SystemManager::LevelProgress(game.engine), 0.01f);
        EXPECT_TRUE(game.RunUntil([&] { return !popUp.Showing(); }, 1.0f));
        // Checked again once the window has closed, since closing it must not pay either.
        EXPECT_EQ(ResourceManager::Money(game.engine), money + paid);
        EXPECT_EQ(game.Text("Level Caption"), "Level 2");
        EXPECT_FALSE(complete.ActiveInHierarchy());

        // The second cutter unlocks at level 2 and gets its tile.
        EXPECT_EQ(CuttersSystem::ActiveCutterCount(game.engine), 2);
        ASSERT_EQ(game.Panel().Cutters().size(), 2u);
        EXPECT_EQ(game.Tile(1).GetCutter(), CuttersSystem::Instance(game.engine)->Cutters().at(1));
    }
}

TEST(ScreensOffline, TheNextStartOffersWhatThePlayerEarnedWhileAway) {
    // Declared outside the block, so it carries the first run's preferences past the end of that
    // game.
    std::unique_ptr<MemoryPrefStore> save;
    {
        Game first;
        first.Build();
        first.Frames(30);
        EXPECT_FALSE(first.Screens().GetOfflineRewardPopUp()->Showing());
        EXPECT_FALSE(first.Screens().ShowingPopUp());
        EXPECT_FALSE(UIManager::FirstTime(first.engine));
        // The clock is pinned, so the stored time is known exactly and the second run can be set a
        // chosen distance from it.
        EXPECT_EQ(UIManager::LastPlayedTime(first.engine), kSomeTime);
        // Copies the store, because the original goes away with the first engine. The cast is to a
        // reference, so a store of another kind would throw here.
        save = std::make_unique<MemoryPrefStore>(
            dynamic_cast<const MemoryPrefStore&>(first.engine.GetPrefs()));
    }
    Game second(std::move(save));
    // Pinned before the scene is built, which is when the time away is worked out. 1800 seconds
    // give the "Away 30 min" checked below.
    second.engine.GetClock().Pin(kSomeTime + 1800 * Clock::TICKS_PER_SECOND);
    second.Build();
    OfflineRewardsPopUp& popUp = *second.Screens().GetOfflineRewardPopUp();
    ASSERT_TRUE(popUp.Showing());
    const std::int32_t reward = SystemManager::GetOfflineRewards(second.engine, 1800.0f);
    EXPECT_EQ(popUp.Money(), reward);
    EXPECT_EQ(second.Text("Amount", &popUp.Object()), std::to_string(reward));
    EXPECT_EQ(second.Text("Away", &popUp.Object()), "Away 30 min");
    SceneObject& claim = second.Object("Claim Button", &popUp.Object());
    // As with a finished level, the plain claim appears some time after the window.
    EXPECT_FALSE(claim.ActiveInHierarchy());
    ASSERT_TRUE(second.RunUntil([&] { return claim.ActiveInHierarchy(); }, 3.0f));

    const std::int32_t money = ResourceManager::Money(second.engine);
    const float progress = SystemManager::LevelProgress(second.engine);
    second.Tap(claim);
    EXPECT_EQ(ResourceManager::Money(second.engine), money + reward);
    EXPECT_TRUE(second.RunUntil([&] { return !popUp.Showing(); }, 1.0f));
    EXPECT_EQ(ResourceManager::Money(second.engine), money + reward);
    // Claiming time away pays money but must not finish a level, and the progress made so far must
    // survive it.
    EXPECT_EQ(SystemManager::CompletedLevel(second.engine), 0);
    EXPECT_GE(SystemManager::LevelProgress(second.engine), progress);
}

TEST(ScreensVideoUpgrades, AVideoUpgradeNeedsAVideoAndAppliesOnlyOnceItIsWatched) {
    for (const bool video : {false, true}) {
        SCOPED_TRACE(video ? "video ready" : "no video");
        Game game;
        game.WithAds(video);
        game.Build();
        Cutter& cutter = game.FirstCutter();
        // Three bought levels: the fourth is paid with a video.
        for (int i = 0; i < 3; ++i) {
            // Each call raises the level by one, from 1 to 4, without touching the money.
            cutter.UpdateProperty(cutter.GetUpgradeProperty("Speed"));
        }
        SceneObject& row = game.Object("Speed Upgrade", &game.Tile(0).Object());
        ASSERT_FALSE(row.GetBehaviour<PartUpgradeBtn>()->UseCoins());
        EXPECT_TRUE(game.Object("Watch Video", &row).ActiveInHierarchy());
        EXPECT_EQ(game.Text("Level", &row), "Level 4");
        // With an empty purse no coins can pay for the upgrade, and any change to the balance
        // shows at the end.
        ResourceManager::SetMoney(game.engine, 0);
        // Longer than the half second a video takes to load. Without fill the same wait shows that
        // none turns up.
        game.RunFor(1.0f);
        ASSERT_EQ(AdsManager::IsVideoAvailable(game.engine), video);

        game.Tap(row);
        if (video) {
            ASSERT_TRUE(game.VideoPlaying());
            EXPECT_FALSE(game.Screens().GetPopUpPanel()->Showing());
            // The fifth level must come after the video and not with the tap; WatchVideo fails if
            // it is there any sooner.
            ASSERT_TRUE(
                game.WatchVideo([&] { return cutter.GetUpgradeProperty("Speed").Index() == 5; }));
            EXPECT_EQ(game.Text("Level", &row), "Level 5");
        } else {
            ASSERT_TRUE(game.Screens().GetPopUpPanel()->Showing());
            EXPECT_EQ(game.Text("Title", &game.MessagePopUp()), "No Ads");
            EXPECT_EQ(game.Text("Message", &game.MessagePopUp()),
                      "Please turn on your internet connection!");
            // Longer than a whole video would run, so an upgrade applied late would still be
            // noticed.
            game.RunFor(3.0f);
            EXPECT_EQ(cutter.GetUpgradeProperty("Speed").Index(), 4);
            EXPECT_EQ(game.Text("Level", &row), "Level 4");
        }
        EXPECT_EQ(ResourceManager::Money(game.engine), 0);
    }
}

TEST(ScreensBoost, TheTwoTimesButtonAsksThenDoublesEachCutForItsTime) {
    for (const bool video : {true, false}) {
        SCOPED_TRACE(video ? "video ready" : "no video");
        Game game;
        game.WithAds(video);
        game.Build();
        Cutter& cutter = game.FirstCutter();
        SceneObject& twoX = game.Object("2x Button");
        PopUpPanel& message = *game.Screens().GetPopUpPanel();
        // Measured before the boost, as the yardstick for the doubled cut and for the cut after
        // the boost ends.
        const std::int32_t single = NextCutEarning(game, cutter);
        ASSERT_GT(single, 0);
        ASSERT_EQ(AdsManager::IsVideoAvailable(game.engine), video);

        game.Tap(twoX);
        ASSERT_TRUE(message.Showing());
        EXPECT_EQ(game.Text("Title", &message.Object()), "2x Earning");
        EXPECT_EQ(game.Text("Message", &message.Object()),
                  "Watch Video to active 2x earnings for 120 seconds");
        SceneObject& yes = game.Object("Second Button", &message.Object());
        ASSERT_EQ(game.Text("Caption", &yes), "Yes");
        // The box has to finish popping in before its button is tapped.
        ASSERT_TRUE(game.WaitShown(message));
        // What the box goes through from the answer on, with the title it has at each step.
        std::vector<std::pair<bool, std::string>> steps;
        // Notes the title at the moment of each change, because the same box is used again for the
        // next message and a later look would show just the last one.
        message.ShowStateChanged().Subscribe([&](ShowHidable&, bool showing) {
            steps.emplace_back(showing, game.Text("Title", &message.Object()));
        });
        game.Tap(yes);

        if (!video) {
            // The question must close under its own title before the notice opens. A notice
            // written into the box too early would show up as "No Ads" in the first step.
            EXPECT_TRUE(game.RunUntil([&] { return steps.size() >= 2; }, 2.0f));
            const std::vector<std::pair<bool, std::string>> closedThenNotice{{false, "2x Earning"},
                                                                             {true, "No Ads"}};
            EXPECT_EQ(steps, closedThenNotice);
            EXPECT_EQ(game.Text("Message", &message.Object()),
                      "Please turn on your internet connection!");
            EXPECT_FALSE(SystemManager::EarningMultiplexerOfferActive(game.engine));
            // Without a video no boost began, so the rest does not apply.
            continue;
        }
        ASSERT_TRUE(game.VideoPlaying());
        ASSERT_TRUE(game.WatchVideo(
            [&] { return SystemManager::EarningMultiplexerOfferActive(game.engine); }));
        const std::string justStarted = game.Text("Timer", &twoX);
        // The timer drops fractions, so once a single frame has passed 120 seconds already read
        // 01:59. Both texts are right.
        EXPECT_TRUE(justStarted == "02:00" || justStarted == "01:59") << justStarted;
        EXPECT_TRUE(game.Object("Timer", &twoX).ActiveInHierarchy());
        EXPECT_TRUE(game.Object("Boost Glow", &twoX).ActiveInHierarchy());
        game.RunFor(1.0f);
        // A little under 119 seconds are left, and the fraction is dropped.
        EXPECT_EQ(game.Text("Timer", &twoX), "01:58");
        EXPECT_FALSE(twoX.GetBehaviour<Button>()->Interactable());
        // The tap falls on a disabled button, so it must not open the question again.
        game.Tap(twoX);
        EXPECT_FALSE(message.Showing()) << "no second offer while the boost runs";

        // Exactly double, which also shows that the boost is applied once to a cut.
        EXPECT_EQ(NextCutEarning(game, cutter), 2 * single);

        // Near its end, then over: the button is back to its offer.
        SystemManager::SetTimeLeftToEarningMultiplexerEnd(game.engine, 0.5f);
        // The remaining time was shortened to half a second, so one second is enough to run it out
        // without playing the full two minutes.
        game.RunFor(1.0f);
        EXPECT_FALSE(SystemManager::EarningMultiplexerOfferActive(game.engine));
        EXPECT_FALSE(game.Object("Timer", &twoX).ActiveInHierarchy());
        EXPECT_FALSE(game.Object("Boost Glow", &twoX).ActiveInHierarchy());
        EXPECT_TRUE(twoX.GetBehaviour<Button>()->Interactable());
        EXPECT_EQ(NextCutEarning(game, cutter), single);
    }
}

TEST_F(ScreensTest, ATileKeepsItsFirstCutter) {
    game.Build();
    CutterTileUI& tile = game.Tile(0);
    Cutter& first = game.FirstCutter();
    // The second cutter exists from the start, although the first level has a tile for one cutter
    // alone.
    Cutter& other = *CuttersSystem::Instance(game.engine)->Cutters().at(1);
    // Another cutter and null are both refused, and the refusal must leave the tile with the
    // cutter it had.
    EXPECT_THROW(tile.SetCutter(&other), std::logic_error);
    EXPECT_THROW(tile.SetCutter(nullptr), std::logic_error);
    EXPECT_EQ(tile.GetCutter(), &first);

    // It still follows the first cutter's upgrades, and only those.
    SceneObject& row = game.Object("Speed Upgrade", &tile.Object());
    // An upgrade of the other cutter must not show here; the same upgrade of the first one below
    // must.
    other.UpdateProperty(other.GetUpgradeProperty("Speed"));
    game.Frames(1);
    EXPECT_EQ(game.Text("Level", &row), "Level 1");
    first.UpdateProperty(first.GetUpgradeProperty("Speed"));
    game.Frames(1);
    EXPECT_EQ(game.Text("Level", &row), "Level 2");
}

TEST(ScreensReward, TheRewardTileComesEveryIntervalAndPaysOnlyForAVideo) {
    Game game;
    game.WithAds(true);
    game.Build();
    SceneObject& container = game.Object("Reward Container");
    RewardPopUp& popUp = *game.Screens().GetRewardPopUp();
    const float interval = static_cast<float>(SystemManager::GetRewardTimeInterval(game.engine));
    // Declined the first time, watched the second.
    for (const bool watch : {false, true}) {
        SCOPED_TRACE(watch ? "watched" : "declined");
        // Uses the time the panel has left, not the full interval, as some of it has already
        // passed. Stopping 0.3 seconds short and then allowing 0.6 pins the arrival to within 0.3
        // seconds.
        game.RunFor(game.Panel().TimeLeftForReward() - 0.3f);
        EXPECT_FALSE(container.ActiveInHierarchy());
        ASSERT_TRUE(game.RunUntil([&] { return container.ActiveInHierarchy(); }, 0.6f));
        ASSERT_TRUE(AdsManager::IsVideoAvailable(game.engine));

        game.Tap("Reward Tile");
        EXPECT_FALSE(container.ActiveInHierarchy());
        // Opening the offer starts the countdown afresh at once, whether or not the reward is then
        // taken. Two frames are allowed for the tap itself.
        EXPECT_NEAR(game.Panel().TimeLeftForReward(), interval, 2.0f * kFrame);
        ASSERT_TRUE(popUp.Showing());
        const std::int32_t amount = SystemManager::GetRewardAmount(game.engine);
        EXPECT_EQ(game.Text("Amount", &popUp.Object()), std::to_string(amount));
        const std::int32_t money = ResourceManager::Money(game.engine);
        SceneObject& decline = game.Object("Decline Button", &popUp.Object());
        EXPECT_FALSE(decline.ActiveInHierarchy());
        // The decline button is held back for about two and a half seconds: hidden after 2.4,
        // there after 2.55.
        game.RunFor(2.4f);
        EXPECT_FALSE(decline.ActiveInHierarchy());
        game.RunFor(0.15f);
        ASSERT_TRUE(decline.ActiveInHierarchy());

        if (watch) {
            // A video closed early pays nothing and leaves the offer open. The next one
            // comes from the other network.
            game.Tap("Video Button", &popUp.Object());
            ASSERT_TRUE(game.primary->IsShowing());
            // Half way through the two-second video, so closing it now is closing it early.
            game.RunFor(1.0f);
            ASSERT_TRUE(game.primary->PressClose());
            game.RunFor(0.3f);
            EXPECT_EQ(ResourceManager::Money(game.engine), money);
            // The window must be fully open and not on its way out, so that the player can try
            // again.
            EXPECT_EQ(popUp.CurrentShowState(), ShowState::Show);
            ASSERT_TRUE(AdsManager::IsVideoAvailable(game.engine));

            game.Tap("Video Button", &popUp.Object());
            // The first network has just used its video, so the second has to step in.
            ASSERT_TRUE(game.fallback->IsShowing());
            ASSERT_TRUE(
                game.WatchVideo([&] { return ResourceManager::Money(game.engine) != money; }));
            EXPECT_EQ(ResourceManager::Money(game.engine), money + amount);
        } else {
            game.Tap(decline);
            // Still in front while it pops out.
            EXPECT_EQ(popUp.CurrentShowState(), ShowState::HideAnimation);
            EXPECT_TRUE(game.Screens().ShowingPopUp());
        }
        EXPECT_TRUE(game.RunUntil([&] { return !game.Screens().ShowingPopUp(); }, 1.0f));
        // Leaves time for a late or second payment to come in before the balance is checked for
        // the last time.
        game.RunFor(3.0f);
        EXPECT_EQ(ResourceManager::Money(game.engine), money + (watch ? amount : 0));
    }
}

// Every way money comes in, from a purse just short of the largest amount: each gain stops there
// instead of wrapping to a negative balance, and three times a large reward is no exception.
TEST(ScreensMoneyLimit, EveryGainNearTheLimitStopsAtTheLargestAmount) {
    // The largest balance is 2,147,483,647, so the purse starts at 2,147,483,637.
    constexpr std::int32_t kMax = std::numeric_limits<std::int32_t>::max();
    // Short by less than a single full cutter holds.
    constexpr std::int32_t kNearly = kMax - 10;
    // Three times this is 2,700,000,000, which already overflows 32 bits before it is added to the
    // purse. The tripling has to stop at the limit as well as the sum.
    constexpr std::int32_t kLargeReward = 900'000'000;
    // Each case names its way in, says whether it needs a video, and carries the action that
    // starts the gain. For a video that action just opens it; the payment comes once it has been
    // watched.
    const struct {
        const char* path;
        bool video;
        std::function<void(Game&)> gain;
    } cases[] = {
        {"collect button", false,
         [](Game& game) {
             game.FirstCutter().SetCollectedBalance(game.FirstCutter().MaxBalance());
             game.Tap("Collect Button", &game.Tile(0).Object());
         }},
        {"collect by the bot", false,
         [](Game& game) {
             game.FirstCutter().SetCollectedBalance(game.FirstCutter().MaxBalance());
             // The collector is added as a behaviour and empties the full cutter by itself within
             // two frames, without a tap.
             game.engine.CreateObject("Auto Collector").AddBehaviour<AutoCollector>();
             game.Frames(2);
         }},
        {"level claim", false,
         [](Game& game) {
             LevelCompletePopUp& popUp = *game.Screens().GetLevelCompletePopUp();
             // A full progress bar makes the level finished, the state in which this window is
             // normally claimed.
             SystemManager::SetLevelProgress(game.engine, 1.0f);
             popUp.Show(false, nullptr);
             // Set after Show, so an amount that Show fills in cannot replace the large one.
             popUp.SetMoney(kLargeReward);
             // Calls the button's handler directly, so the test need not wait for the button to
             // appear.
             popUp.OnClickClam();
         }},
        {"level video", true,
         [](Game& game) {
             LevelCompletePopUp& popUp = *game.Screens().GetLevelCompletePopUp();
             SystemManager::SetLevelProgress(game.engine, 1.0f);
             popUp.Show(false, nullptr);
             popUp.SetMoney(kLargeReward);
             // Starts the video; the tripled reward follows when it ends.
             popUp.OnClickReward();
         }},
        {"offline claim", false,
         [](Game& game) {
             OfflineRewardsPopUp& popUp = *game.Screens().GetOfflineRewardPopUp();
             popUp.Show(false, nullptr);
             popUp.SetMoney(kLargeReward);
             popUp.OnClickClam();
         }},
        {"offline video", true,
         [](Game& game) {
             OfflineRewardsPopUp& popUp = *game.Screens().GetOfflineRewardPopUp();
             popUp.Show(false, nullptr);
             popUp.SetMoney(kLargeReward);
             popUp.OnClickReward();
         }},
        {"periodic reward video", true,
         [](Game& game) {
             RewardPopUp& popUp = *game.Screens().GetRewardPopUp();
             popUp.Show(false, nullptr);
             popUp.SetMoney(kLargeReward);
             popUp.OnClickReward();
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path);
        // A new game for each way, so a purse already at its limit is not passed on to the next.
        Game game;
        game.WithAds(c.video);
        game.Build();
        if (c.video) {
            ASSERT_TRUE(
                game.RunUntil([&] { return AdsManager::IsVideoAvailable(game.engine); }, 2.0f));
        }
        // Set last, with no frame between it and the gain, so nothing else can change the purse
        // first.
        ResourceManager::SetMoney(game.engine, kNearly);
        c.gain(game);
        if (c.video) {
            ASSERT_TRUE(game.VideoPlaying());
            ASSERT_TRUE(
                game.WatchVideo([&] { return ResourceManager::Money(game.engine) != kNearly; }));
        }
        // The gain is larger than the ten coins of room in each case, so the purse must stand
        // exactly at the limit. A wrapped sum would be negative.
        EXPECT_EQ(ResourceManager::Money(game.engine), kMax);
        game.Frames(2);
        // Still there two frames later, so nothing that runs afterwards pushes the balance past
        // the limit.
        EXPECT_EQ(ResourceManager::Money(game.engine), kMax);
    }
}

}  // namespace
}  // namespace slicefall
