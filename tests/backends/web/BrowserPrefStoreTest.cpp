#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <limits>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "backends/web/BrowserPrefStore.h"
#include "backends/web/BrowserSaveText.h"
#include "backends/web/VisibleFrameClock.h"
#include "engine/core/Log.h"

namespace slicefall {
namespace {

// The page's storage as the store sees it, kept in the test so a second store can reopen it.
struct PageStorage {
    std::optional<std::string> save;
    std::vector<std::string> keptAside;
    int writes = 0;
    bool refuseReads = false;
    bool refuseWrites = false;
};

class FakeStorage : public BrowserStorage {
  public:
    explicit FakeStorage(PageStorage& page) : _page(page) {}
    std::optional<std::string> Read() override {
        if (_page.refuseReads) {
            throw Blocked("refused");
        }
        return _page.save;
    }
    void Write(const std::string& text) override {
        if (_page.refuseWrites) {
            throw Blocked("refused");
        }
        _page.save = text;
        ++_page.writes;
    }
    void KeepAside(const std::string& text) override { _page.keptAside.push_back(text); }

  private:
    PageStorage& _page;
};

class BrowserPrefStoreTest : public ::testing::Test {
  protected:
    BrowserPrefStoreTest() { log.SetEcho(Log::Echo::None); }
    std::unique_ptr<BrowserPrefStore> Open() {
        return std::make_unique<BrowserPrefStore>(std::make_unique<FakeStorage>(page), log,
                                                  [this] { return now; });
    }
    // Frames of 1/60 s, each changing Money when asked to.
    void Play(BrowserPrefStore& store, int frames, bool change = true) {
        for (int i = 0; i < frames; ++i) {
            if (change) {
                store.SetInt("Money", store.GetInt("Money", 0) + 1);
            }
            store.EndFrame();
            now += 1.0 / 60.0;
        }
    }
    std::size_t Warnings() const {
        std::size_t count = 0;
        for (const Log::Line& line : log.Lines()) {
            count += line.level == Log::Level::Warning;
        }
        return count;
    }
    Log log;
    PageStorage page;
    double now = 100.0;
};

TEST(BrowserSaveTextTest, EveryKindReadsBackExactly) {
    const float inf = std::numeric_limits<float>::infinity();
    const BrowserSaveText::Values values = {
        {"IntMin", std::numeric_limits<std::int32_t>::min()},
        {"IntMax", std::numeric_limits<std::int32_t>::max()},
        {"Tenth", 0.1f},
        {"NegativeZero", -0.0f},
        {"Tiny", std::numeric_limits<float>::denorm_min()},
        {"Largest", std::numeric_limits<float>::max()},
        {"Inf", inf},
        {"MinusInf", -inf},
        {"Text", std::string("{\"properties\":[]} é \n \\ \"")},
        {"Empty", std::string()},
    };
    const BrowserSaveText::Values back = BrowserSaveText::Decode(BrowserSaveText::Encode(values));
    ASSERT_EQ(back.size(), values.size());
    for (const auto& [key, value] : values) {
        ASSERT_EQ(back.at(key).index(), value.index()) << key;
        if (const float* number = std::get_if<float>(&value)) {
            EXPECT_EQ(std::bit_cast<std::uint32_t>(std::get<float>(back.at(key))),
                      std::bit_cast<std::uint32_t>(*number))
                << key;
        } else {
            EXPECT_EQ(back.at(key), value) << key;
        }
    }
    const auto nan = BrowserSaveText::Decode(
        BrowserSaveText::Encode({{"NaN", std::numeric_limits<float>::quiet_NaN()}}));
    EXPECT_TRUE(std::isnan(std::get<float>(nan.at("NaN"))));
}

TEST(BrowserSaveTextTest, TheDesktopKindNumbersAndKeys) {
    EXPECT_EQ(BrowserSaveText::Encode({{"Money", 1000},
                                       {"LevelProgress", 0.5f},
                                       {"LastPlayedTime", std::string("639338454916270000")}}),
              R"({"format":1,"prefs":{"LastPlayedTime":[2,"639338454916270000"],)"
              R"("LevelProgress":[1,0.5],"Money":[0,1000]}})");
}

TEST(BrowserSaveTextTest, DamagedTextsAreRefusedWhole) {
    const char* damaged[] = {
        "",
        "{\"format\":1,\"prefs\":{\"Money\":[0,",
        "[]",
        "{\"prefs\":{}}",
        "{\"format\":2,\"prefs\":{}}",
        "{\"format\":1}",
        "{\"format\":1,\"prefs\":[]}",
        "{\"format\":1,\"prefs\":{\"Money\":5}}",
        "{\"format\":1,\"prefs\":{\"Money\":[0]}}",
        "{\"format\":1,\"prefs\":{\"Money\":[0,2147483648]}}",
        "{\"format\":1,\"prefs\":{\"Money\":[0,-2147483649]}}",
        "{\"format\":1,\"prefs\":{\"Money\":[0,18446744073709551615]}}",
        "{\"format\":1,\"prefs\":{\"Money\":[0,1.5]}}",
        "{\"format\":1,\"prefs\":{\"Speed\":[1,1e39]}}",
        "{\"format\":1,\"prefs\":{\"Speed\":[1,\"fast\"]}}",
        "{\"format\":1,\"prefs\":{\"Name\":[2,5]}}",
        "{\"format\":1,\"prefs\":{\"Name\":[3,\"x\"]}}",
    };
    for (const char* text : damaged) {
        EXPECT_THROW(BrowserSaveText::Decode(text), BrowserSaveText::Damaged) << text;
    }
}

TEST_F(BrowserPrefStoreTest, AFrameIsWrittenWholeAtItsEndAndReadsBackOnTheNextVisit) {
    auto store = Open();
    EXPECT_TRUE(store->StartProblem().empty());
    store->SetInt("Money", 1500);
    store->SetFloat("LevelProgress", 0.25f);
    store->SetString("0_Properties", "{}");
    EXPECT_EQ(page.writes, 0) << "nothing before the frame ends";
    store->EndFrame();
    EXPECT_EQ(page.writes, 1);
    now += 1.0;
    store->EndFrame();
    store->SetInt("Money", 1500);  // the same value: nothing to write
    store->EndFrame();
    EXPECT_EQ(page.writes, 1);
    store->DeleteKey("LevelProgress");
    store->EndFrame();
    EXPECT_EQ(page.writes, 2);

    auto next = Open();
    EXPECT_EQ(next->GetInt("Money", 0), 1500);
    EXPECT_EQ(next->GetString("Money", ""), "1500") << "the desktop's kind rules";
    EXPECT_FALSE(next->HasKey("LevelProgress"));
    EXPECT_EQ(next->GetString("0_Properties", ""), "{}");
    next->DeleteAll();
    next->EndFrame();
    EXPECT_EQ(Open()->GetInt("Money", 7), 7);
}

TEST_F(BrowserPrefStoreTest, ADamagedSaveIsKeptAsideAndAFreshGameStarts) {
    page.save = "{\"format\":1,\"prefs\":{\"Money\":[0,";
    auto store = Open();
    EXPECT_NE(store->StartProblem().find("could not be read"), std::string::npos);
    EXPECT_TRUE(store->Keeping());
    EXPECT_EQ(page.keptAside, std::vector<std::string>{"{\"format\":1,\"prefs\":{\"Money\":[0,"});
    EXPECT_FALSE(store->HasKey("Money"));
    store->SetInt("Money", 1000);
    store->EndFrame();
    EXPECT_EQ(Open()->GetInt("Money", 0), 1000);
}

TEST_F(BrowserPrefStoreTest, RefusedStorageLeavesTheGameInMemory) {
    page.refuseReads = true;
    auto store = Open();
    EXPECT_NE(store->StartProblem().find("does not let the game keep its save"),
              std::string::npos);
    EXPECT_FALSE(store->Keeping());
    store->SetInt("Money", 42);
    store->EndFrame();
    EXPECT_EQ(store->GetInt("Money", 0), 42);
    EXPECT_EQ(page.writes, 0);

    // A storage that cannot be read is never written either, even once it takes writes: that
    // would replace a save the game never read.
    page.refuseReads = false;
    store->SetInt("Money", 44);
    store->Flush();
    EXPECT_EQ(page.writes, 0);
}

TEST_F(BrowserPrefStoreTest, WritesComeAtMostEveryQuarterSecondAndAtOnceOnFlush) {
    auto store = Open();
    Play(*store, 60);
    // The first changing frame at once, then one every quarter second.
    EXPECT_GE(page.writes, 4);
    EXPECT_LE(page.writes, 5);
    const std::string beforeFlush = *page.save;
    store->SetInt("Money", 7);
    store->Flush();
    EXPECT_NE(*page.save, beforeFlush) << "a hidden page keeps its last frame";
    EXPECT_EQ(Open()->GetInt("Money", 0), 7);
    const int flushed = page.writes;
    store->Flush();
    Play(*store, 120, false);
    EXPECT_EQ(page.writes, flushed) << "nothing changed, nothing written";
}

// The storage refuses (full) for a while: the game plays on, is told, keeps trying at the next
// changing frame and every few seconds when none changes, and once a write goes through the
// message goes and nothing played meanwhile is lost.
TEST_F(BrowserPrefStoreTest, ARefusedWriteIsTriedAgainUntilItGoesThrough) {
    auto store = Open();
    Play(*store, 1);
    ASSERT_EQ(page.writes, 1);
    page.refuseWrites = true;
    Play(*store, 3 * 60);
    EXPECT_TRUE(store->Keeping());
    EXPECT_FALSE(store->WriteProblem().empty());
    EXPECT_NE(store->WriteProblem().find("keeps trying"), std::string::npos);
    EXPECT_GE(store->WritesTried(), 1 + 3 * 4 - 1) << "retried at the changing frames";
    EXPECT_EQ(Warnings(), 1u) << "said once, not at every retry";

    // Nothing changes any more: still tried every RETRY_SECONDS.
    const int tried = store->WritesTried();
    Play(*store, static_cast<int>(3 * BrowserPrefStore::RETRY_SECONDS * 60), false);
    EXPECT_GE(store->WritesTried() - tried, 2);
    EXPECT_LE(store->WritesTried() - tried, 3);

    page.refuseWrites = false;
    Play(*store, static_cast<int>(BrowserPrefStore::RETRY_SECONDS * 60) + 1, false);
    EXPECT_TRUE(store->WriteProblem().empty()) << "the message goes once a write succeeds";
    EXPECT_EQ(Open()->GetInt("Money", 0), 1 + 3 * 60) << "the play after the refusal is kept";
}

TEST_F(BrowserPrefStoreTest, AStoppedStoreWritesNothingMore) {
    auto store = Open();
    store->SetInt("Money", 5);
    store->Flush();
    store->Stop();
    store->SetInt("Money", 6);
    Play(*store, 60);
    store->Flush();
    EXPECT_EQ(Open()->GetInt("Money", 0), 5);
    EXPECT_EQ(store->GetInt("Money", 0), 66) << "the game itself still reads what it wrote";
}

TEST(VisibleFrameClockTest, AHiddenStretchIsNotAFrame) {
    VisibleFrameClock clock;
    EXPECT_DOUBLE_EQ(clock.Next(1000.0), VisibleFrameClock::FIRST_FRAME_SECONDS);
    EXPECT_DOUBLE_EQ(clock.Next(1020.0), 0.02);
    clock.Hide();
    EXPECT_DOUBLE_EQ(clock.Next(61'020.0), VisibleFrameClock::FIRST_FRAME_SECONDS);
    EXPECT_DOUBLE_EQ(clock.Next(61'036.0), 0.016);
    EXPECT_DOUBLE_EQ(clock.Next(61'000.0), 0.0) << "a clock that steps back gives no frame time";
}

}  // namespace
}  // namespace slicefall
