#pragma once

#include <cstdint>
#include <string>

namespace slicefall {

// Every preference-store key the game uses, with its kind and its value when absent. The
// owners read and write through these names; the save format depends on them staying put.
struct PrefKey {
    enum class Kind { Int, Float, String, Long, Bool };

    const char* name;
    Kind kind;
    // Absent-key default as the owner reads it; empty where the owner computes it.
    const char* defaultValue;

    static std::string CutterProperties(std::int32_t index) {
        return std::to_string(index) + "_Properties";
    }
    // Int, default 0: the coins waiting in the cutter to be collected. A prefix, not a suffix,
    // so it never reads like the properties key above.
    static std::string CutterBalance(std::int32_t index) {
        return "CutterBalance_" + std::to_string(index);
    }
};

namespace PrefKeys {
inline constexpr PrefKey MONEY{"Money", PrefKey::Kind::Int, "1000"};
inline constexpr PrefKey COMPLETED_LEVEL{"CompletedLevel", PrefKey::Kind::Int, "0"};
inline constexpr PrefKey LEVEL_PROGRESS{"LevelProgress", PrefKey::Kind::Float, "0"};
// 30 is stored on first use while no level is completed.
inline constexpr PrefKey CURRENT_LEVEL_TIME{"CurrentLevelTime", PrefKey::Kind::Float, "0"};
// Absent until the first upgrade: the initial records are used.
inline constexpr PrefKey SYSTEM_PROPERTIES{"SystemProperties", PrefKey::Kind::String, ""};
inline constexpr PrefKey ACTIVE_CUTTER_COUNT{"ActiveCutterCount", PrefKey::Kind::Int, "1"};
inline constexpr PrefKey FIRST_TIME{"FirstTime", PrefKey::Kind::Bool, "true"};
// Absent: the current local time in ticks.
inline constexpr PrefKey LAST_PLAYED_TIME{"LastPlayedTime", PrefKey::Kind::Long, ""};
inline constexpr PrefKey HAS_BASIC_TUTORIAL_COMPLETED{"HasBasicTutorialCompleted",
                                                      PrefKey::Kind::Bool, "false"};
inline constexpr PrefKey HAS_COLLECT_BUTTON_TUTORIAL_COMPLETED{"HasCollectButtonTutorialCompleted",
                                                               PrefKey::Kind::Bool, "false"};
// Whether the key exists at all tells whether the player has answered.
inline constexpr PrefKey CONSENT_ACTIVE{"ConsentActive", PrefKey::Kind::Bool, "false"};
inline constexpr PrefKey BEST_SCORE{"BEST_SCORE", PrefKey::Kind::Int, "0"};
inline constexpr PrefKey TOTAL_GAME_COUNT{"TOTAL_GAME_COUNT", PrefKey::Kind::Int, "0"};
// Seconds of game time the video's 2x earnings still run; 0 when none runs.
inline constexpr PrefKey EARNINGS_BOOST_TIME_LEFT{"EarningsBoostTimeLeft", PrefKey::Kind::Float,
                                                  "0"};

inline constexpr PrefKey ALL[] = {MONEY,
                                  COMPLETED_LEVEL,
                                  LEVEL_PROGRESS,
                                  CURRENT_LEVEL_TIME,
                                  SYSTEM_PROPERTIES,
                                  ACTIVE_CUTTER_COUNT,
                                  FIRST_TIME,
                                  LAST_PLAYED_TIME,
                                  HAS_BASIC_TUTORIAL_COMPLETED,
                                  HAS_COLLECT_BUTTON_TUTORIAL_COMPLETED,
                                  CONSENT_ACTIVE,
                                  BEST_SCORE,
                                  TOTAL_GAME_COUNT,
                                  EARNINGS_BOOST_TIME_LEFT};
}  // namespace PrefKeys

}  // namespace slicefall
