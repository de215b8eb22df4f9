#pragma once

#include <optional>
#include <stdexcept>
#include <string>

namespace slicefall {

// Where the browser keeps the save's text between visits, with what was set aside from it.
// Every call is synchronous: a write that returns is the page's to keep.
class BrowserStorage {
  public:
    enum class Item {
        Save,
        // A save that could not be read, for a person to look at.
        Damaged,
        // Entries under keys this game does not use, taken out of the save.
        Unused,
    };

    // The storage refused (private mode, blocked site data, full).
    struct Blocked : std::runtime_error {
        using std::runtime_error::runtime_error;
    };

    virtual ~BrowserStorage() = default;

    // The item's text, or nothing when there is none (a first visit). Throws Blocked.
    virtual std::optional<std::string> Read(Item item) = 0;
    // Replaces the item's text. Throws Blocked.
    virtual void Write(Item item, const std::string& text) = 0;
};

}  // namespace slicefall
