#pragma once

#include <algorithm>
#include <cstdint>
#include <string>
#include <string_view>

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
    // Int, default 0: the coins waiting in the cutter to be collected, 0 .. 2^31-1. A prefix,
    // not a suffix, so it never reads like the properties key above.
    static std::string CutterBalance(std::int32_t index) {
        return "CutterBalance_" + std::to_string(index);
    }
};

// What the game can use of each stored value is checked where it is read (PrefManager's
// Get*In): a value outside its range gives the nearest usable one however wide it is kept, one
// that is no number of the kind gives the default; either is logged once with the key, and the
// stored value is kept until play writes a new one. Bools read true exactly when the stored int is
// 1, so any value is usable; the JSON records read as level 0 when they cannot be read, and a
// record's index and value are held to the ranges below.
namespace PrefKeys {
// 0 .. 2^31-1; a negative amount reads 0.
inline constexpr PrefKey MONEY{"Money", PrefKey::Kind::Int, "1000"};
// 0 .. MAX_COMPLETED_LEVEL, so the next level is still an int (the rewards saturate).
inline constexpr PrefKey COMPLETED_LEVEL{"CompletedLevel", PrefKey::Kind::Int, "0"};
inline constexpr std::int32_t MAX_COMPLETED_LEVEL = 2'147'483'646;
// 0 .. 1; NaN reads 0.
inline constexpr PrefKey LEVEL_PROGRESS{"LevelProgress", PrefKey::Kind::Float, "0"};
// 30 is stored on first use while no level is completed. MIN_LEVEL_TIME .. MAX_LEVEL_TIME
// seconds, the durations levels have; outside or NaN reads as the duration of the level by its
// count (530 past level 19).
inline constexpr PrefKey CURRENT_LEVEL_TIME{"CurrentLevelTime", PrefKey::Kind::Float, "0"};
inline constexpr float MIN_LEVEL_TIME = 30.0f;
inline constexpr float MAX_LEVEL_TIME = 550.0f;
// Absent until the first upgrade: the initial records are used. Each record's index is held to
// 0 .. MAX_PROPERTY_INDEX and its value to what its table spans from level 0 to level 99.
inline constexpr PrefKey SYSTEM_PROPERTIES{"SystemProperties", PrefKey::Kind::String, ""};
inline constexpr std::int32_t MAX_PROPERTY_INDEX = 100'000;
// 1 .. the number of cutters in the scene.
inline constexpr PrefKey ACTIVE_CUTTER_COUNT{"ActiveCutterCount", PrefKey::Kind::Int, "1"};
// Written only by a start, as false: one that is no whole number reads false.
inline constexpr PrefKey FIRST_TIME{"FirstTime", PrefKey::Kind::Bool, "true"};
// Absent: the current local time in ticks. 0 .. MAX_TICKS (years 1 to 9999); outside, or not a
// decimal number, reads as now: no time away.
inline constexpr PrefKey LAST_PLAYED_TIME{"LastPlayedTime", PrefKey::Kind::Long, ""};
inline constexpr std::int64_t MAX_TICKS = 3'155'378'975'999'999'999;
inline constexpr PrefKey HAS_BASIC_TUTORIAL_COMPLETED{"HasBasicTutorialCompleted",
                                                      PrefKey::Kind::Bool, "false"};
inline constexpr PrefKey HAS_COLLECT_BUTTON_TUTORIAL_COMPLETED{"HasCollectButtonTutorialCompleted",
                                                               PrefKey::Kind::Bool, "false"};
// Whether the key exists at all tells whether the player has answered.
inline constexpr PrefKey CONSENT_ACTIVE{"ConsentActive", PrefKey::Kind::Bool, "false"};
inline constexpr PrefKey BEST_SCORE{"BEST_SCORE", PrefKey::Kind::Int, "0"};
inline constexpr PrefKey TOTAL_GAME_COUNT{"TOTAL_GAME_COUNT", PrefKey::Kind::Int, "0"};
// Seconds of game time the video's 2x earnings still run; 0 when none runs. 0 .. 120; NaN
// reads 0.
inline constexpr PrefKey EARNINGS_BOOST_TIME_LEFT{"EarningsBoostTimeLeft", PrefKey::Kind::Float,
                                                  "0"};
// The offline reward offered at the last start and not claimed yet, in coins before a video
// triples it; absent or 0: none. Kept until the claim, so a game that ends first offers it
// again at the next start. 0 .. 2^31-1.
inline constexpr PrefKey OFFERED_OFFLINE_REWARD{"OfferedOfflineReward", PrefKey::Kind::Int, "0"};
// The settings panel's switches, true for on. Dotted names, unlike every key of the game's
// progress, so no key of the game can ever be one of them; not in ALL, which lists progress.
inline constexpr PrefKey SOUND_ON{"Settings.SoundOn", PrefKey::Kind::Bool, "1"};
inline constexpr PrefKey MUSIC_ON{"Settings.MusicOn", PrefKey::Kind::Bool, "1"};
// 30 frames a second in place of 60; absent reads off.
inline constexpr PrefKey BATTERY_SAVER{"Settings.BatterySaver", PrefKey::Kind::Bool, "0"};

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
                                  EARNINGS_BOOST_TIME_LEFT,
                                  OFFERED_OFFLINE_REWARD};

// Whether the game uses key: one of ALL, a setting, or a cutter's record or balance. The browser
// takes any other key out of its save at the start rather than write it again with every frame,
// so a new key goes into ALL or here.
inline bool IsGameKey(std::string_view key) {
    const auto digits = [](std::string_view text) {
        return !text.empty() &&
               std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
    };
    constexpr std::string_view kProperties = "_Properties";
    constexpr std::string_view kBalance = "CutterBalance_";
    if (key.size() > kProperties.size() && key.ends_with(kProperties)) {
        return digits(key.substr(0, key.size() - kProperties.size()));
    }
    if (key.starts_with(kBalance)) {
        return digits(key.substr(kBalance.size()));
    }
    return key == SOUND_ON.name || key == MUSIC_ON.name ||
           std::any_of(std::begin(ALL), std::end(ALL),
                       [key](const PrefKey& known) { return key == known.name; });
}
}  // namespace PrefKeys

}  // namespace slicefall
