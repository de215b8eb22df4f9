#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Clock.h"
#include "engine/data/DataFile.h"
#include "engine/store/MemoryPrefStore.h"
#include "engine/ui/UiText.h"
#include "game/playfield/cutters/Cutter.h"
#include "game/playfield/cutters/CuttersSystem.h"
#include "game/progression/PrefKeys.h"
#include "game/progression/ResourceManager.h"
#include "game/progression/SystemManager.h"
#include "game/screens/play/CoinsMultiplexerButton.h"
#include "game/screens/play/CutterTileUI.h"
#include "game/screens/play/GamePlayPanel.h"
#include "game/screens/popups/OfflineRewardsPopUp.h"
#include "game/screens/popups/UIManager.h"
#include "game/startup/MainSceneBuilder.h"
#include "game/tutorials/TutorialManager.h"
#include "TappedGame.h"

namespace slicefall {
namespace {

const std::filesystem::path kGameData = std::filesystem::path(SLICEFALL_DATA_DIR) / "game.json";
constexpr std::int64_t kSomeTime = testing::TappedGame::SOME_TIME;

// The in-memory save, counting the int writes to each key.
class CountingStore : public MemoryPrefStore {
  public:
    void SetInt(std::string_view key, std::int32_t value) override {
        ++intWrites[std::string(key)];
        MemoryPrefStore::SetInt(key, value);
    }
    std::map<std::string, int> intWrites;
};

// The real Main scene of a player past both tutorials, on a save that can be carried over to
// the next start.
class Game : public testing::TappedGame {
  public:
    explicit Game(std::unique_ptr<PrefStore> save = nullptr) : TappedGame(3, std::move(save)) {}

    void Build(int frames = 3) {
        TutorialManager::SetHasBasicTutorialCompleted(engine, true);
        TutorialManager::SetHasCollectButtonTutorialCompleted(engine, true);
        MainSceneBuilder::Build(engine, DataFile::Load(kGameData).Root());
        Frames(frames);
    }
    // What a close leaves on disk: the save as it stands between two frames.
    std::unique_ptr<MemoryPrefStore> Closed() {
        return std::make_unique<MemoryPrefStore>(
            dynamic_cast<const MemoryPrefStore&>(engine.GetPrefs()));
    }
    std::vector<Cutter*> Cutters() { return CuttersSystem::Instance(engine)->Cutters(); }
    std::int32_t StoredBalance(const Cutter& cutter) {
        return engine.GetPrefs().GetInt(PrefKey::CutterBalance(cutter.Index()), -1);
    }
};

TEST(KeptAcrossRuns, CoinsWaitingInTheCuttersAreThereAfterAClose) {
    std::unique_ptr<MemoryPrefStore> save;
    std::vector<std::int32_t> balances;
    {
        Game first;
        first.engine.GetPrefs().SetInt(PrefKeys::ACTIVE_CUTTER_COUNT.name, 3);
        first.Build();
        ASSERT_EQ(CuttersSystem::ActiveCutterCount(first.engine), 3);
        for (Cutter* cutter : first.Cutters()) {
            EXPECT_EQ(cutter->CollectedBalance(), 0);
            EXPECT_EQ(first.StoredBalance(*cutter), -1) << "nothing is written before a change";
        }
        // Full cutters stop cutting, so their balances hold still from here on.
        for (int i = 0; i < 3; ++i) {
            Cutter& cutter = *first.Cutters().at(i);
            cutter.SetCollectedBalance(cutter.MaxBalance());
            balances.push_back(cutter.MaxBalance());
        }
        first.Frames(1);
        for (int i = 0; i < 3; ++i) {
            EXPECT_EQ(first.StoredBalance(*first.Cutters().at(i)), balances[i]) << i;
        }
        save = first.Closed();
    }

    Game second(std::move(save));
    second.Build(0);
    for (int i = 0; i < 3; ++i) {
        Cutter& cutter = *second.Cutters().at(i);
        EXPECT_EQ(cutter.CollectedBalance(), balances[i]) << "restored as the game is built";
    }
    second.Frames(3);
    Cutter& first = *second.Cutters().front();
    EXPECT_EQ(first.CurrentState(), Cutter::State::Wait) << "still full, still waiting";
    // The offline reward greets the second start; out of the way first.
    UIManager& screens = *UIManager::Instance(second.engine);
    SceneObject& claim = second.Object("Claim Button", &screens.GetOfflineRewardPopUp()->Object());
    ASSERT_TRUE(second.RunUntil([&] { return claim.ActiveInHierarchy(); }, 3.0f));
    EXPECT_TRUE(second.TapWidget(claim));
    ASSERT_TRUE(second.RunUntil([&] { return !screens.ShowingPopUp(); }, 1.0f));
    const std::int32_t money = ResourceManager::Money(second.engine);
    GamePlayPanel& panel = *screens.GetGamePlayPanel();
    EXPECT_TRUE(
        second.TapWidget(second.Object("Collect Button", &panel.Cutters().at(0)->Object())));
    EXPECT_EQ(ResourceManager::Money(second.engine), money + balances[0]);
    EXPECT_EQ(second.StoredBalance(first), first.CollectedBalance());
    EXPECT_LT(first.CollectedBalance(), balances[0]);
    EXPECT_EQ(second.StoredBalance(*second.Cutters().at(1)), balances[1]);
}

TEST(KeptAcrossRuns, ABalanceIsWrittenOnceAFrameAndOnlyWhenItMoved) {
    auto counting = std::make_unique<CountingStore>();
    CountingStore& store = *counting;
    Game game(std::move(counting));
    game.Build();
    Cutter& cutter = *game.Cutters().front();
    const std::string key = PrefKey::CutterBalance(cutter.Index());
    const std::int32_t full = cutter.MaxBalance();
    // Two changes between frames (as a cut and a collect in one frame would be): one write.
    cutter.SetCollectedBalance(full - 1);
    cutter.SetCollectedBalance(full);
    game.Frames(1);
    EXPECT_EQ(store.intWrites[key], 1);
    EXPECT_EQ(store.GetInt(key, -1), full);
    // Full, the cutter waits: its balance stands still and nothing more is written.
    game.Frames(60);
    EXPECT_EQ(store.intWrites[key], 1);
    // Moved away and back within the frame: the save already holds it.
    cutter.SetCollectedBalance(0);
    cutter.SetCollectedBalance(full);
    game.Frames(1);
    EXPECT_EQ(store.intWrites[key], 1);
}

TEST(KeptAcrossRuns, ADamagedBalanceStartsEmpty) {
    auto save = std::make_unique<MemoryPrefStore>();
    save->SetInt(PrefKey::CutterBalance(0), -500);
    Game game(std::move(save));
    game.Build(0);
    EXPECT_EQ(game.Cutters().front()->CollectedBalance(), 0);
}

TEST(KeptAcrossRuns, TheVideoBoostResumesWithWhatWasLeftHoweverLongTheGameWasClosed) {
    const char* key = PrefKeys::EARNINGS_BOOST_TIME_LEFT.name;
    std::unique_ptr<MemoryPrefStore> save;
    float left = 0.0f;
    {
        Game first;
        first.Build();
        EXPECT_FALSE(first.engine.GetPrefs().HasKey(key)) << "no boost, nothing written";
        SystemManager::ActivateEarningsMultiplexer(first.engine);
        EXPECT_EQ(first.engine.GetPrefs().GetFloat(key, 0.0f), 120.0f) << "kept as it starts";
        first.RunFor(85.0f);
        left = SystemManager::TimeLeftToEarningMultiplexerEnd(first.engine);
        ASSERT_GT(left, 30.0f);
        ASSERT_LT(left, 40.0f);
        EXPECT_EQ(first.engine.GetPrefs().GetFloat(key, 0.0f), left);
        save = first.Closed();
    }

    // An hour later: the boost picks up where it stopped, not an hour on.
    Game second(std::move(save));
    second.engine.GetClock().Pin(kSomeTime + 3600 * Clock::TICKS_PER_SECOND);
    second.Build(0);
    EXPECT_TRUE(SystemManager::EarningMultiplexerOfferActive(second.engine));
    EXPECT_EQ(SystemManager::TimeLeftToEarningMultiplexerEnd(second.engine), left);
    second.Frames(3);
    SceneObject& twoX = second.Object("2x Button");
    EXPECT_TRUE(second.Object("Timer", &twoX).ActiveInHierarchy());
    EXPECT_EQ(second.Object("Timer", &twoX).GetBehaviour<UiText>()->Text(),
              CoinsMultiplexerButton::ToTimeString(
                  SystemManager::TimeLeftToEarningMultiplexerEnd(second.engine)));

    // Run out, the save says so and the next start has no boost.
    ASSERT_TRUE(second.RunUntil(
        [&] { return !SystemManager::EarningMultiplexerOfferActive(second.engine); }, left + 1.0f));
    EXPECT_EQ(second.engine.GetPrefs().GetFloat(key, -1.0f), 0.0f);
    Game third(second.Closed());
    third.Build(0);
    EXPECT_FALSE(SystemManager::EarningMultiplexerOfferActive(third.engine));
}

// A game that ends with the Welcome Back pop-up still open (a close, a crash) loses nothing: the
// next start offers it again, with what the new absence earned, until a claim pays it.
TEST(KeptAcrossRuns, AnOfflineRewardNotClaimedIsOfferedAgainUntilAClaimPaysIt) {
    const char* key = PrefKeys::OFFERED_OFFLINE_REWARD.name;
    auto away = std::make_unique<MemoryPrefStore>();
    away->SetInt(PrefKeys::FIRST_TIME.name, 0);
    away->SetInt(PrefKeys::COMPLETED_LEVEL.name, 12);
    away->SetString(PrefKeys::LAST_PLAYED_TIME.name,
                    std::to_string(kSomeTime - 3 * 3600 * Clock::TICKS_PER_SECOND));
    std::unique_ptr<MemoryPrefStore> save;
    std::int32_t offered = 0;
    {
        Game first(std::move(away));
        first.Build();
        OfflineRewardsPopUp& popUp = *UIManager::Instance(first.engine)->GetOfflineRewardPopUp();
        ASSERT_TRUE(popUp.Showing());
        offered = popUp.Money();
        EXPECT_EQ(offered, 38000) << "three hours away at level 12";
        // Past the claim button's delay, and never tapped.
        first.RunFor(5.0f);
        EXPECT_EQ(first.engine.GetPrefs().GetInt(key, -1), offered);
        save = first.Closed();
    }

    Game second(std::move(save));
    second.Build();
    OfflineRewardsPopUp& popUp = *UIManager::Instance(second.engine)->GetOfflineRewardPopUp();
    ASSERT_TRUE(popUp.Showing());
    // The same moment on the clock: no time away, which pays the curve's least amount.
    const std::int32_t again = offered + SystemManager::GetOfflineRewards(second.engine, 0.0f);
    EXPECT_EQ(popUp.Money(), again);
    EXPECT_EQ(second.engine.GetPrefs().GetInt(key, -1), again);
    const std::int32_t money = ResourceManager::Money(second.engine);
    SceneObject& claim = second.Object("Claim Button", &popUp.Object());
    ASSERT_TRUE(second.RunUntil([&] { return claim.ActiveInHierarchy(); }, 3.0f));
    EXPECT_TRUE(second.TapWidget(claim));
    EXPECT_EQ(ResourceManager::Money(second.engine), money + again);
    EXPECT_EQ(second.engine.GetPrefs().GetInt(key, -1), 0) << "paid in the same frame";

    Game third(second.Closed());
    third.Build();
    EXPECT_EQ(UIManager::Instance(third.engine)->GetOfflineRewardPopUp()->Money(),
              SystemManager::GetOfflineRewards(third.engine, 0.0f))
        << "what was paid is not offered again";
}

}  // namespace
}  // namespace slicefall
