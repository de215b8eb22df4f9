#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/Event.h"
#include "game/progression/GlobalUpgrades.h"
#include "game/progression/ISystemProperty.h"
#include "game/progression/PrefKeys.h"
#include "game/progression/PropertySet.h"
#include "game/progression/Singleton.h"

namespace slicefall {

// Owner of the three global properties, the level clock, the timed boosts and the reward
// curves. Its per-frame step sets the game's time scale; nothing else writes it.
class SystemManager : public Singleton<SystemManager> {
  public:
    static constexpr const char* PROPERTIES_KEY = PrefKeys::SYSTEM_PROPERTIES.name;
    static constexpr const char* COMPLETED_LEVEL_KEY = PrefKeys::COMPLETED_LEVEL.name;
    static constexpr const char* LEVEL_PROGRESS_KEY = PrefKeys::LEVEL_PROGRESS.name;
    static constexpr const char* CURRENT_LEVEL_TIME_KEY = PrefKeys::CURRENT_LEVEL_TIME.name;
    static constexpr const char* EARNINGS_BOOST_TIME_LEFT_KEY =
        PrefKeys::EARNINGS_BOOST_TIME_LEFT.name;
    static constexpr float SPEED_MULTIPLEXER_OFFER_TIME = 40.0f;
    static constexpr float EARNINGS_MULTIPLEXER_OFFER_TIME = 120.0f;
    static constexpr float FIRST_LEVEL_TIME = 30.0f;

    // Set by the scene builder before the object is created.
    void SetPropertiesAndUpgrades(std::vector<PropertyAndUpgrade> tables);
    // The fruit spawn manager; it must implement SpawnRateTarget.
    void SetFruitSpawnManager(Behaviour* fruitSpawnManager);

    const std::vector<PropertyAndUpgrade>& PropertiesAndUpgrades() const;
    std::vector<SimpleSystemProperty> GetInitialProperties() const;

    // Global properties, through Instance().
    static const std::vector<SimpleSystemProperty>& Properties();
    static void SetProperties(std::vector<SimpleSystemProperty> records);
    // The current value of the global upgrade with that effect.
    static float ValueOf(GlobalUpgrade::Effect effect);
    static float SpeedMultiplexer();
    static float EarningsMultiplexer();
    static float FruitSpawnRate();
    static SimpleSystemProperty GetUpgradeProperty(const std::string& id, LockDetails& lockDetails);
    static SimpleSystemProperty GetUpgradeProperty(const std::string& id);
    static LockDetails GetLockDetailsForUpgrade(const std::string& id);
    static void UpdateProperty(const ISystemProperty& property);
    static Event<const ISystemProperty&>& PropertyUpgraded();

    // Level clock.
    static std::int32_t CompletedLevel();
    // Only ever increases; an increase raises LevelCompleted.
    static void SetCompletedLevel(std::int32_t value);
    static float LevelProgress();
    static void SetLevelProgress(float value);
    static float CurrentLevelTime();
    static void SetCurrentLevelTime(float value);
    static bool CurrentLevelCompleted();
    static void CompleteLevel();
    static float GetTimeForLevel(std::int32_t level);
    static Event<std::int32_t>& LevelCompleted();

    // Timed boosts; they run only while the game runs. The earnings boost, bought with a video,
    // is kept in the save and resumes at the next start.
    static bool SpeedMultiplexerOfferActive();
    static void SetSpeedMultiplexerOfferActive(bool active);
    static float TimeLeftToSpeedMultiplexerEnd();
    static void SetTimeLeftToSpeedMultiplexerEnd(float seconds);
    static bool EarningMultiplexerOfferActive();
    static void SetEarningMultiplexerOfferActive(bool active);
    static float TimeLeftToEarningMultiplexerEnd();
    static void SetTimeLeftToEarningMultiplexerEnd(float seconds);
    static void ActivateSpeedMultiplexer();
    static void ActivateEarningsMultiplexer();
    static float CurrentTotalSpeedMultiplexer();
    static float CurrentTotalEarningsMultiplexer();

    // Reward curves, all functions of CompletedLevel.
    static std::int32_t GetRewardForLevel(std::int32_t level);
    static std::int32_t GetRewardAmount();
    static std::int32_t GetRewardTimeInterval();
    static std::int32_t GetOfflineRewards(float seconds);

  protected:
    void OnInit() override;
    void OnFrame() override;

  private:
    static SystemManager& Required();
    static void RestoreEarningsBoost();
    static void StoreEarningsBoost();
    void PushSpawnRate(float rate);

    PropertySet _properties{PROPERTIES_KEY, {}};
    Ref<Behaviour> _fruitSpawnManager;
};

}  // namespace slicefall
