/*
 * Checks how the browser build keeps its save, in three layers: the JSON text a save is written
 * as, the store that reads and writes that text through a fake page storage, and the clock that
 * turns browser timestamps into frame times. In the store tests the page belongs to the fixture
 * and not to a store, so opening a second store on it plays the next visit. Time there is a plain
 * number that moves by hand, which makes the write spacing and the retries repeatable. Values set
 * on a store reach the page at the end of a frame or on a flush, so a test has to do one of these
 * before it looks at the page.
 */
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
#include "support/PageStorage.h"

namespace slicefall {
namespace {

using testing::FakeBrowserStorage;
using testing::PageStorage;

// Holds what outlives a single store: the log, the page and the time. Stores opened in one test
// share all three, so warnings and write counts add up over its visits.
class BrowserPrefStoreTest : public ::testing::Test {
  protected:
    BrowserPrefStoreTest() { log.SetEcho(Log::Echo::None); }
    // Starts a visit: a new store over the same page. The clock callback captures the fixture and
    // reads `now` at each call, so moving `now` later is seen by stores already open, and a store
    // must not outlive the fixture.
    std::unique_ptr<BrowserPrefStore> Open() {
        return std::make_unique<BrowserPrefStore>(std::make_unique<FakeBrowserStorage>(page), log,
                                                  [this] { return now; });
    }
    // Frames of 1/60 s, each changing Money when asked to.
    void Play(BrowserPrefStore& store, int frames, bool change = true) {
        for (int i = 0; i < frames; ++i) {
            if (change) {
                // Adds one rather than setting a constant, because setting the value already held
                // is not a change and would write nothing. After n changing frames Money is n
                // higher, which later tests count on.
                store.SetInt("Money", store.GetInt("Money", 0) + 1);
            }
            // The frame ends before the time moves, so the first frame of a call ends at the
            // present `now` and 60 frames end at 0 to 59/60 s after it.
            store.EndFrame();
            now += 1.0 / 60.0;
        }
    }
    // Counts over the whole log, which is not cleared between stores: a second visit's warnings
    // come on top of the first's.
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
    const BrowserSaveText::Entries back = BrowserSaveText::Decode(BrowserSaveText::Encode(values));
    ASSERT_EQ(back.size(), values.size());
    for (const auto& [key, value] : values) {
        // Asserted before the dereference below, since an entry can be present and still hold no
        // value.
        ASSERT_TRUE(back.at(key).value.has_value()) << key;
        EXPECT_TRUE(back.at(key).knownKind) << key;
        const MemoryPrefStore::Value& read = *back.at(key).value;
        // The same alternative must come back, not just an equal number: a float read as an int
        // would make the std::get below throw.
        ASSERT_EQ(read.index(), value.index()) << key;
        // Floats are compared by their bits because -0.0f == 0.0f is true, so a lost sign would
        // pass an ordinary comparison.
        if (const float* number = std::get_if<float>(&value)) {
            EXPECT_EQ(std::bit_cast<std::uint32_t>(std::get<float>(read)),
                      std::bit_cast<std::uint32_t>(*number))
                << key;
        } else {
            EXPECT_EQ(read, value) << key;
        }
    }
    // NaN is unequal even to itself, so it cannot go through the table above and is only asked to
    // still be a NaN.
    const auto nan = BrowserSaveText::Decode(
        BrowserSaveText::Encode({{"NaN", std::numeric_limits<float>::quiet_NaN()}}));
    EXPECT_TRUE(std::isnan(std::get<float>(*nan.at("NaN").value)));
}

TEST(BrowserSaveTextTest, TheDesktopKindNumbersAndKeys) {
    // Pins the exact text. The kind number comes first in each pair (0 int, 1 float, 2 string),
    // and the keys come out sorted: Money is given first here and written last.
    EXPECT_EQ(BrowserSaveText::Encode({{"Money", 1000},
                                       {"LevelProgress", 0.5f},
                                       {"LastPlayedTime", std::string("639338454916270000")}}),
              R"({"format":1,"prefs":{"LastPlayedTime":[2,"639338454916270000"],)"
              R"("LevelProgress":[1,0.5],"Money":[0,1000]}})");
}

TEST(BrowserSaveTextTest, DamagedTextsAreRefusedWhole) {
    // Covers text that is empty or cut short, a root that is not an object, a format that is
    // missing, unknown or a string, and prefs that are missing or an array. In the last one the
    // number is too large and its bracket is also missing: a huge number alone is still readable,
    // as the next test shows, but broken syntax is not.
    const char* damaged[] = {
        "",
        "{\"format\":1,\"prefs\":{\"Money\":[0,",
        "[]",
        "{\"prefs\":{}}",
        "{\"format\":2,\"prefs\":{}}",
        "{\"format\":1}",
        "{\"format\":1,\"prefs\":[]}",
        "{\"format\":\"1\",\"prefs\":{}}",
        "{\"format\":1,\"prefs\":{\"Money\":[0,1e400}}",
    };
    for (const char* text : damaged) {
        EXPECT_THROW(BrowserSaveText::Decode(text), BrowserSaveText::Damaged) << text;
    }
}

// One spoilt entry costs only itself: each is read as the desktop reads a row holding the same
// value (numbers past 32 bits or a float's precision as their decimal text, which the game's
// checked reads take at full width), and one that holds nothing of a known kind is left unread
// with its text as it was.
TEST(BrowserSaveTextTest, EachEntryIsReadAsTheDesktopReadsARowHoldingIt) {
    using Value = MemoryPrefStore::Value;
    const float inf = std::numeric_limits<float>::infinity();
    // Each row picks a limit: 2147483648 is one past the 32-bit maximum, 18446744073709551615 no
    // longer fits a signed 64-bit integer and so is expected as a real, 100000001.0 would round to
    // 100000000 as a float, 1e39 is past the largest float, and 1e400 is past the largest double
    // and becomes infinity.
    const struct {
        const char* entry;
        // Empty when the entry gives the game nothing to read.
        std::optional<Value> value;
        // Compared only in rows that have a value.
        bool knownKind;
    } cases[] = {
        {"[0,72563]", Value(72563), true},
        {"[0,2147483648]", MemoryPrefStore::FromWideInt(2147483648), true},
        {"[0,-2147483649]", MemoryPrefStore::FromWideInt(-2147483649), true},
        {"[0,9223372036854775807]", MemoryPrefStore::FromWideInt(9223372036854775807), true},
        {"[0,18446744073709551615]", MemoryPrefStore::FromWideReal(18446744073709551615.0), true},
        {"[0,99999999999999999999]", MemoryPrefStore::FromWideReal(1e20), true},
        {"[0,1.5]", Value(1.5f), true},
        {"[1,100000001.0]", MemoryPrefStore::FromWideReal(100000001.0), true},
        {"[1,1e39]", MemoryPrefStore::FromWideReal(1e39), true},
        {"[1,1e400]", Value(inf), true},
        {"[0,-1e400]", Value(-inf), true},
        {"[1,\"inf\"]", Value(inf), true},
        {"[2,\"inf\"]", Value(std::string("inf")), true},
        {"[1,\"fast\"]", Value(std::string("fast")), true},
        {"[2,5]", Value(5), true},
        {"[3,\"x\"]", Value(std::string("x")), false},
        {"[1.5,7]", Value(7), false},
        {"[\"0\",7]", Value(7), false},
        {"[0,null]", std::nullopt, false},
        {"[0,true]", std::nullopt, true},
        {"[0,{\"a\":1}]", std::nullopt, true},
        {"[0,[1]]", std::nullopt, true},
        {"[0]", std::nullopt, false},
        {"[0,5,6]", std::nullopt, false},
        {"5", std::nullopt, false},
        {"1e400", std::nullopt, false},
    };
    for (const auto& row : cases) {
        SCOPED_TRACE(row.entry);
        const std::string text =
            std::string(R"({"format":1,"prefs":{"Key":)") + row.entry + R"(,"Money":[0,1000]}})";
        const BrowserSaveText::Entries entries = BrowserSaveText::Decode(text);
        // An entry without a value still has its place in the result. If it were left out, the
        // next write would lose it.
        ASSERT_EQ(entries.size(), 2u);
        EXPECT_EQ(*entries.at("Money").value, Value(1000)) << "the rest is read";
        const BrowserSaveText::Entry& entry = entries.at("Key");
        EXPECT_EQ(entry.value, row.value);
        if (row.value.has_value()) {
            EXPECT_EQ(entry.knownKind, row.knownKind);
        }
        // Written back as it was until the game sets the key.
        EXPECT_EQ(BrowserSaveText::Decode(BrowserSaveText::Encode(entries)).at("Key").json,
                  entry.json);
        // The round trip above compares two decoded texts, which would also agree if both had
        // altered the number in the same way. A number no double can hold is therefore compared
        // with the source text itself.
        if (std::string(row.entry).find("1e400") != std::string::npos) {
            EXPECT_EQ(entry.json, row.entry);
        }
    }
    const auto nan = BrowserSaveText::Decode(R"({"format":1,"prefs":{"P":[1,null]}})");
    EXPECT_TRUE(std::isnan(std::get<float>(*nan.at("P").value))) << "a NaN as the file keeps it";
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
    // Moves well past the quarter-second spacing, so that the missing write below comes from
    // nothing having changed and not from the limit.
    now += 1.0;
    store->EndFrame();
    store->SetInt("Money", 1500);  // the same value: nothing to write
    store->EndFrame();
    EXPECT_EQ(page.writes, 1);
    // Removing a key counts as a change, just as setting one does.
    store->DeleteKey("LevelProgress");
    store->EndFrame();
    EXPECT_EQ(page.writes, 2);

    auto next = Open();
    EXPECT_EQ(next->GetInt("Money", 0), 1500);
    EXPECT_EQ(next->GetString("Money", ""), "1500") << "the desktop's kind rules";
    EXPECT_FALSE(next->HasKey("LevelProgress"));
    EXPECT_EQ(next->GetString("0_Properties", ""), "{}");
    next->DeleteAll();
    // `now` has not moved since the first store's last write, yet this one goes through at once:
    // the spacing is counted by each store for itself.
    next->EndFrame();
    // The odd default shows that the key is gone, which a default of 0 could not tell from a
    // stored 0.
    EXPECT_EQ(Open()->GetInt("Money", 7), 7);
}

TEST_F(BrowserPrefStoreTest, ADamagedSaveIsKeptAsideAndAFreshGameStarts) {
    page.save = "{\"format\":1,\"prefs\":{\"Money\":[0,";
    auto store = Open();
    EXPECT_NE(store->StartProblem().find("could not be read"), std::string::npos);
    // Damage does not stop saving. The unread text is put aside first, so the write at the end of
    // the frame below can replace the save without losing it.
    EXPECT_TRUE(store->Keeping());
    EXPECT_EQ(page.damaged, "{\"format\":1,\"prefs\":{\"Money\":[0,");
    EXPECT_FALSE(store->HasKey("Money"));
    store->SetInt("Money", 1000);
    store->EndFrame();
    EXPECT_EQ(Open()->GetInt("Money", 0), 1000);
}

TEST_F(BrowserPrefStoreTest, RefusedStorageLeavesTheGameInMemory) {
    // Set before the store opens, because the store settles at its start whether it may keep a
    // save.
    page.refuseReads = true;
    auto store = Open();
    EXPECT_NE(store->StartProblem().find("does not let the game keep its save"), std::string::npos);
    EXPECT_FALSE(store->Keeping());
    store->SetInt("Money", 42);
    store->EndFrame();
    EXPECT_EQ(store->GetInt("Money", 0), 42);
    EXPECT_EQ(page.writes, 0);

    // A storage that cannot be read is never written either, even once it takes writes: that
    // would replace a save the game never read.
    page.refuseReads = false;
    // A new value, so the flush has something to write and only the failed read at the start holds
    // it back.
    store->SetInt("Money", 44);
    store->Flush();
    EXPECT_EQ(page.writes, 0);
}

TEST_F(BrowserPrefStoreTest, WritesComeAtMostEveryQuarterSecondAndAtOnceOnFlush) {
    auto store = Open();
    // One second of changing frames. Writes fall due at about frames 0, 15, 30 and 45, which makes
    // four; the range below leaves room for rounding in the summed frame times.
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
    // Two seconds without a change, long enough for several writes if the store wrote on time
    // alone.
    Play(*store, 120, false);
    EXPECT_EQ(page.writes, flushed) << "nothing changed, nothing written";
}

// The storage refuses (full) for a while: the game plays on, is told, keeps trying at the next
// changing frame and every few seconds when none changes, and once a write goes through the
// message goes and nothing played meanwhile is lost.
TEST_F(BrowserPrefStoreTest, ARefusedWriteIsTriedAgainUntilItGoesThrough) {
    auto store = Open();
    // One write succeeds first, so the refusals that follow hit a store that was already saving.
    // Money is now 1.
    Play(*store, 1);
    ASSERT_EQ(page.writes, 1);
    page.refuseWrites = true;
    Play(*store, 3 * 60);
    EXPECT_TRUE(store->Keeping());
    EXPECT_FALSE(store->WriteProblem().empty());
    EXPECT_NE(store->WriteProblem().find("keeps trying"), std::string::npos);
    // Three seconds at four tries a second, plus the first write, less one for rounding: at least
    // 12.
    EXPECT_GE(store->WritesTried(), 1 + 3 * 4 - 1) << "retried at the changing frames";
    EXPECT_EQ(Warnings(), 1u) << "said once, not at every retry";

    // Nothing changes any more: still tried every RETRY_SECONDS.
    const int tried = store->WritesTried();
    // Three retry periods hold two or three tries, depending on how long before this stretch the
    // last one was made.
    Play(*store, static_cast<int>(3 * BrowserPrefStore::RETRY_SECONDS * 60), false);
    EXPECT_GE(store->WritesTried() - tried, 2);
    EXPECT_LE(store->WritesTried() - tried, 3);

    page.refuseWrites = false;
    // One frame more than a full period, so a retry falls due wherever the last one lay. No value
    // changes here: the retry alone must carry over what was played during the refusal.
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
    // Goes on past the write spacing, and the flush follows, so both ways to the page are tried
    // after the stop.
    Play(*store, 60);
    store->Flush();
    EXPECT_EQ(Open()->GetInt("Money", 0), 5);
    // 6 set after the stop, plus one for each of the 60 frames.
    EXPECT_EQ(store->GetInt("Money", 0), 66) << "the game itself still reads what it wrote";
}

// An entry the game cannot read costs only itself, is named once, and stays in the save as it
// was until the game writes its key.
TEST_F(BrowserPrefStoreTest, AnUnreadableEntryIsNamedOnceAndWrittenBackAsItWas) {
    // One readable entry, one of a known kind whose value cannot be read, and one of an unknown
    // kind whose value can. The last two give one warning each.
    page.save = R"({"format":1,"prefs":{"CompletedLevel":[0,3],"Money":[0,true],"Odd":[7,1]}})";
    auto store = Open();
    EXPECT_TRUE(store->StartProblem().empty());
    EXPECT_EQ(store->GetInt("CompletedLevel", 0), 3);
    EXPECT_FALSE(store->HasKey("Money"));
    EXPECT_EQ(store->GetInt("Odd", 0), 1) << "an unknown kind is read by its value";
    EXPECT_EQ(Warnings(), 2u);
    // Changing another key makes the store write the whole save again, which is when the two odd
    // entries could get lost.
    store->SetInt("CompletedLevel", 4);
    store->EndFrame();
    EXPECT_NE(page.save->find(R"("Money":[0,true])"), std::string::npos);
    EXPECT_NE(page.save->find(R"("Odd":[7,1])"), std::string::npos);
    store->SetInt("Money", 10);
    store->Flush();
    EXPECT_EQ(Open()->GetInt("Money", 0), 10);
}

// Keys the game does not use are taken out of the save once, so a big one is not rewritten with
// every write: a small one kept aside beside the save, a big one dropped, in one warning.
TEST_F(BrowserPrefStoreTest, UnusedKeysAreTakenOutOfTheSaveOnceWithOneWarning) {
    const std::string junk(4 * 1024 * 1024, 'j');
    page.save = R"({"format":1,"prefs":{"Money":[0,1500],"OldFeature":[0,5],"Junk":[2,")" + junk +
                R"("]}})";
    const auto known = [](std::string_view key) { return key == "Money" || key == "Level"; };
    // Unlike the fixture's Open, this passes the test for known keys, on which the store decides
    // what to take out.
    const auto open = [&] {
        return std::make_unique<BrowserPrefStore>(
            std::make_unique<FakeBrowserStorage>(page), log, [this] { return now; }, known);
    };
    auto store = open();
    EXPECT_EQ(store->GetInt("Money", 0), 1500);
    EXPECT_FALSE(store->HasKey("Junk"));
    ASSERT_EQ(Warnings(), 1u);
    const std::string& warning = log.Lines().back().text;
    EXPECT_NE(warning.find("\"Junk\""), std::string::npos) << warning;
    EXPECT_NE(warning.find("\"OldFeature\""), std::string::npos) << warning;
    EXPECT_NE(warning.find("dropped, too large"), std::string::npos) << warning;
    // The game has set nothing, so the removal itself must count as a change for this frame to
    // write.
    store->EndFrame();
    EXPECT_EQ(page.writes, 1) << "the save is written without them at once";
    EXPECT_LT(page.save->size(), 100u);
    ASSERT_TRUE(page.unused.has_value());
    EXPECT_EQ(page.unused->find("Junk"), std::string::npos);

    // A small one alone is kept aside, with what earlier starts kept.
    page.save = R"({"format":1,"prefs":{"Money":[0,1500],"Older":[2,"x"]}})";
    auto next = open();
    ASSERT_EQ(Warnings(), 2u);
    EXPECT_NE(log.Lines().back().text.find("kept aside"), std::string::npos);
    // What is put aside has the same format as a save. Both keys must be there: a later start adds
    // to it and does not replace it.
    const auto aside = BrowserSaveText::Decode(*page.unused);
    EXPECT_EQ(aside.at("OldFeature").json, "[0,5]");
    EXPECT_EQ(aside.at("Older").json, R"([2,"x"])");
    next->Flush();
    EXPECT_EQ(*page.save, R"({"format":1,"prefs":{"Money":[0,1500]}})");
    Open();
    EXPECT_EQ(Warnings(), 2u) << "nothing more to say once they are out";
}

TEST(VisibleFrameClockTest, AHiddenStretchIsNotAFrame) {
    VisibleFrameClock clock;
    EXPECT_DOUBLE_EQ(clock.Next(1000.0), VisibleFrameClock::FIRST_FRAME_SECONDS);
    // Timestamps go in as milliseconds and frame times come out in seconds: 1020 - 1000 = 20 ms
    // gives 0.02.
    EXPECT_DOUBLE_EQ(clock.Next(1020.0), 0.02);
    clock.Hide();
    // Without the hide this would be one frame of 60 s. The clock starts over instead, and the
    // next call measures from 61020 again.
    EXPECT_DOUBLE_EQ(clock.Next(61'020.0), VisibleFrameClock::FIRST_FRAME_SECONDS);
    EXPECT_DOUBLE_EQ(clock.Next(61'036.0), 0.016);
    // 61000 - 61036 is -36 ms, which is held at zero so that game time cannot run backwards.
    EXPECT_DOUBLE_EQ(clock.Next(61'000.0), 0.0) << "a clock that steps back gives no frame time";
}

}  // namespace
}  // namespace slicefall
