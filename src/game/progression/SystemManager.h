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

class Engine;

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
    static const std::vector<SimpleSystemProperty>& Properties(Engine& engine);
    static void SetProperties(Engine& engine, std::vector<SimpleSystemProperty> records);
    // The current value of the global upgrade with that effect.
    static float ValueOf(Engine& engine, GlobalUpgrade::Effect effect);
    static float SpeedMultiplexer(Engine& engine);
    static float EarningsMultiplexer(Engine& engine);
    static float FruitSpawnRate(Engine& engine);
    static SimpleSystemProperty GetUpgradeProperty(Engine& engine, const std::string& id,
                                                   LockDetails& lockDetails);
    static SimpleSystemProperty GetUpgradeProperty(Engine& engine, const std::string& id);
    static LockDetails GetLockDetailsForUpgrade(Engine& engine, const std::string& id);
    static void UpdateProperty(Engine& engine, const ISystemProperty& property);
    static Event<const ISystemProperty&>& PropertyUpgraded(Engine& engine);

    // Level clock.
    static std::int32_t CompletedLevel(Engine& engine);
    // Only ever increases; an increase raises LevelCompleted.
    static void SetCompletedLevel(Engine& engine, std::int32_t value);
    static float LevelProgress(Engine& engine);
    static void SetLevelProgress(Engine& engine, float value);
    static float CurrentLevelTime(Engine& engine);
    static void SetCurrentLevelTime(Engine& engine, float value);
    static bool CurrentLevelCompleted(Engine& engine);
    static void CompleteLevel(Engine& engine);
    static float GetTimeForLevel(Engine& engine, std::int32_t level);
    static Event<std::int32_t>& LevelCompleted(Engine& engine);

    // Timed boosts; they run only while the game runs. The earnings boost, bought with a video,
    // is kept in the save and resumes at the next start.
    static bool SpeedMultiplexerOfferActive(Engine& engine);
    static void SetSpeedMultiplexerOfferActive(Engine& engine, bool active);
    static float TimeLeftToSpeedMultiplexerEnd(Engine& engine);
    static void SetTimeLeftToSpeedMultiplexerEnd(Engine& engine, float seconds);
    static bool EarningMultiplexerOfferActive(Engine& engine);
    static void SetEarningMultiplexerOfferActive(Engine& engine, bool active);
    static float TimeLeftToEarningMultiplexerEnd(Engine& engine);
    static void SetTimeLeftToEarningMultiplexerEnd(Engine& engine, float seconds);
    static void ActivateSpeedMultiplexer(Engine& engine);
    static void ActivateEarningsMultiplexer(Engine& engine);
    static float CurrentTotalSpeedMultiplexer(Engine& engine);
    static float CurrentTotalEarningsMultiplexer(Engine& engine);

    // Reward curves, all functions of CompletedLevel.
    static std::int32_t GetRewardForLevel(Engine& engine, std::int32_t level);
    static std::int32_t GetRewardAmount(Engine& engine);
    static std::int32_t GetRewardTimeInterval(Engine& engine);
    static std::int32_t GetOfflineRewards(Engine& engine, float seconds);

  protected:
    void OnInit() override;
    void OnFrame() override;

  private:
    static SystemManager& Required(Engine& engine);
    static void RestoreEarningsBoost(Engine& engine);
    static void StoreEarningsBoost(Engine& engine);
    void PushSpawnRate(float rate);

    PropertySet _properties{PROPERTIES_KEY, {}};
    Ref<Behaviour> _fruitSpawnManager;
};

}  // namespace slicefall
