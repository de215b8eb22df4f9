#pragma once

#include <string>

#include "backends/web/BrowserStorage.h"

namespace slicefall {

// The page's local storage: one item holds the whole save, so a frame's writes land together.
class LocalStorage : public BrowserStorage {
  public:
    static constexpr const char* SAVE_ITEM = "slicefall.save";
    static constexpr const char* DAMAGED_ITEM = "slicefall.save.damaged";

    std::optional<std::string> Read() override;
    void Write(const std::string& text) override;
    void KeepAside(const std::string& text) override;
};

}  // namespace slicefall
