#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <variant>

#include "engine/store/PrefStore.h"

namespace slicefall {

// A store that lives only as long as the object: for tests and for runs without a save. It is
// also the read cache of SqlitePrefStore, so both stores share one set of kind rules.
class MemoryPrefStore : public PrefStore {
  public:
    using Value = std::variant<std::int32_t, float, std::string>;

    std::int32_t GetInt(std::string_view key, std::int32_t defaultValue) const override;
    float GetFloat(std::string_view key, float defaultValue) const override;
    std::string GetString(std::string_view key, std::string_view defaultValue) const override;

    void SetInt(std::string_view key, std::int32_t value) override;
    void SetFloat(std::string_view key, float value) override;
    void SetString(std::string_view key, std::string_view value) override;

    bool HasKey(std::string_view key) const override;
    void DeleteKey(std::string_view key) override;
    void DeleteAll() override { _values.clear(); }

    // The value under key, or null. Stays valid until the key is next written or deleted.
    const Value* Find(std::string_view key) const;
    // Whether key already holds exactly this value and kind (floats compared bit for bit, so
    // NaN and -0 count as themselves), which lets a disk-backed owner skip a useless write.
    bool Holds(std::string_view key, const Value& value) const;
    // Stores value under key with its kind, replacing what was there.
    void Set(std::string_view key, Value value);

    // How a number read from outside (a file's row, a browser's text) is kept: as the int or
    // float it is when it is exactly one, else as its decimal text, so nothing reads it through
    // a narrower kind. The game's checked reads take such a text at full width and use the
    // nearest end of their range for one too wide for it.
    static Value FromWideInt(std::int64_t value);
    static Value FromWideReal(double value);
    std::size_t Size() const { return _values.size(); }
    // Every key with its value, in no particular order.
    template <class Visit>
    void ForEach(Visit&& visit) const {
        for (const auto& [key, value] : _values) {
            visit(key, value);
        }
    }

  private:
    // Lookups by string_view without building a std::string.
    struct KeyHash {
        using is_transparent = void;
        std::size_t operator()(std::string_view key) const {
            return std::hash<std::string_view>{}(key);
        }
    };

    std::unordered_map<std::string, Value, KeyHash, std::equal_to<>> _values;
};

}  // namespace slicefall
