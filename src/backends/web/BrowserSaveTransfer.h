#pragma once

#include <functional>
#include <string>
#include <string_view>

#include "engine/store/SaveTransfer.h"

namespace slicefall {

class BrowserPrefStore;

// The page's save dialog (web/save-transfer.js): the save as it stands, to download or copy, and
// a save brought in from a file or pasted text. The page asks the game about every text; one that
// the store takes replaces the game, and the page starts again on it.
class BrowserSaveTransfer : public SaveTransfer {
  public:
    using KnownKey = std::function<bool(std::string_view key)>;

    // The one the page's calls reach, until it goes. A text must hold a key known tells is the
    // game's (any key, when known is empty): another game's save in the same shape is no save.
    BrowserSaveTransfer(BrowserPrefStore& store, KnownKey known);
    ~BrowserSaveTransfer() override;
    BrowserSaveTransfer(const BrowserSaveTransfer&) = delete;
    BrowserSaveTransfer& operator=(const BrowserSaveTransfer&) = delete;

    void Open() override;

    // What is wrong with `text` as a save, for the player; empty when it would be taken.
    std::string Check(std::string_view text) const;
    // Replaces the stored save with `text` and stops this game writing over it; what went
    // wrong, or empty. On any problem the game and its save stay as they were.
    std::string Import(std::string_view text);

  private:
    BrowserPrefStore& _store;
    KnownKey _known;
};

}  // namespace slicefall
