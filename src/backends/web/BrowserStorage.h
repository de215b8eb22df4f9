#pragma once

#include <optional>
#include <stdexcept>
#include <string>

namespace slicefall {

// Where the browser keeps the save's text between visits. Every call is synchronous: a write
// that returns is the page's to keep.
class BrowserStorage {
  public:
    // The storage refused (private mode, blocked site data, full).
    struct Blocked : std::runtime_error {
        using std::runtime_error::runtime_error;
    };

    virtual ~BrowserStorage() = default;

    // The save's text, or nothing on a first visit. Throws Blocked.
    virtual std::optional<std::string> Read() = 0;
    // Replaces the save's text. Throws Blocked.
    virtual void Write(const std::string& text) = 0;
    // Keeps a text that could not be read beside the save, for a person to look at.
    virtual void KeepAside(const std::string& text) = 0;
};

}  // namespace slicefall
