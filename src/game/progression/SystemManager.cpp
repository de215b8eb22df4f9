/*
 * Drives progression: a frame step counts down two timed boosts, sets the time scale and advances
 * the level, and formulas turn the number of completed levels into durations and rewards. Level
 * state is read from the preference store on each call, while boosts and events sit in one state
 * object shared through the engine. Upgrade queries go to the running instance's property set. A
 * level ends in two parts: the frame step fills the progress up to 1, and CompleteLevel, called
 * separately, moves on.
 */
#include "game/progression/SystemManager.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <stdexcept>

#include "engine/core/NumberText.h"
#include "game/progression/GlobalUpgrades.h"
#include "game/progression/PrefManager.h"
#include "game/progression/Rounding.h"
#include "game/progression/SaturatingMoney.h"
#include "game/progression/SpawnRateTarget.h"

namespace slicefall {

namespace {
// What lives only while the game runs: the boosts and the two events.
struct SystemState {
    Event<const ISystemProperty&> propertyUpgraded;
    Event<std::int32_t> levelCompleted;
    // The flag and its remaining time are set independently. The flag alone decides the doubling,
    // and the frame step clears it once the time is used up.
    bool speedOfferActive = false;
    float speedTimeLeft = 0.0f;
    bool earningOfferActive = false;
    float earningTimeLeft = 0.0f;
    // What the save holds for the earnings boost, so that it is written only when it moves.
    float storedEarningTimeLeft = 0.0f;
};

SystemState& State(Engine& engine) {
    return engine.Shared<SystemState>();
}

float Lerp(float a, float b, float t) {
    return a + (b - a) * std::clamp(t, 0.0f, 1.0f);
}

std::string FormatFloat(float value) {
    return NumberText::Shortest(value);
}
}  // namespace

void SystemManager::SetPropertiesAndUpgrades(std::vector<PropertyAndUpgrade> tables) {
    _properties.SetPropertiesAndUpgrades(std::move(tables));
}

void SystemManager::SetFruitSpawnManager(Behaviour* fruitSpawnManager) {
    _fruitSpawnManager = fruitSpawnManager;
}

const std::vector<PropertyAndUpgrade>& SystemManager::PropertiesAndUpgrades() const {
    return _properties.PropertiesAndUpgrades();
}

std::vector<SimpleSystemProperty> SystemManager::GetInitialProperties() const {
    return _properties.GetInitialProperties();
}

// Calls that use the upgrade records come through here, so they need a created SystemManager; the
// level clock and the boost flags use only the engine and work without one.
SystemManager& SystemManager::Required(Engine& engine) {
    SystemManager* instance = Instance(engine);
    if (instance == nullptr) {
        throw std::logic_error("SystemManager is not running");
    }
    return *instance;
}

// Singleton has already registered this object when it calls OnInit, and FruitSpawnRate relies on
// that because it looks the instance up again. The tables and the spawn manager must be in place
// by then.
void SystemManager::OnInit() {
    Singleton::OnInit();
    PushSpawnRate(FruitSpawnRate(GetEngine()));
    RestoreEarningsBoost(GetEngine());
}

void SystemManager::RestoreEarningsBoost(Engine& engine) {
    // The video's boost resumes with what was left; the time the game was closed does not count.
    SystemState& state = State(engine);
    const float left = PrefManager::GetFloatIn(engine, EARNINGS_BOOST_TIME_LEFT_KEY, 0.0f, 0.0f,
                                               EARNINGS_MULTIPLEXER_OFFER_TIME);
    // Remembering what was read keeps the first StoreEarningsBoost from writing the same number
    // back.
    state.storedEarningTimeLeft = left;
    if (left > 0.0f) {
        state.earningOfferActive = true;
        state.earningTimeLeft = std::min(left, EARNINGS_MULTIPLEXER_OFFER_TIME);
    }
}

// A boost that is off counts as 0 seconds whatever its remaining time says, so switching it off
// with the setter clears the saved time at the next frame step.
void SystemManager::StoreEarningsBoost(Engine& engine) {
    SystemState& state = State(engine);
    const float left = state.earningOfferActive ? state.earningTimeLeft : 0.0f;
    if (left != state.storedEarningTimeLeft) {
        PrefManager::SetFloat(engine, EARNINGS_BOOST_TIME_LEFT_KEY, left);
        state.storedEarningTimeLeft = left;
    }
}

void SystemManager::PushSpawnRate(float rate) {
    // Without a spawn manager, or with one that is no SpawnRateTarget, the cast gives null and the
    // rate is dropped.
    if (auto* target = dynamic_cast<SpawnRateTarget*>(_fruitSpawnManager.Get())) {
        target->SetTargetSpawnRate(rate);
    }
}

const std::vector<SimpleSystemProperty>& SystemManager::Properties(Engine& engine) {
    return Required(engine)._properties.Properties(engine);
}

void SystemManager::SetProperties(Engine& engine, std::vector<SimpleSystemProperty> records) {
    Required(engine)._properties.SetProperties(engine, std::move(records));
}

float SystemManager::ValueOf(Engine& engine, GlobalUpgrade::Effect effect) {
    return Required(engine)._properties.ValueOf(engine, GlobalUpgrades::With(effect).id);
}

float SystemManager::SpeedMultiplexer(Engine& engine) {
    return ValueOf(engine, GlobalUpgrade::Effect::TimeScale);
}

float SystemManager::EarningsMultiplexer(Engine& engine) {
    return ValueOf(engine, GlobalUpgrade::Effect::EarningsFactor);
}

float SystemManager::FruitSpawnRate(Engine& engine) {
    return ValueOf(engine, GlobalUpgrade::Effect::SpawnRate);
}

SimpleSystemProperty SystemManager::GetUpgradeProperty(Engine& engine, const std::string& id,
                                                       LockDetails& lockDetails) {
    return Required(engine)._properties.GetUpgradeProperty(engine, id, lockDetails);
}

SimpleSystemProperty SystemManager::GetUpgradeProperty(Engine& engine, const std::string& id) {
    return Required(engine)._properties.GetUpgradeProperty(engine, id);
}

LockDetails SystemManager::GetLockDetailsForUpgrade(Engine& engine, const std::string& id) {
    return Required(engine)._properties.GetLockDetailsForUpgrade(engine, id);
}

void SystemManager::UpdateProperty(Engine& engine, const ISystemProperty& property) {
    SystemManager& self = Required(engine);
    // A separate copy, so the id check and the event still work on the new record if `property`
    // refers into the list that Install changes. The event comes last, when the record is
    // installed and the spawn rate passed on.
    const SimpleSystemProperty installed(property);
    self._properties.Install(engine, installed);
    if (installed.id == GlobalUpgrades::With(GlobalUpgrade::Effect::SpawnRate).id) {
        self.PushSpawnRate(installed.value);
    }
    PropertyUpgraded(engine).Raise(installed);
}

Event<const ISystemProperty&>& SystemManager::PropertyUpgraded(Engine& engine) {
    return State(engine).propertyUpgraded;
}

void SystemManager::OnFrame() {
    const float dt = GetEngine().GetTime().DeltaTime();
    SystemState& state = State(GetEngine());
    // Boosts are counted down before the time scale is set, so one that runs out in this frame no
    // longer doubles the speed. An active flag with no time left is cleared here too.
    if (state.speedOfferActive) {
        state.speedTimeLeft = std::max(0.0f, state.speedTimeLeft - dt);
        if (state.speedTimeLeft <= 0.0f) {
            state.speedOfferActive = false;
        }
    }
    if (state.earningOfferActive) {
        state.earningTimeLeft = std::max(0.0f, state.earningTimeLeft - dt);
        if (state.earningTimeLeft <= 0.0f) {
            state.earningOfferActive = false;
        }
    }
    StoreEarningsBoost(GetEngine());
    GetEngine().GetTime().SetTimeScale(CurrentTotalSpeedMultiplexer(GetEngine()));
    // Progress grows by the frame's share of the level's duration: 0.3 s of a 30 s level adds
    // 0.01. The clamp stops it at 1, where it waits for CompleteLevel.
    SetLevelProgress(
        GetEngine(),
        std::clamp(LevelProgress(GetEngine()) + dt / CurrentLevelTime(GetEngine()), 0.0f, 1.0f));
}

std::int32_t SystemManager::CompletedLevel(Engine& engine) {
    return PrefManager::GetIntIn(engine, COMPLETED_LEVEL_KEY, 0, 0, PrefKeys::MAX_COMPLETED_LEVEL);
}

void SystemManager::SetCompletedLevel(Engine& engine, std::int32_t value) {
    if (CompletedLevel(engine) >= value) {
        return;
    }
    PrefManager::SetInt(engine, COMPLETED_LEVEL_KEY, value);
    LevelCompleted(engine).Raise(value);
}

float SystemManager::LevelProgress(Engine& engine) {
    return PrefManager::GetFloatIn(engine, LEVEL_PROGRESS_KEY, 0.0f, 0.0f, 1.0f);
}

void SystemManager::SetLevelProgress(Engine& engine, float value) {
    PrefManager::SetFloat(engine, LEVEL_PROGRESS_KEY, value);
}

float SystemManager::CurrentLevelTime(Engine& engine) {
    const std::int32_t completed = CompletedLevel(engine);
    // Until the first level has made progress, its duration is written afresh, replacing whatever
    // the save holds.
    if (completed == 0 && LevelProgress(engine) <= 0.0f) {
        PrefManager::SetFloat(engine, CURRENT_LEVEL_TIME_KEY, FIRST_LEVEL_TIME);
    }
    // A lost or damaged duration would make the progress step infinite, NaN or frozen; the
    // level's own duration is the sound stand-in (the middle of the drawn ones past level 19, so
    // every frame reads the same).
    const float duration = completed == 0   ? FIRST_LEVEL_TIME
                           : completed < 20 ? GetTimeForLevel(engine, completed)
                                            : 530.0f;
    if (!PrefManager::HasKey(engine, CURRENT_LEVEL_TIME_KEY)) {
        PrefManager::SetFloat(engine, CURRENT_LEVEL_TIME_KEY, duration);
        return duration;
    }
    // The infinite bounds leave the judging to the check below. NaN fails both comparisons there
    // and so also ends in the fallback.
    const float stored = PrefManager::GetFloatIn(engine, CURRENT_LEVEL_TIME_KEY, duration,
                                                 -std::numeric_limits<float>::infinity(),
                                                 std::numeric_limits<float>::infinity());
    if (stored >= PrefKeys::MIN_LEVEL_TIME && stored <= PrefKeys::MAX_LEVEL_TIME) {
        return stored;
    }
    PrefManager::WarnOnce(
        engine, CURRENT_LEVEL_TIME_KEY,
        "= " + FormatFloat(stored) + " is outside " + FormatFloat(PrefKeys::MIN_LEVEL_TIME) + ".." +
            FormatFloat(PrefKeys::MAX_LEVEL_TIME) + "; using " + FormatFloat(duration));
    return duration;
}

void SystemManager::SetCurrentLevelTime(Engine& engine, float value) {
    PrefManager::SetFloat(engine, CURRENT_LEVEL_TIME_KEY, value);
}

bool SystemManager::CurrentLevelCompleted(Engine& engine) {
    return LevelProgress(engine) >= 1.0f;
}

// Does nothing until the progress is full, so a second call right after the first has no effect.
// At the highest level the count stays and no event is raised, yet the progress restarts and the
// duration is set again.
void SystemManager::CompleteLevel(Engine& engine) {
    if (LevelProgress(engine) < 1.0f) {
        return;
    }
    // Reset first, so handlers of LevelCompleted, raised by the next call, run after the progress
    // has gone back to 0. The new duration is stored only after they have run.
    SetLevelProgress(engine, 0.0f);
    SetCompletedLevel(engine, std::min(CompletedLevel(engine) + 1, PrefKeys::MAX_COMPLETED_LEVEL));
    SetCurrentLevelTime(engine, GetTimeForLevel(engine, CompletedLevel(engine)));
}

// Piecewise in the number of completed levels: 2 gives 60 s, 3 gives 120, 7 gives 280, 8 gives
// 320, 14 gives 440, 15 gives 460 and 19 gives 500. From 20 on each call draws a new random
// duration, so the result must be stored to stay the same for a level. Level 0 gives 0;
// CurrentLevelTime uses FIRST_LEVEL_TIME there instead.
float SystemManager::GetTimeForLevel(Engine& engine, std::int32_t level) {
    if (level <= 2) {
        return 30.0f * static_cast<float>(level);
    }
    if (level <= 7) {
        return 40.0f * static_cast<float>(level);
    }
    if (level <= 14) {
        return 320.0f + 20.0f * static_cast<float>(level - 8);
    }
    if (level <= 19) {
        return 460.0f + (10.0f * static_cast<float>(level) - 150.0f);
    }
    return engine.GetRandom().Range(510.0f, 550.0f);
}

Event<std::int32_t>& SystemManager::LevelCompleted(Engine& engine) {
    return State(engine).levelCompleted;
}

bool SystemManager::SpeedMultiplexerOfferActive(Engine& engine) {
    return State(engine).speedOfferActive;
}
void SystemManager::SetSpeedMultiplexerOfferActive(Engine& engine, bool active) {
    State(engine).speedOfferActive = active;
}
float SystemManager::TimeLeftToSpeedMultiplexerEnd(Engine& engine) {
    return State(engine).speedTimeLeft;
}
void SystemManager::SetTimeLeftToSpeedMultiplexerEnd(Engine& engine, float seconds) {
    State(engine).speedTimeLeft = seconds;
}
bool SystemManager::EarningMultiplexerOfferActive(Engine& engine) {
    return State(engine).earningOfferActive;
}
void SystemManager::SetEarningMultiplexerOfferActive(Engine& engine, bool active) {
    State(engine).earningOfferActive = active;
}
float SystemManager::TimeLeftToEarningMultiplexerEnd(Engine& engine) {
    return State(engine).earningTimeLeft;
}
void SystemManager::SetTimeLeftToEarningMultiplexerEnd(Engine& engine, float seconds) {
    State(engine).earningTimeLeft = seconds;
}

// Starting again while the boost runs resets the time rather than adding to it: with 15 s left it
// goes back to 40, not 55.
void SystemManager::ActivateSpeedMultiplexer(Engine& engine) {
    State(engine).speedOfferActive = true;
    State(engine).speedTimeLeft = SPEED_MULTIPLEXER_OFFER_TIME;
}

void SystemManager::ActivateEarningsMultiplexer(Engine& engine) {
    State(engine).earningOfferActive = true;
    State(engine).earningTimeLeft = EARNINGS_MULTIPLEXER_OFFER_TIME;
    // Paid for with a video: kept at once, not only from the next frame on.
    StoreEarningsBoost(engine);
}

float SystemManager::CurrentTotalSpeedMultiplexer(Engine& engine) {
    return SpeedMultiplexer(engine) * (State(engine).speedOfferActive ? 2.0f : 1.0f);
}

float SystemManager::CurrentTotalEarningsMultiplexer(Engine& engine) {
    return EarningsMultiplexer(engine) * (State(engine).earningOfferActive ? 2.0f : 1.0f);
}

std::int32_t SystemManager::GetRewardForLevel(Engine& engine, std::int32_t /*level*/) {
    // Paid by how many levels were completed before, whichever level is shown. Worked out wide:
    // the curve keeps rising past what 32 bits hold.
    const std::int64_t l = CompletedLevel(engine);
    // The reward jumps where the formula changes: 4 completed levels give 2500 and 5 give 3500, 7
    // give 5500 and 8 give 14500, 11 give 23500 and 12 give 42500, 14 give 52500 and 15 give
    // 79500.
    if (l <= 4) {
        return SaturatingMoney::Clamp(500 * l + 500);
    }
    if (l <= 7) {
        return SaturatingMoney::Clamp(1000 * l - 1500);
    }
    if (l <= 11) {
        return SaturatingMoney::Clamp(3000 * l - 9500);
    }
    if (l <= 14) {
        return SaturatingMoney::Clamp(5000 * (l - 4) + 2500);
    }
    return SaturatingMoney::Clamp(7000 * (l - 4) + 2500);
}

// Uses the same bands as GetRewardForLevel. Up to 7 completed levels it gives six times as much (4
// give 15000 against 2500); above that the factor is smaller (8 give 47000 against 14500).
std::int32_t SystemManager::GetRewardAmount(Engine& engine) {
    const std::int64_t l = CompletedLevel(engine);
    if (l <= 4) {
        return SaturatingMoney::Clamp(3000 * l + 3000);
    }
    if (l <= 7) {
        return SaturatingMoney::Clamp(6000 * l - 9000);
    }
    if (l <= 11) {
        return SaturatingMoney::Clamp(8000 * l - 17000);
    }
    if (l <= 14) {
        return SaturatingMoney::Clamp(10000 * (l - 4) + 15000);
    }
    return SaturatingMoney::Clamp(12000 * (l - 4) + 15000);
}

std::int32_t SystemManager::GetRewardTimeInterval(Engine& engine) {
    return CompletedLevel(engine) == 0 ? 70 : 40;
}

// The result grows with the time up to 1800 s. With no level completed the base is 1 * 800 + 500 =
// 1300: 300 s gives v = 3.75, rounded to 4, so 400; 1800 s or more gives v = 13, so 1300. Zero or
// negative seconds give v = 1, so the least is 100.
std::int32_t SystemManager::GetOfflineRewards(Engine& engine, float seconds) {
    engine.GetLog().Info("Seconds = " + FormatFloat(seconds));
    // std::clamp would pass NaN through, and converting NaN to an integer is undefined, so it
    // counts as no time at all.
    if (std::isnan(seconds)) {
        seconds = 0.0f;
    }
    const float levels = static_cast<float>(CompletedLevel(engine)) + 1.0f;
    // The cap takes effect from 24 completed levels on, where 25^1.5 * 800 + 500 = 100500; it
    // limits the final result to 100000.
    const float base = std::clamp(std::pow(levels, 1.5f) * 800.0f + 500.0f, 0.0f, 100000.0f);
    const float v = seconds < 600.0f ? Lerp(1.0f, base / 200.0f, seconds / 600.0f)
                                     : Lerp(base / 200.0f, base / 100.0f,
                                            std::clamp(seconds / 1800.0f, 0.0f, 1.0f));
    return 100 * static_cast<std::int32_t>(RoundHalfEven(v));
}

}  // namespace slicefall
