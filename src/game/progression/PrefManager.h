#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace slicefall {

class Engine;

// The game's typed view of an engine's preference store. Adds the two kinds the
// store lacks: 64-bit integers (kept as decimal text) and booleans (kept as the ints 1 and 0).
class PrefManager {
  public:
    static void SetInt(Engine& engine, std::string_view key, std::int32_t val);
    static std::int32_t GetInt(Engine& engine, std::string_view key, std::int32_t defVal = 0);
    static void SetFloat(Engine& engine, std::string_view key, float val);
    static float GetFloat(Engine& engine, std::string_view key, float defVal = 0.0f);
    static void SetString(Engine& engine, std::string_view key, std::string_view val);
    static std::string GetString(Engine& engine, std::string_view key, std::string_view def = "");

    static void SetLong(Engine& engine, std::string_view key, std::int64_t val);
    // An absent key gives val; text that is not a decimal 64-bit integer gives 0.
    static std::int64_t GetLong(Engine& engine, std::string_view key, std::int64_t val);
    static void SetBool(Engine& engine, std::string_view key, bool val);
    // True exactly when the stored int is 1.
    static bool GetBool(Engine& engine, std::string_view key, bool def);

    // Checked reads for values the game computes with. An absent key gives def. A stored value
    // outside [min, max] gives the nearest end, however wide it is kept (a whole number past 32
    // bits, a float past a float's range); one that cannot be read as a number (or a NaN), or a
    // fraction for an int, gives def. Either case is logged once per key and run, and the stored
    // value stays as it is: only a write in play replaces it.
    static std::int32_t GetIntIn(Engine& engine, std::string_view key, std::int32_t def,
                                 std::int32_t min, std::int32_t max);
    static float GetFloatIn(Engine& engine, std::string_view key, float def, float min, float max);
    // A bool: an absent key gives def, and a stored value that is no whole number gives
    // unreadable, logged as above.
    static bool GetBoolIn(Engine& engine, std::string_view key, bool def, bool unreadable);
    // The same for a long, except that a value outside [min, max] gives def too.
    static std::int64_t GetLongIn(Engine& engine, std::string_view key, std::int64_t def,
                                  std::int64_t min, std::int64_t max);
    // A warning about a stored key, given once per key and run.
    static void WarnOnce(Engine& engine, std::string_view key, const std::string& problem);

    static bool HasKey(Engine& engine, std::string_view key);
    static void Clear(Engine& engine);

    // The decimal parse GetLong uses: surrounding white space and a leading sign are accepted.
    static bool TryParseLong(std::string_view text, std::int64_t& result);
};

}  // namespace slicefall
