#pragma once

#include <optional>
#include <string>

#include "backends/web/BrowserStorage.h"

namespace slicefall::testing {

// A browser page's storage as the browser store sees it, kept by the test so a second store can
// reopen it, and told to refuse as a full or blocked storage does.
struct PageStorage {
    std::optional<std::string> save;
    std::optional<std::string> damaged;
    std::optional<std::string> unused;
    int writes = 0;
    bool refuseReads = false;
    bool refuseWrites = false;

    std::optional<std::string>& Of(BrowserStorage::Item item) {
        return item == BrowserStorage::Item::Save      ? save
               : item == BrowserStorage::Item::Damaged ? damaged
                                                       : unused;
    }
};

class FakeBrowserStorage : public BrowserStorage {
  public:
    explicit FakeBrowserStorage(PageStorage& page) : _page(page) {}
    std::optional<std::string> Read(Item item) override {
        if (_page.refuseReads) {
            throw Blocked("refused");
        }
        return _page.Of(item);
    }
    void Write(Item item, const std::string& text) override {
        if (_page.refuseWrites) {
            throw Blocked("refused");
        }
        _page.Of(item) = text;
        _page.writes += item == Item::Save;
    }

  private:
    PageStorage& _page;
};

}  // namespace slicefall::testing
