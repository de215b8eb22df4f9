#pragma once

#include <string>

#include "backends/web/BrowserStorage.h"

namespace slicefall {

// The page's local storage: one item holds the whole save, so a frame's writes land together.
class LocalStorage : public BrowserStorage {
  public:
    static constexpr const char* SAVE_ITEM = "slicefall.save";
    static constexpr const char* DAMAGED_ITEM = "slicefall.save.damaged";
    static constexpr const char* UNUSED_ITEM = "slicefall.save.unused";

    std::optional<std::string> Read(Item item) override;
    void Write(Item item, const std::string& text) override;
};

}  // namespace slicefall
