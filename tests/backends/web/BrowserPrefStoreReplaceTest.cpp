/*
 * Exercises swapping a whole save under a live store. A successful replace puts the new text in
 * storage and silences the running store; a damaged text or a refused write leaves the old save in
 * place and the store still saving. The tests share a fixture that starts with Money at 700 and
 * inspect the stored string directly, so they see what reached storage as well as what the store
 * reports.
 */
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>

#include "backends/web/BrowserPrefStore.h"
#include "backends/web/BrowserSaveText.h"
#include "engine/core/Log.h"

namespace slicefall {
namespace {

// The page's storage, which can refuse writes.
struct Page {
    std::optional<std::string> save;
    bool refuse = false;
};

class PageStorage : public BrowserStorage {
  public:
    explicit PageStorage(Page& page) : _page(page) {}
    std::optional<std::string> Read(Item item) override {
        return item == Item::Save ? _page.save : std::nullopt;
    }
    void Write(Item item, const std::string& text) override {
        // Checked before the item, so while refusing, a write of any item throws and the old save
        // stays.
        if (_page.refuse) {
            throw Blocked("refused");
        }
        if (item == Item::Save) {
            _page.save = text;
        }
    }

  private:
    // A reference, so the test can inspect and alter the page after the store takes ownership of
    // this object, and a second storage can open the same page.
    Page& _page;
};

class BrowserPrefStoreReplaceTest : public ::testing::Test {
  protected:
    BrowserPrefStoreReplaceTest() {
        log.SetEcho(Log::Echo::None);
        page.save = BrowserSaveText::Encode({{"Money", 700}});
        store = std::make_unique<BrowserPrefStore>(std::make_unique<PageStorage>(page), log,
                                                   [this] { return now; });
    }
    // Seconds; each test moves it past the store's write pacing where it needs a write.
    double now = 0;
    Log log;
    Page page;
    // Declared last and so destroyed first, while the page and clock value it reaches through
    // references still exist.
    std::unique_ptr<BrowserPrefStore> store;
};

TEST_F(BrowserPrefStoreReplaceTest, TheNewSaveIsWrittenAndTheRunningGameWritesNoMore) {
    store->SetInt("Money", 800);
    store->EndFrame();
    EXPECT_EQ(page.save, store->Text());
    // Spaced and ordered as a person might leave it: stored as the store writes it.
    store->Replace(R"( { "prefs": { "Money": [0, 5], "Level": [1, 0.5] }, "format": 1 } )");
    const std::string imported = BrowserSaveText::Encode({{"Money", 5}, {"Level", 0.5f}});
    EXPECT_EQ(page.save, imported);
    EXPECT_TRUE(store->Replaced());
    // The old game's last frames, and its write as the page goes, must not undo the import.
    store->SetInt("Money", 900);
    // Gets past the write pacing, so an unchanged save is due to the replace and not to a write
    // that was merely held back.
    now += 10;
    store->EndFrame();
    store->Flush();
    EXPECT_EQ(page.save, imported);
    BrowserPrefStore reopened(std::make_unique<PageStorage>(page), log, [] { return 0.0; });
    EXPECT_EQ(reopened.GetInt("Money", 0), 5);
}

TEST_F(BrowserPrefStoreReplaceTest, ATextTheStoreWouldNotReadChangesNothing) {
    const std::string before = *page.save;
    // In order: empty, not JSON, cut short, another format number, no format at all, and prefs as
    // an array instead of an object.
    for (const char* text : {"", "my save", R"({"format":1,"prefs":{"Money":[0,)",
                             R"({"format":2,"prefs":{}})", R"({"name":"other","score":3})",
                             R"({"format":1,"prefs":[]})"}) {
        EXPECT_THROW(store->Replace(text), BrowserSaveText::Damaged) << text;
        EXPECT_EQ(page.save, before) << text;
        EXPECT_FALSE(store->Replaced());
    }
    store->SetInt("Money", 800);
    store->EndFrame();
    EXPECT_EQ(page.save, BrowserSaveText::Encode({{"Money", 800}})) << "the game still saves";
}

TEST_F(BrowserPrefStoreReplaceTest, ARefusedWriteLeavesTheGameSaving) {
    page.refuse = true;
    EXPECT_THROW(store->Replace(R"({"format":1,"prefs":{"Money":[0,5]}})"),
                 BrowserStorage::Blocked);
    EXPECT_FALSE(store->Replaced());
    // Still the fixture's 700, not the 5 from the refused text: the values in memory must survive
    // too.
    EXPECT_EQ(store->GetInt("Money", 0), 700);
    page.refuse = false;
    store->SetInt("Money", 800);
    store->EndFrame();
    EXPECT_EQ(page.save, BrowserSaveText::Encode({{"Money", 800}}));
}

}  // namespace
}  // namespace slicefall
