#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

namespace slicefall {

// The persistent key-value store behind the game's preferences. Each key holds one value of one
// kind (32-bit int, 32-bit float or string); writing a key with another kind replaces the old
// value and its kind. Reading a key as another kind gives the number it holds when it holds one
// cleanly: GetInt reads a whole float within 32 bits or a text that is exactly such a number
// ("5000", "5000.0"), GetFloat reads an int or a text that is exactly a number, GetString reads
// an int as its decimal text. Anything else (a fraction for GetInt, "5000 coins", a float for
// GetString) gives the caller's default, exactly as if it were absent, while HasKey still
// reports it. Reading never changes what is stored. A value reads back the moment it is set; a
// store on disk keeps the writes of each frame together, on disk all or none.
class PrefStore {
  public:
    virtual ~PrefStore() = default;

    virtual std::int32_t GetInt(std::string_view key, std::int32_t defaultValue) const = 0;
    virtual float GetFloat(std::string_view key, float defaultValue) const = 0;
    virtual std::string GetString(std::string_view key, std::string_view defaultValue) const = 0;

    virtual void SetInt(std::string_view key, std::int32_t value) = 0;
    virtual void SetFloat(std::string_view key, float value) = 0;
    virtual void SetString(std::string_view key, std::string_view value) = 0;

    virtual bool HasKey(std::string_view key) const = 0;
    virtual void DeleteKey(std::string_view key) = 0;
    virtual void DeleteAll() = 0;

    // The writes since the last call make one frame. The engine calls it at each frame's end.
    virtual void EndFrame() {}
    // Returns once every write so far is on disk or has failed to get there: for a quit or a
    // scene change, not for every frame.
    virtual void Flush() {}
};

}  // namespace slicefall
