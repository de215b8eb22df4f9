/*
 * Checks the preference stores through their interface and, for the one backed by SQLite, through
 * the files it leaves on disk. A typed suite runs the shared behaviour on the memory store and the
 * file store, reopening the latter to see what was really kept. The other tests damage, lock,
 * kill, fill or delete a save in a temporary folder, then compare the values read back, the log
 * lines and the folder's contents. An open store holds its save alone, so a test closes one store,
 * mostly by leaving a scope, before it opens the next on the same path. Direct SQLite connections
 * plant rows the store would not write and read what was committed.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <bit>
#include <cerrno>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <limits>
#include <map>
#include <memory>
#include <random>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "backends/desktop/SavePath.h"
#include "backends/sqlite/SaveBatch.h"
#include "backends/sqlite/SaveFileLock.h"
#include "backends/sqlite/SaveWriter.h"
#include "backends/sqlite/SqlitePrefStore.h"
#include "engine/core/Log.h"
#include "engine/store/MemoryPrefStore.h"
#include "engine/store/PrefStore.h"

namespace slicefall {
namespace {

namespace fs = std::filesystem;
using ::testing::HasSubstr;
using Value = MemoryPrefStore::Value;

// A folder of the test's own under the system temp folder, removed with everything in it.
class TempFolder {
  public:
    TempFolder() {
        static std::atomic<int> counter{0};
        const auto* test = ::testing::UnitTest::GetInstance()->current_test_info();
        // The process id keeps parallel runs apart and the counter keeps several folders of one
        // test apart; the test's name is there for whoever finds a folder left behind.
        path = fs::temp_directory_path() /
               ("slicefall-prefs-" + std::to_string(::getpid()) + "-" + std::to_string(counter++) +
                "-" + (test != nullptr ? test->name() : "x"));
        // A run that was killed may have left a folder under a process id that is now used again.
        fs::remove_all(path);
        fs::create_directories(path);
    }
    ~TempFolder() {
        std::error_code ignored;
        // The overload with an error code does not throw for a file it cannot remove, which
        // matters inside a destructor.
        fs::remove_all(path, ignored);
    }
    fs::path path;
};

// A file that cannot be opened reads as an empty string, so a comparison only proves something
// against text that is not empty.
std::string ReadBytes(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void WriteBytes(const fs::path& path, const std::string& bytes) {
    // The stream is a temporary, closed at the end of the statement, so the bytes are in the file
    // before the caller goes on.
    std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
}

// Files the store moved aside in folder.
std::vector<fs::path> MovedAside(const fs::path& folder) {
    std::vector<fs::path> found;
    for (const auto& entry : fs::directory_iterator(folder)) {
        const std::string name = entry.path().filename().string();
        // A damaged save and its log are both moved under a name with this marker. Leaving out the
        // log makes one save count as one entry.
        if (name.find(".corrupt-") != std::string::npos && !name.ends_with("-wal")) {
            found.push_back(entry.path());
        }
    }
    return found;
}

std::size_t Warnings(const Log& log) {
    std::size_t count = 0;
    for (const Log::Line& line : log.Lines()) {
        count += line.level == Log::Level::Warning ? 1 : 0;
    }
    return count;
}

// Picks the setter by the alternative the value holds, so tables of mixed values go through the
// same typed calls as the game's.
void Put(PrefStore& store, const std::string& key, const Value& value) {
    if (const auto* number = std::get_if<std::int32_t>(&value)) {
        store.SetInt(key, *number);
    } else if (const auto* real = std::get_if<float>(&value)) {
        store.SetFloat(key, *real);
    } else {
        store.SetString(key, std::get<std::string>(value));
    }
}

// Reads key as the kind of like, with like as the default.
Value Read(const PrefStore& store, const std::string& key, const Value& like) {
    if (const auto* number = std::get_if<std::int32_t>(&like)) {
        return store.GetInt(key, *number);
    }
    if (const auto* real = std::get_if<float>(&like)) {
        return store.GetFloat(key, *real);
    }
    return store.GetString(key, std::get<std::string>(like));
}

// Floats compared bit for bit, so NaN, -0 and denormals must come back exactly.
bool Same(const Value& a, const Value& b) {
    // The kind is part of the value: an int 5 that comes back as a float 5 is not the same.
    if (a.index() != b.index()) {
        return false;
    }
    if (const auto* real = std::get_if<float>(&a)) {
        return std::bit_cast<std::uint32_t>(*real) ==
               std::bit_cast<std::uint32_t>(std::get<float>(b));
    }
    return a == b;
}

// A value of the same kind that differs from value, to use as a default that cannot pass for it.
Value Other(const Value& value) {
    if (const auto* number = std::get_if<std::int32_t>(&value)) {
        // Flipping the lowest bit turns 7 into 6 and 0 into 1, and unlike adding one it cannot
        // overflow at the largest int.
        return *number ^ 1;
    }
    if (const auto* real = std::get_if<float>(&value)) {
        // Works on the bit pattern, so it also gives a different value for NaN and for infinity,
        // which becomes a NaN. Same compares bits and tells them apart.
        return std::bit_cast<float>(std::bit_cast<std::uint32_t>(*real) ^ 1u);
    }
    return std::get<std::string>(value) + "?";
}

std::string LongText() {
    std::string text;
    // Grows to at least 1 MiB, 1,048,576 bytes. The running numbers make a lost or repeated piece
    // visible, and the two-byte character makes the length in bytes differ from the length in
    // characters.
    for (int i = 0; text.size() < (1u << 20); ++i) {
        text += std::to_string(i) + "\xC3\xA9,";
    }
    return text;
}

struct Entry {
    std::string key;
    Value value;
};

std::vector<Entry> RoundTripEntries() {
    using Int = std::numeric_limits<std::int32_t>;
    using Float = std::numeric_limits<float>;
    // Keys must differ from one another, because all entries are written to one store before the
    // first is read. The length 12 on the text with a NUL is needed to keep what follows the zero
    // byte: 6 + 1 + 5.
    return {
        {"zero", 0},
        {"minInt", Int::min()},
        {"maxInt", Int::max()},
        {"minusOne", -1},
        {"tenth", 0.1f},
        {"minusZero", -0.0f},
        {"maxFloat", Float::max()},
        {"lowestFloat", Float::lowest()},
        {"denormal", Float::denorm_min()},
        {"infinity", Float::infinity()},
        {"minusInfinity", -Float::infinity()},
        {"nan", Float::quiet_NaN()},
        {"emptyString", std::string()},
        {"unicode", std::string("Wassermelone \xF0\x9F\x8D\x89 \xE6\x97\xA5\xE6\x9C\xAC \xD0\x96")},
        {"embeddedNul", std::string("before\0after", 12)},
        {"numberLikeText", std::string("0123")},
        {"sqlText", std::string("x'); DROP TABLE prefs; --")},
        {"longText", LongText()},
        {"", std::string("under the empty key")},
        {"\xF0\x9F\x94\x91 key with spaces", 7},
        {"0_Properties", std::string(R"([{"level":1}])")},
    };
}

// The typed suite reaches a store only through such a kind: Open builds it and PERSISTENT tells
// Reopen whether there is a file to close and open. The memory kind ignores both the path and the
// log.
struct MemoryKind {
    static constexpr bool PERSISTENT = false;
    static std::unique_ptr<PrefStore> Open(const fs::path&, Log&) {
        return std::make_unique<MemoryPrefStore>();
    }
};

struct SqliteKind {
    static constexpr bool PERSISTENT = true;
    static std::unique_ptr<PrefStore> Open(const fs::path& path, Log& log) {
        return std::make_unique<SqlitePrefStore>(path, log);
    }
};

// The behaviour both stores share. Reopen closes and opens the save file again; the memory
// store has nothing to reopen and keeps its object.
template <class Kind>
class PrefStoreTest : public ::testing::Test {
  protected:
    PrefStoreTest() : prefs(Kind::Open(Path(), log)) {}

    fs::path Path() const { return folder.path / "save.db"; }
    // For the file store this destroys the old object, so a reference taken before the call must
    // not be used after it; tests go on with the returned one or with prefs.
    PrefStore& Reopen() {
        if (Kind::PERSISTENT) {
            // The old store has to go first. Assigning straight away would open the new one while
            // the old one still held the save, and that is refused.
            prefs.reset();
            prefs = Kind::Open(Path(), log);
        }
        return *prefs;
    }

    // The order of these members matters: Open needs the folder and the log while prefs is being
    // built, and destruction in reverse closes the store before its folder is removed.
    TempFolder folder;
    Log log;
    std::unique_ptr<PrefStore> prefs;
};

using StoreKinds = ::testing::Types<MemoryKind, SqliteKind>;
// Gives the typed tests readable names in place of the index gtest would use.
class StoreKindNames {
  public:
    template <class T>
    static std::string GetName(int) {
        return std::is_same_v<T, MemoryKind> ? "Memory" : "Sqlite";
    }
};
TYPED_TEST_SUITE(PrefStoreTest, StoreKinds, StoreKindNames);

TYPED_TEST(PrefStoreTest, EveryKindRoundTripsExactlyAcrossReopening) {
    const auto entries = RoundTripEntries();
    for (const Entry& entry : entries) {
        Put(*this->prefs, entry.key, entry.value);
    }
    // Once as written, once after closing and opening the file.
    for (const bool reopen : {false, true}) {
        const PrefStore& store = reopen ? this->Reopen() : *this->prefs;
        for (const Entry& entry : entries) {
            SCOPED_TRACE("key '" + entry.key + "'");
            EXPECT_TRUE(store.HasKey(entry.key));
            // The default passed in differs from the expected value, so a store that lost the
            // entry and answered with the default fails here.
            const Value read = Read(store, entry.key, Other(entry.value));
            EXPECT_TRUE(Same(read, entry.value));
        }
    }
    EXPECT_EQ(Warnings(this->log), 0u);
}

TYPED_TEST(PrefStoreTest, AbsentKeysGiveTheCallersDefault) {
    PrefStore& store = *this->prefs;
    EXPECT_FALSE(store.HasKey("Money"));
    EXPECT_EQ(store.GetInt("Money", 1000), 1000);
    EXPECT_EQ(store.GetFloat("LevelProgress", 0.25f), 0.25f);
    EXPECT_EQ(store.GetString("SystemProperties", "[]"), "[]");
    store.SetInt("Money", 5);
    EXPECT_EQ(store.GetInt("money", -1), -1) << "keys are case sensitive";
    // Keys are matched whole: the trailing space makes this another key, also after the file has
    // been read again.
    EXPECT_EQ(this->Reopen().GetInt("Money ", -2), -2);
}

TYPED_TEST(PrefStoreTest, AnotherKindReadsAsTheNumberItHoldsCleanlyAndElseAsTheDefault) {
    using Int = std::numeric_limits<std::int32_t>;
    // Each row is written once and then read as all three kinds. The float 5000.5 has no int, so
    // GetInt gives -7 while GetFloat returns it; "1e3" reads as 1000 either way; " 5000" is
    // refused as a number for its leading space. A float does not read as text at all, hence
    // "dflt" even for 5000.0.
    const struct {
        const char* key;
        Value written;
        std::int32_t asInt;  // -7: the default
        float asFloat;       // -7.5: the default
        std::string asString;
    } rows[] = {
        {"int", std::int32_t{5000}, 5000, 5000.0f, "5000"},
        {"minInt", Int::min(), Int::min(), -2147483648.0f, "-2147483648"},
        {"whole float", 5000.0f, 5000, 5000.0f, "dflt"},
        {"fraction", 5000.5f, -7, 5000.5f, "dflt"},
        {"float past 32 bits", 3e9f, -7, 3e9f, "dflt"},
        {"infinity", std::numeric_limits<float>::infinity(), -7,
         std::numeric_limits<float>::infinity(), "dflt"},
        {"digits", std::string("5000"), 5000, 5000.0f, "5000"},
        {"whole text", std::string("5000.0"), 5000, 5000.0f, "5000.0"},
        {"exponent", std::string("1e3"), 1000, 1000.0f, "1e3"},
        {"text past 32 bits", std::string("5000000000"), -7, 5e9f, "5000000000"},
        {"words", std::string("5000 coins"), -7, -7.5f, "5000 coins"},
        {"spaced", std::string(" 5000"), -7, -7.5f, " 5000"},
        {"empty", std::string(), -7, -7.5f, ""},
    };
    for (const auto& row : rows) {
        Put(*this->prefs, row.key, row.written);
    }
    for (const bool reopen : {false, true}) {
        const PrefStore& store = reopen ? this->Reopen() : *this->prefs;
        for (const auto& row : rows) {
            SCOPED_TRACE(row.key);
            EXPECT_TRUE(store.HasKey(row.key));
            EXPECT_EQ(store.GetInt(row.key, -7), row.asInt);
            EXPECT_EQ(store.GetFloat(row.key, -7.5f), row.asFloat);
            EXPECT_EQ(store.GetString(row.key, "dflt"), row.asString);
            EXPECT_TRUE(Same(Read(store, row.key, Other(row.written)), row.written))
                << "its own kind reads as written";
        }
    }

    PrefStore& store = *this->prefs;
    store.SetInt("Flag", 1);
    // The second write replaces the kind together with the value. If the old int were still there,
    // GetInt would give 1 and not the default 0.
    store.SetString("Flag", "yes");
    EXPECT_EQ(store.GetInt("Flag", 0), 0);
    EXPECT_EQ(this->Reopen().GetString("Flag", ""), "yes");
    // Goes through prefs because the reopening one line up may have destroyed what store refers
    // to.
    EXPECT_EQ(this->prefs->GetInt("Flag", 0), 0);
}

TYPED_TEST(PrefStoreTest, DeleteKeyAndDeleteAllLastAndTheStoreStaysWritable) {
    PrefStore& store = *this->prefs;
    store.SetInt("Money", 5);
    store.SetFloat("LevelProgress", 0.5f);
    store.SetString("SystemProperties", "[]");
    store.DeleteKey("Money");
    // Deleting a key that does not exist must do nothing and must not throw.
    store.DeleteKey("never written");
    EXPECT_FALSE(store.HasKey("Money"));
    // The same value again after a delete must reach the file, not be taken as unchanged.
    store.SetInt("CompletedLevel", 3);
    store.DeleteKey("CompletedLevel");
    store.SetInt("CompletedLevel", 3);

    PrefStore& reopened = this->Reopen();
    EXPECT_FALSE(reopened.HasKey("Money"));
    EXPECT_EQ(reopened.GetInt("CompletedLevel", 0), 3);
    EXPECT_EQ(reopened.GetFloat("LevelProgress", 0), 0.5f);
    EXPECT_TRUE(reopened.HasKey("SystemProperties"));

    reopened.DeleteAll();
    EXPECT_FALSE(reopened.HasKey("LevelProgress"));
    // Reopened straight after DeleteAll, with no write in between, so the clearing has to reach
    // the file by itself.
    PrefStore& cleared = this->Reopen();
    for (const char* key : {"CompletedLevel", "LevelProgress", "SystemProperties"}) {
        EXPECT_FALSE(cleared.HasKey(key)) << key;
    }
    cleared.SetInt("Money", 1000);
    EXPECT_EQ(this->Reopen().GetInt("Money", 0), 1000);
}

TYPED_TEST(PrefStoreTest, RepeatedWritesKeepTheLastValue) {
    PrefStore& store = *this->prefs;
    // One key changes each frame while the other is set to the same 30 again and again. Whatever
    // the store merges or leaves out, the last values, 599/600 and 30, must be in the file.
    for (int frame = 0; frame < 600; ++frame) {
        store.SetFloat("LevelProgress", static_cast<float>(frame) / 600.0f);
        store.SetFloat("CurrentLevelTime", 30.0f);
    }
    PrefStore& reopened = this->Reopen();
    EXPECT_EQ(reopened.GetFloat("LevelProgress", -1), 599.0f / 600.0f);
    EXPECT_EQ(reopened.GetFloat("CurrentLevelTime", -1), 30.0f);
}

// Behaviour only the file store has.
class SqlitePrefStoreTest : public ::testing::Test {
  protected:
    fs::path Path() const { return folder.path / "save.db"; }

    TempFolder folder;
    Log log;
};

// Uses a connection of its own, so no store may have the save open. A failed ASSERT here only
// leaves this helper; the calling test goes on, with the failure recorded.
void RunSql(const fs::path& path, const char* sql) {
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(path.c_str(), &db), SQLITE_OK);
    char* error = nullptr;
    const int rc = sqlite3_exec(db, sql, nullptr, nullptr, &error);
    // The message belongs to SQLite's allocator, so it is copied before it is freed, and the
    // connection is closed before the check, which may return early.
    const std::string message = error != nullptr ? error : "";
    sqlite3_free(error);
    sqlite3_close(db);
    ASSERT_EQ(rc, SQLITE_OK) << message;
}

// The store closes when this returns, so the file is complete and unlocked for a caller that wants
// to damage it. With 300 bytes a value, 200 entries hold 60,000 bytes, enough for half of the file
// to cut off real data.
void WriteRealSave(const fs::path& path, int entries) {
    Log log;
    SqlitePrefStore store(path, log);
    for (int i = 0; i < entries; ++i) {
        store.SetString("key" + std::to_string(i),
                        std::string(300, static_cast<char>('a' + i % 26)));
    }
}

// Lets a handmade database carry the store's own mark, so that only its table is wrong.
const std::string APP_ID = std::to_string(SqlitePrefStore::APPLICATION_ID);

TEST_F(SqlitePrefStoreTest, AnUnusableSaveIsMovedAsideUntouchedAndAFreshOneStarts) {
    // Each entry makes one unusable file at the path it is given. They range from bytes that are
    // no database, through cut files, to sound databases whose mark or table is not the store's.
    const struct {
        const char* name;
        std::function<void(const fs::path&)> make;
    } damages[] = {
        {"garbage bytes",
         [](const fs::path& path) {
             // A fixed pattern, 0, 138, 25 and so on, gives the same bytes in each run and does
             // not start like an SQLite file.
             std::string bytes;
             for (int i = 0; i < 5000; ++i) {
                 bytes += static_cast<char>((i * 7919) % 251);
             }
             WriteBytes(path, bytes);
         }},
        {"truncated header",
         [](const fs::path& path) {
             WriteRealSave(path, 3);
             // An SQLite header is 100 bytes long, so 60 ends inside it.
             fs::resize_file(path, 60);
         }},
        {"truncated pages",
         [](const fs::path& path) {
             WriteRealSave(path, 200);
             fs::resize_file(path, fs::file_size(path) / 2);
         }},
        {"another program's database",
         [](const fs::path& path) {
             // A sound database that is someone else's: it must survive under its new name and not
             // be written into.
             RunSql(path, "CREATE TABLE notes (text TEXT); INSERT INTO notes VALUES ('keep me');");
         }},
        {"our mark, table without a kind column",
         [](const fs::path& path) {
             RunSql(path, ("PRAGMA application_id=" + APP_ID +
                           "; CREATE TABLE prefs (key TEXT PRIMARY KEY, value);")
                              .c_str());
         }},
        {"our mark, no table",
         [](const fs::path& path) {
             RunSql(path,
                    ("PRAGMA application_id=" + APP_ID + "; CREATE TABLE other (x);").c_str());
         }},
        {"our save, its table dropped",
         [](const fs::path& path) {
             WriteRealSave(path, 3);
             RunSql(path, "DROP TABLE prefs;");
         }},
        {"our save, its table renamed",
         [](const fs::path& path) {
             WriteRealSave(path, 3);
             RunSql(path, "ALTER TABLE prefs RENAME TO old_prefs;");
         }},
        {"our mark, the table a view",
         [](const fs::path& path) {
             // The view offers the right columns under the right name and even a row, yet it is no
             // table the store could write to.
             RunSql(path, ("PRAGMA application_id=" + APP_ID +
                           "; CREATE VIEW prefs AS SELECT 'Money' AS key, 0 AS kind, 5 AS value;")
                              .c_str());
         }},
    };
    for (const auto& damage : damages) {
        SCOPED_TRACE(damage.name);
        // A folder for each case, so the count of files moved aside starts at zero.
        TempFolder caseFolder;
        const fs::path path = caseFolder.path / "save.db";
        damage.make(path);
        // Read before the store opens the file, to prove that the move changed nothing in it.
        const std::string original = ReadBytes(path);
        Log caseLog;
        {
            SqlitePrefStore store(path, caseLog);
            EXPECT_FALSE(store.HasKey("key0"));
            store.SetInt("Money", 1234);
        }
        const auto moved = MovedAside(caseFolder.path);
        ASSERT_EQ(moved.size(), 1u);
        EXPECT_TRUE(ReadBytes(moved[0]) == original) << "the moved file was changed";
        // One line and no more, and it names the new place, so a player can find the old save.
        ASSERT_EQ(caseLog.Lines().size(), 1u);
        EXPECT_EQ(caseLog.Lines()[0].level, Log::Level::Warning);
        EXPECT_THAT(caseLog.Lines()[0].text, HasSubstr(moved[0].string()));

        // The fresh save must be accepted as the store's own: no second move and no further line
        // in the log.
        SqlitePrefStore reopened(path, caseLog);
        EXPECT_EQ(reopened.GetInt("Money", 0), 1234);
        EXPECT_EQ(caseLog.Lines().size(), 1u);
        EXPECT_EQ(MovedAside(caseFolder.path).size(), 1u);
    }
}

TEST_F(SqlitePrefStoreTest, NothingInASavesSchemaRunsWhenTheGameWrites) {
    WriteRealSave(Path(), 3);
    // A save handed round with a trigger that empties it at the next write.
    RunSql(Path(), "CREATE TRIGGER wipe AFTER INSERT ON prefs BEGIN DELETE FROM prefs; END;");
    {
        SqlitePrefStore store(Path(), log);
        store.SetInt("Money", 77);
    }
    // The trigger fires after the insert, so had it run, both Money and key0 would be gone.
    SqlitePrefStore reopened(Path(), log);
    EXPECT_EQ(reopened.GetInt("Money", 0), 77);
    EXPECT_TRUE(reopened.HasKey("key0"));
}

TEST_F(SqlitePrefStoreTest, TheLogOfADamagedSaveGoesWithIt) {
    WriteBytes(Path(), std::string(4096, 'x'));
    // += appends to a copy of the path without a separator, which gives "save.db-wal", the name
    // SQLite uses for the write-ahead log.
    const fs::path wal = fs::path(Path()) += "-wal";
    WriteBytes(wal, "left over log");
    {
        SqlitePrefStore store(Path(), log);
        store.SetInt("Money", 5);
    }
    const auto moved = MovedAside(folder.path);
    ASSERT_EQ(moved.size(), 1u);
    // The log follows the name of the moved save, so the two still belong together and the fresh
    // save does not start next to a foreign log.
    EXPECT_EQ(ReadBytes(fs::path(moved[0]) += "-wal"), "left over log");
    EXPECT_EQ(SqlitePrefStore(Path(), log).GetInt("Money", 0), 5);
}

// Must build the stamp just as the store does for its moved files, or the names prepared by the
// next test would collide with nothing. The stamp has 16 characters, which fit in the buffer with
// room to spare.
std::string UtcStampIn(int seconds) {
    const std::time_t when = std::time(nullptr) + seconds;
    std::tm parts{};
    gmtime_r(&when, &parts);
    char text[32];
    std::strftime(text, sizeof text, "%Y%m%dT%H%M%SZ", &parts);
    return text;
}

TEST_F(SqlitePrefStoreTest, MovingAsideNeverReplacesAFile) {
    // Names the next moves would pick first, already taken.
    std::vector<fs::path> taken;
    // Covers three seconds, so a name is taken even if the clock ticks between here and the move.
    for (int seconds : {0, 1, 2}) {
        taken.push_back(fs::path(Path()) += ".corrupt-" + UtcStampIn(seconds));
        WriteBytes(taken.back(), "taken " + std::to_string(seconds));
    }
    // Two moves in quick succession, mostly within one second, so the second one must also avoid
    // the name that the first has just used.
    for (const char* damage : {"first damage", "second damage"}) {
        WriteBytes(Path(), std::string(damage) + std::string(2000, '!'));
        SqlitePrefStore store(Path(), log);
    }
    for (int seconds : {0, 1, 2}) {
        EXPECT_EQ(ReadBytes(taken[seconds]), "taken " + std::to_string(seconds));
    }
    const auto moved = MovedAside(folder.path);
    // The three prepared files carry the marker too and are counted: 3 + 2 = 5.
    ASSERT_EQ(moved.size(), 5u);
    int first = 0;
    int second = 0;
    for (const fs::path& file : moved) {
        const std::string bytes = ReadBytes(file);
        first += bytes.starts_with("first damage") ? 1 : 0;
        second += bytes.starts_with("second damage") ? 1 : 0;
    }
    EXPECT_EQ(first, 1);
    EXPECT_EQ(second, 1);
    EXPECT_EQ(Warnings(log), 2u);
}

TEST_F(SqlitePrefStoreTest, ASaveThatCannotBeOpenedIsReportedNotMoved) {
    // A folder at the save's path is no damaged save. The store must throw and leave it where it
    // is, with no file moved aside and no warning of one.
    fs::create_directory(Path());
    EXPECT_THROW(SqlitePrefStore(Path(), log), std::runtime_error);
    EXPECT_TRUE(fs::is_directory(Path()));
    EXPECT_TRUE(MovedAside(folder.path).empty());
    EXPECT_EQ(Warnings(log), 0u);
}

TEST_F(SqlitePrefStoreTest, ASecondOpenerIsRefusedWhileTheFirstKeepsWorking) {
    SqlitePrefStore first(Path(), log);
    first.SetInt("Money", 1);
    // The first attempt uses the constructor and the second OpenPrefStore, since both ways must
    // refuse and name the path as well as the reason.
    for (int attempt = 0; attempt < 2; ++attempt) {
        try {
            auto second = attempt == 0 ? std::make_unique<SqlitePrefStore>(Path(), log)
                                       : OpenPrefStore(Path(), log);
            ADD_FAILURE() << "the second store opened";
        } catch (const std::runtime_error& error) {
            EXPECT_THAT(error.what(), HasSubstr(Path().string()));
            EXPECT_THAT(error.what(), HasSubstr("another Slicefall"));
        }
    }
    first.SetInt("Money", 2);
    EXPECT_EQ(first.GetInt("Money", 0), 2);
    // A save in use must not be taken for a damaged one: nothing is moved and nothing logged.
    EXPECT_TRUE(MovedAside(folder.path).empty());
    EXPECT_TRUE(log.Lines().empty());
}

TEST_F(SqlitePrefStoreTest, TheSaveIsFreeAgainOnceClosed) {
    { SqlitePrefStore(Path(), log).SetInt("Money", 2); }
    EXPECT_EQ(SqlitePrefStore(Path(), log).GetInt("Money", 0), 2);
}

TEST_F(SqlitePrefStoreTest, AnotherProcessIsRefusedToo) {
    SqlitePrefStore first(Path(), log);
    first.SetInt("Money", 1);
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    // The child leaves through _exit, so it runs no destructor of the fixture. TempFolder's would
    // delete the folder the parent is still using.
    if (child == 0) {
        int code = 3;
        try {
            Log childLog;
            SqlitePrefStore second(Path(), childLog);
            code = 1;
        } catch (const std::runtime_error& error) {
            // Exit code 0 stands for the expected refusal and 2 for some other error, so the
            // parent can tell them apart without the child's output.
            code = std::string(error.what()).find("another Slicefall") != std::string::npos ? 0 : 2;
        }
        ::_exit(code);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0) << "1: opened, 2: another error";
    // The child's copy of our descriptor closing with it must not have dropped our lock.
    EXPECT_THROW(SqlitePrefStore(Path(), log), std::runtime_error);
    first.SetInt("Money", 3);
    EXPECT_EQ(first.GetInt("Money", 0), 3);
}

// One frame's acknowledgement from the killed writer: its number and when it ended.
struct Ack {
    // The struct goes through the pipe as raw bytes. Both ends are forks of one program, so they
    // agree on its layout.
    std::int32_t frame = 0;
    std::int64_t steadyNanos = 0;
};

// Parent and child compare these readings, so they come from the steady clock; a change of the
// wall clock would falsify the age of an acknowledgement.
std::int64_t SteadyNanos() {
    return std::chrono::duration_cast<std::chrono::nanoseconds>(
               std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

// Reads one whole message; false once the writer is gone.
bool ReadAck(int fd, Ack& ack) {
    auto* bytes = reinterpret_cast<char*>(&ack);
    std::size_t got = 0;
    while (got < sizeof ack) {
        // A read may return only part of the message, so the loop goes on from where it stopped,
        // and an interrupted call is repeated. When this gives false, ack may be partly
        // overwritten and must not be used.
        const ssize_t n = ::read(fd, bytes + got, sizeof ack - got);
        if (n < 0 && errno == EINTR) {
            continue;
        }
        if (n <= 0) {
            return false;
        }
        got += static_cast<std::size_t>(n);
    }
    return true;
}

std::string IntegrityCheck(const fs::path& path) {
    sqlite3* db = nullptr;
    // Stays in place when the file cannot be opened or the check cannot be prepared, so neither
    // case can pass for the "ok" that SQLite gives for a sound file.
    std::string result = "cannot open";
    if (sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
        sqlite3_stmt* check = nullptr;
        if (sqlite3_prepare_v2(db, "PRAGMA integrity_check", -1, &check, nullptr) == SQLITE_OK) {
            result.clear();
            while (sqlite3_step(check) == SQLITE_ROW) {
                result += reinterpret_cast<const char*>(sqlite3_column_text(check, 0));
            }
        }
        // Also reached when the preparation failed. The statement is then null, which SQLite
        // accepts here, as it does a null connection in the close.
        sqlite3_finalize(check);
    }
    sqlite3_close(db);
    return result;
}

// Written by frame i of the killed writer: some frames span several pages, so a commit cut
// short must vanish as a whole.
std::string KillText(std::int32_t i) {
    // The padding goes from 0 to 9,000 bytes: frame 6 adds 6 * 1500, frame 7 none. std::abs keeps
    // the -1 of a missing Check from turning into a huge length.
    return "value " + std::to_string(i) + " " +
           std::string(static_cast<std::size_t>(std::abs(i % 7)) * 1500, '#');
}

// The writer runs in a child process, a frame a millisecond. It goes on from what the save
// holds, reports that first, then writes Counter, Text and Check for each next frame and
// reports the frame once it has ended. The kill lands a random delay after the start; a fixed
// seed keeps the delays of a failing run. Whatever was acknowledged a commit interval (and a
// margin for the commit itself) before the kill must be on disk, and no frame half of it.
TEST_F(SqlitePrefStoreTest, AProcessKilledWhileWritingKeepsWholeFramesUpToACommitInterval) {
    constexpr std::uint32_t SEED = 20261223;
    constexpr int KILLS = 24;
    // Under the sanitizers the writer runs several times slower: the commit gets a wider
    // margin, and the kills come that much later so that most still prove something.
    constexpr auto MARGIN = std::chrono::milliseconds(100 * SLICEFALL_SLOWDOWN);
    // With a slowdown of 1 the kills land 400 to 900 ms after the writer's first report.
    constexpr int MIN_DELAY_MS = 300 + static_cast<int>(MARGIN.count());
    constexpr int MAX_DELAY_MS = 800 + static_cast<int>(MARGIN.count());
    const std::int64_t keptIfOlderThan =
        std::chrono::nanoseconds(SaveWriter::INTERVAL + MARGIN).count();
    SCOPED_TRACE("seed " + std::to_string(SEED));
    std::mt19937 random(SEED);
    std::uniform_int_distribution<int> delays(MIN_DELAY_MS, MAX_DELAY_MS);
    {
        // Frame 0 is in the save before the first fork, and this store is closed by then, so the
        // child can take the save for itself.
        SqlitePrefStore store(Path(), log);
        store.SetInt("Counter", 0);
        store.SetString("Text", KillText(0));
        store.SetInt("Check", 0);
    }
    // The frame found in the save after the last kill. The next writer has to start from exactly
    // this one.
    std::int32_t kept = 0;
    int killsWithAnOldAck = 0;
    for (int kill = 0; kill < KILLS; ++kill) {
        const int delay = delays(random);
        SCOPED_TRACE("kill " + std::to_string(kill) + " after " + std::to_string(delay) + " ms");
        int acks[2];
        ASSERT_EQ(::pipe(acks), 0);
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            ::close(acks[0]);
            try {
                Log childLog;
                SqlitePrefStore store(Path(), childLog);
                // The first message carries what the save held before this child wrote anything.
                Ack ack{store.GetInt("Check", -1), SteadyNanos()};
                while (::write(acks[1], &ack, sizeof ack) == sizeof ack) {
                    ++ack.frame;
                    store.SetInt("Counter", ack.frame);
                    store.SetString("Text", KillText(ack.frame));
                    store.SetInt("Check", ack.frame);
                    // The acknowledgement goes out only after EndFrame has returned, so the parent
                    // does not hear of a frame the store was not yet given. Check is set last, but
                    // all three values belong to the one frame.
                    store.EndFrame();
                    ack.steadyNanos = SteadyNanos();
                    std::this_thread::sleep_for(std::chrono::milliseconds(1));
                }
            } catch (...) {
            }
            ::_exit(1);
        }
        ::close(acks[1]);
        // The parent's own write end is closed by now. If it were open, the reads below would wait
        // for ever after the child's death, since a pipe ends only when its last writer is gone.
        Ack started;
        const bool running = ReadAck(acks[0], started);
        if (running) {
            // Counted from the writer's first report and not from the fork, so a slow start does
            // not use up the delay.
            std::this_thread::sleep_for(std::chrono::milliseconds(delay));
        }
        // Taken just before the signal, so the ages worked out from it come out a little short and
        // the test does not ask for a frame too many.
        const std::int64_t killedAt = SteadyNanos();
        ::kill(child, SIGKILL);
        int status = 0;
        // Waits for the child to be gone before the pipe is drained, so no message can be added
        // and the child's hold on the save has ended.
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        std::int32_t mustHave = started.frame;
        std::int32_t last = started.frame;
        Ack ack;
        // last becomes the newest frame reported and mustHave the newest that is old enough. Were
        // keptIfOlderThan 600 ms and the kill at 900 ms, mustHave would be the last frame that
        // ended by 300 ms.
        while (ReadAck(acks[0], ack)) {
            last = ack.frame;
            if (ack.steadyNanos <= killedAt - keptIfOlderThan) {
                mustHave = ack.frame;
            }
        }
        ::close(acks[0]);
        // Checked only now that the child is reaped and the pipe closed, so a failure leaves
        // neither behind.
        ASSERT_TRUE(running) << "the writer did not start";
        ASSERT_TRUE(WIFSIGNALED(status)) << "the writer stopped by itself";
        EXPECT_EQ(started.frame, kept) << "the writer did not find the last check read back";
        // Counts the kills that demanded more than the starting frame; the others would pass even
        // if nothing had been written.
        killsWithAnOldAck += mustHave > started.frame ? 1 : 0;

        {
            SqlitePrefStore store(Path(), log);
            const std::int32_t counter = store.GetInt("Counter", -1);
            const std::string text = store.GetString("Text", "");
            const std::int32_t check = store.GetInt("Check", -1);
            EXPECT_GE(check, mustHave);
            // The frame after the last acknowledged one may have been committed just before
            // the kill came between its end and its acknowledgement.
            EXPECT_LE(check, last + 1);
            // Counter, Text and Check were set in one frame, so any difference among them means
            // that a frame was kept in part.
            EXPECT_EQ(counter, check);
            EXPECT_TRUE(text == KillText(check))
                << text.substr(0, 20) << "... (" << text.size() << " bytes)";
            kept = check;
        }
        EXPECT_EQ(IntegrityCheck(Path()), "ok");
        EXPECT_TRUE(log.Lines().empty()) << log.Lines().front().text;
        EXPECT_TRUE(MovedAside(folder.path).empty());
        // Stops at the first failure, because later writers would go on from a broken save and
        // hide which kill caused it.
        if (HasFailure()) {
            break;
        }
    }
    // Most kills must come late enough to prove something.
    EXPECT_GE(killsWithAnOldAck, KILLS / 2);
}

TEST_F(SqlitePrefStoreTest, FramesCoalesceIntoFewCommitsAndFlushWaitsForTheDisk) {
    SqlitePrefStore store(Path(), log);
    for (int frame = 0; frame < 200; ++frame) {
        store.SetInt("Money", frame);
        store.SetFloat("LevelProgress", static_cast<float>(frame));
        store.EndFrame();
    }
    store.Flush();
    // 200 frames handed over in far less than a commit interval: a few transactions at most.
    EXPECT_LE(store.Commits(), 3u);
    // Frames a millisecond apart, as a game hands them over: the writer wakes for its commits
    // (the interval due, the first frame after a quiet spell, a flush), not for each frame.
    const std::uint64_t wakeups = store.WriterWakeups();
    const std::uint64_t commits = store.Commits();
    for (int frame = 0; frame < 100; ++frame) {
        store.SetInt("Money", 1000 + frame);
        store.EndFrame();
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    store.Flush();
    // Allows two wakeups for each commit and two more: 3 commits permit 8, while waking for each
    // frame would take about 100.
    EXPECT_LE(store.WriterWakeups() - wakeups, 2 * (store.Commits() - commits) + 2);
    // A second connection sees only what is committed, so it proves that Flush waited for the
    // file; the store itself might answer from memory.
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open_v2(Path().c_str(), &db, SQLITE_OPEN_READONLY, nullptr), SQLITE_OK);
    sqlite3_stmt* read = nullptr;
    ASSERT_EQ(
        sqlite3_prepare_v2(db, "SELECT value FROM prefs WHERE key = 'Money'", -1, &read, nullptr),
        SQLITE_OK);
    ASSERT_EQ(sqlite3_step(read), SQLITE_ROW);
    EXPECT_EQ(sqlite3_column_int(read, 0), 1099);
    sqlite3_finalize(read);
    sqlite3_close(db);
}

// The game's kill test follows the save through this: each frame that changed something is
// seen once, as it ends, with every change and nothing the frame did not change.
TEST_F(SqlitePrefStoreTest, TheWatcherSeesEachFramesChangesOnceAsItEnds) {
    SqlitePrefStore store(Path(), log);
    std::vector<std::string> seen;
    store.SetFrameWatcher([&](const SaveBatch& frame) { seen.push_back(frame.Json()); });
    store.SetInt("Money", 1000);
    store.SetFloat("LevelProgress", 0.1f);
    store.SetString("Name", "a \"b\"");
    store.SetFloat("Odd", std::numeric_limits<float>::quiet_NaN());
    store.SetFloat("Far", -std::numeric_limits<float>::infinity());
    store.EndFrame();
    EXPECT_EQ(seen.size(), 1u) << "before the frame ended";
    store.SetInt("Money", 1000);  // unchanged
    // This frame sets a value that is already there, so it must add no entry. Four frames end in
    // this test and three are seen.
    store.EndFrame();
    store.SetInt("Money", 900);
    store.DeleteKey("Name");
    store.EndFrame();
    store.DeleteAll();
    // Set after DeleteAll in the same frame, so the entry has to report the clearing and this one
    // key, in that order of effect.
    store.SetInt("Money", 5);
    // Flush ends the open frame as well: the third entry appears without a call to EndFrame.
    store.Flush();
    // Each value is a pair of its kind and itself, with 0 for an int, 1 for a float and 2 for a
    // text. JSON has no number for NaN or infinity, so these two appear as text.
    EXPECT_THAT(seen, ::testing::ElementsAre(
                          R"({"clear":false,"set":{"Far":[1,"-inf"],"LevelProgress":[1,0.1],)"
                          R"("Money":[0,1000],"Name":[2,"a \"b\""],"Odd":[1,"nan"]},"delete":[]})",
                          R"({"clear":false,"set":{"Money":[0,900]},"delete":["Name"]})",
                          R"({"clear":true,"set":{"Money":[0,5]},"delete":[]})"));
}

TEST_F(SqlitePrefStoreTest, TheLogStaysShortAndIsCheckpointedOffTheGameThread) {
    SqlitePrefStore store(Path(), log);
    const fs::path wal = Path().string() + "-wal";
    std::uintmax_t longest = 0;
    // Writes 40 * 100,000 bytes, about 4 MB in all. A log that was not started over would grow far
    // beyond the 600,000 allowed below.
    for (int frame = 0; frame < 40; ++frame) {
        // About 100 pages a commit, so the log passes its bound every few commits.
        store.SetString("Big", std::string(100'000, static_cast<char>('a' + frame % 26)));
        store.Flush();
        std::error_code ignored;
        // If the log is missing, this form returns the largest possible size, so the bound below
        // then fails instead of passing by accident.
        longest = std::max(longest, fs::file_size(wal, ignored));
    }
    EXPECT_GT(store.BackgroundCheckpoints(), 5u);
    // The bound, one commit past it, and the log's own headers.
    EXPECT_LT(longest, std::uintmax_t{600'000});
    // The last frame is 39 and 39 % 26 is 13, so the text consists of the letter n.
    EXPECT_EQ(store.GetString("Big", "").front(), 'a' + 39 % 26);
}

// The save on a tiny file system that fills, then grows: nothing the game wrote meanwhile may
// be lost. Needs root for the mount; CI runs as root.
TEST_F(SqlitePrefStoreTest, WritesThatFailOnAFullDiskReachTheFileOnceItHasRoom) {
    const fs::path mount = folder.path / "disk";
    fs::create_directories(mount);
    const std::string mountCommand = "mount -t tmpfs -o size=200k tmpfs " + mount.string();
    if (::geteuid() != 0 || std::system(mountCommand.c_str()) != 0) {
        GTEST_SKIP() << "needs root to mount a small tmpfs";
    }
    // Declared ahead of the stores in this test, so it is destroyed after them, and still before
    // the fixture removes the folder. The lazy unmount detaches the disk even if something is
    // using it.
    struct Unmount {
        fs::path path;
        ~Unmount() { std::system(("umount -l " + path.string()).c_str()); }
    } unmount{mount};
    const fs::path save = mount / "save.db";
    // Mirrors what the game wrote, whether or not it reached the disk, and is what the save must
    // hold in the end.
    std::map<std::string, std::string> expected;
    {
        SqlitePrefStore store(save, log);
        int frame = 0;
        // Writes until the store reports the failure. At 8,000 bytes a value, about 25 fit into
        // 200k at the very most, so the limit of 100 only ends a loop in which no error is
        // reported.
        for (; frame < 100 && !log.Contains("cannot write to the save"); ++frame) {
            const std::string key = "Upgrade" + std::to_string(frame);
            expected[key] = std::string(8'000, static_cast<char>('a' + frame % 26));
            store.SetString(key, expected[key]);
            // Flushing each value brings the failure to light in the frame that caused it.
            store.Flush();
        }
        ASSERT_TRUE(log.Contains("cannot write to the save")) << "the disk never filled";
        EXPECT_EQ(log.Count("cannot write to the save"), 1u);
        // The game goes on in memory meanwhile, and rewrites one key.
        for (int more = 0; more < 5; ++more, ++frame) {
            const std::string key = "Upgrade" + std::to_string(frame);
            expected[key] = "bought while full " + std::to_string(more);
            store.SetString(key, expected[key]);
            store.EndFrame();
        }
        expected["Upgrade0"] = "changed while full";
        // This key was already written while there was room, so the file may hold its old value,
        // and the newer one has to win later.
        store.SetString("Upgrade0", expected["Upgrade0"]);
        store.Flush();
        EXPECT_EQ(log.Count("cannot write to the save"), 1u) << "said once, not every frame";
        for (const auto& [key, value] : expected) {
            EXPECT_EQ(store.GetString(key, ""), value) << key;
        }
        // The remount enlarges the same file system in place, so the save on it stays open and
        // unchanged.
        ASSERT_EQ(std::system(("mount -o remount,size=100m " + mount.string()).c_str()), 0);
        // Nothing new is set from here on. What failed earlier must be written again without a
        // further change to set it off, and the wait gives the writer one interval for that.
        store.EndFrame();
        std::this_thread::sleep_for(SaveWriter::INTERVAL + std::chrono::milliseconds(100));
        store.Flush();
        EXPECT_TRUE(log.Contains("is being written again"));
    }
    EXPECT_EQ(IntegrityCheck(save), "ok");
    SqlitePrefStore reopened(save, log);
    for (const auto& [key, value] : expected) {
        EXPECT_EQ(reopened.GetString(key, "absent"), value) << key;
    }
}

TEST_F(SqlitePrefStoreTest, AReadOnlySaveSaysAtOpenThatNothingWillBeKept) {
    {
        SqlitePrefStore store(Path(), log);
        store.SetInt("Money", 5000);
    }
    const std::string before = ReadBytes(Path());
    // Root writes through file modes, so for root the file is bound over itself read-only.
    struct Unmount {
        fs::path path;
        // Does nothing while path is empty, that is, unless the bind below succeeded. It runs
        // before the fixture removes the folder, which could not delete a mounted file.
        ~Unmount() {
            if (!path.empty()) {
                std::system(("umount -l " + path.string()).c_str());
            }
        }
    } unmount;
    if (::geteuid() == 0) {
        const std::string bind = "mount --bind " + Path().string() + " " + Path().string() +
                                 " && mount -o remount,ro,bind " + Path().string();
        if (std::system(bind.c_str()) != 0) {
            GTEST_SKIP() << "root here cannot bind the save read-only";
        }
        unmount.path = Path();
    } else {
        fs::permissions(Path(), fs::perms::owner_read | fs::perms::group_read);
    }
    // A log of its own, so the counts below hold only what the read-only session says.
    Log readOnlyLog;
    {
        SqlitePrefStore store(Path(), readOnlyLog);
        ASSERT_EQ(readOnlyLog.Lines().size(), 1u) << "one line, before the first frame";
        EXPECT_EQ(readOnlyLog.Lines().front().level, Log::Level::Error);
        EXPECT_THAT(readOnlyLog.Lines().front().text,
                    HasSubstr("is read-only: the game plays on, but nothing of this session will "
                              "be kept"));
        EXPECT_EQ(store.GetInt("Money", 0), 5000);
        store.SetInt("Money", 7000);
        store.EndFrame();
        store.Flush();
        EXPECT_EQ(store.GetInt("Money", 0), 7000) << "play goes on from memory";
        EXPECT_EQ(readOnlyLog.Lines().size(), 1u) << "no promise to write it later";
    }
    // Comes from closing the store with a change that was never written; the line given at the
    // opening is not repeated.
    EXPECT_EQ(readOnlyLog.Count("is read-only: this session's changes are lost"), 1u);
    EXPECT_EQ(ReadBytes(Path()), before);
}

TEST_F(SqlitePrefStoreTest, ARowReadsAsWhatItHoldsAndOneOfNoKnownKindIsNamedInAWarning) {
    WriteRealSave(Path(), 1);
    // Planted by hand, since the store would not write such rows: a known kind with a value of
    // another type, kinds that do not exist, and values that are no number or text at all, a blob
    // or NULL.
    RunSql(Path(),
           "INSERT INTO prefs VALUES ('odd kind', 7, 1), ('int as text', 0, '5000'),"
           " ('too big', 0, 5000000000), ('float as blob', 1, x'00'), ('int null', 0, NULL),"
           " ('kind 42', 42, 'text'), ('text kind', 'abc', 2.5), ('blob of kind 42', 42, x'00');");
    SqlitePrefStore store(Path(), log);
    // One warning for each group and not for each row. The keys "int as text" and "too big" are in
    // neither, because their kind is known and their value can be read.
    EXPECT_EQ(Warnings(log), 2u);
    // In the order of the keys, which is the table's.
    EXPECT_TRUE(
        log.Contains("ignored 3 entries that hold no value of a known kind: "
                     "\"blob of kind 42\", \"float as blob\", \"int null\""));
    EXPECT_TRUE(
        log.Contains("3 entries have a kind this game does not know and are read by the "
                     "value they hold: \"kind 42\", \"odd kind\", \"text kind\""));
    EXPECT_EQ(store.GetString("kind 42", ""), "text");
    EXPECT_EQ(store.GetFloat("text kind", 0.0f), 2.5f);
    EXPECT_TRUE(store.HasKey("key0"));
    // The kind 7 says nothing to the store, so the value decides: it is an integer and reads as
    // one.
    EXPECT_EQ(store.GetInt("odd kind", -1), 1);
    EXPECT_EQ(store.GetInt("int as text", -1), 5000);
    // Wider than an int, yet whole: a long reads it.
    EXPECT_EQ(store.GetInt("too big", -1), -1);
    // 5,000,000,000 is above the largest int, 2,147,483,647, so GetInt gives the default, yet all
    // the digits are still there as text.
    EXPECT_EQ(store.GetString("too big", ""), "5000000000");
    EXPECT_FALSE(store.HasKey("float as blob"));
    // An odd row can be replaced and deleted like any other key.
    store.SetInt("too big", 5);
    store.DeleteKey("odd kind");
    EXPECT_EQ(store.GetInt("too big", -1), 5);
    EXPECT_TRUE(MovedAside(folder.path).empty());
}

TEST_F(SqlitePrefStoreTest, AKeyOfTerminalEscapesIsShownEscaped) {
    WriteRealSave(Path(), 1);
    // char(27), char(7) and char(10) are escape, bell and newline. The row holds a blob under the
    // kind of a float, so it is ignored and its key has to be printed in the warning.
    RunSql(Path(),
           "INSERT INTO prefs VALUES (char(27) || ']0;owned' || char(7) || char(27) ||"
           " '[2J' || char(10) || 'forged', 1, x'00');");
    SqlitePrefStore store(Path(), log);
    EXPECT_TRUE(
        log.Contains("ignored 1 entries that hold no value of a known kind: "
                     "\"\\x1b]0;owned\\x07\\x1b[2J\\nforged\""))
        << log.Lines().back().text;
}

// Everything in folder, for telling what an opening left behind.
std::vector<fs::path> Contents(const fs::path& folder) {
    std::vector<fs::path> found;
    for (const auto& entry : fs::recursive_directory_iterator(folder)) {
        found.push_back(entry.path());
    }
    // A folder is listed in no fixed order, so sorting is what makes two listings comparable.
    std::sort(found.begin(), found.end());
    return found;
}

TEST_F(SqlitePrefStoreTest, APathThatCannotHoldASaveIsRefusedAndNothingIsMade) {
    WriteBytes(folder.path / "file", "x");
    fs::create_directories(folder.path / "folder");
    ASSERT_EQ(::mkfifo((folder.path / "fifo").c_str(), 0600), 0);
    const std::vector<fs::path> before = Contents(folder.path);
    // The messages are compared in full, paths included. The entry that ends in an empty part
    // names the folder with a trailing separator and must be recognised as a folder too.
    const struct {
        fs::path path;
        std::string said;
    } cases[] = {
        {folder.path / "missing" / "deeper" / "save.db",
         "the folder '" + (folder.path / "missing" / "deeper").string() + "' of the save '" +
             (folder.path / "missing" / "deeper" / "save.db").string() +
             "' does not exist; create it first"},
        {folder.path / "file" / "save.db",
         "'" + (folder.path / "file").string() + "', where the save '" +
             (folder.path / "file" / "save.db").string() + "' would be, is not a folder"},
        {folder.path / "folder",
         "the save '" + (folder.path / "folder").string() + "' is a folder, not a file"},
        {folder.path / "folder" / "",
         "the save '" + (folder.path / "folder" / "").string() + "' is a folder, not a file"},
        {folder.path / "fifo",
         "the save '" + (folder.path / "fifo").string() + "' is not a regular file"},
    };
    for (const auto& c : cases) {
        try {
            SqlitePrefStore store(c.path, log);
            ADD_FAILURE() << c.path << " opened";
        } catch (const std::runtime_error& e) {
            EXPECT_EQ(e.what(), c.said);
        }
        // Checked after each refusal, so a missing folder, a lock or an empty save made on the way
        // would be noticed at the case that made it.
        EXPECT_EQ(Contents(folder.path), before) << c.path;
    }
}

TEST_F(SqlitePrefStoreTest, ARefusedStartRemovesWhatItMadeAndAClosedOneItsLock) {
    // A name SQLite follows into a folder that is not there: refused once the lock is taken.
    fs::create_symlink(folder.path / "gone" / "save.db", Path());
    const std::vector<fs::path> before = Contents(folder.path);
    EXPECT_THROW(SqlitePrefStore(Path(), log), std::runtime_error);
    EXPECT_EQ(Contents(folder.path), before);

    // Removes the link itself, so the next store creates a plain file at this path.
    fs::remove(Path());
    { SqlitePrefStore(Path(), log).SetInt("Money", 3); }
    // Nothing but the save is left after a proper close, neither its lock nor SQLite's log.
    EXPECT_EQ(Contents(folder.path), std::vector<fs::path>{Path()});
    // A lock file left by a game that was killed stays, and still locks.
    WriteBytes(SaveFileLock::LockPathFor(Path()), "");
    {
        // The store takes over the lock file it finds. It must still shut out a second store, and
        // on closing it leaves that file in place.
        SqlitePrefStore store(Path(), log);
        EXPECT_THROW(SqlitePrefStore(Path(), log), std::runtime_error);
    }
    EXPECT_TRUE(fs::exists(SaveFileLock::LockPathFor(Path())));
}

// A save's folder or file deleted while the game plays: the game writes the whole save again at
// its path, or says plainly that nothing is kept, both as it happens and at the end.
TEST_F(SqlitePrefStoreTest, ASaveDeletedWhileTheGamePlaysIsWrittenAgainAtItsPath) {
    const fs::path save = folder.path / "profile" / "save.db";
    // noticedByFlush says whether the test flushes after the damage. Where it does not, closing
    // the store is the first chance to see that the file is gone.
    const struct {
        const char* name;
        std::function<void()> spoil;
        bool noticedByFlush;
    } cases[] = {
        {"its folder removed", [&] { fs::remove_all(save.parent_path()); }, true},
        {"the file removed", [&] { fs::remove(save); }, true},
        // Noticed at the end alone, as a game quits.
        {"its folder removed just before the end", [&] { fs::remove_all(save.parent_path()); },
         false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Starts each case with an empty profile folder, also where the case before removed it.
        fs::remove_all(save.parent_path());
        fs::create_directories(save.parent_path());
        Log caseLog;
        {
            SqlitePrefStore store(save, caseLog);
            store.SetInt("Money", 10);
            // Not touched again after the save is deleted, so only a rewrite of the whole save,
            // and not of the latest changes, can bring it back.
            store.SetString("0_Properties", "{}");
            store.Flush();
            c.spoil();
            store.SetInt("Money", 20);
            store.SetFloat("LevelProgress", 0.5f);
            if (c.noticedByFlush) {
                store.Flush();
                EXPECT_TRUE(fs::exists(save)) << "not written again until the end";
                // Set after the save was written again, so it has to land in the new file and not
                // in the deleted one.
                store.SetInt("Money", 30);
            }
        }
        EXPECT_EQ(caseLog.Count("was deleted while the game ran; wrote it again there"), 1u);
        EXPECT_EQ(IntegrityCheck(save), "ok");
        SqlitePrefStore reopened(save, caseLog);
        EXPECT_EQ(reopened.GetInt("Money", 0), c.noticedByFlush ? 30 : 20);
        EXPECT_EQ(reopened.GetString("0_Properties", ""), "{}");
        EXPECT_EQ(reopened.GetFloat("LevelProgress", 0.0f), 0.5f);
    }
}

TEST_F(SqlitePrefStoreTest, ASaveThatCannotBeWrittenAgainIsSaidLostAndOneReplacedIsLeftAlone) {
    const fs::path save = folder.path / "profile" / "save.db";
    {
        // Its folder gone, and a file where the folder was: there is nowhere to write it.
        fs::create_directories(save.parent_path());
        Log caseLog;
        {
            SqlitePrefStore store(save, caseLog);
            store.SetInt("Money", 10);
            store.Flush();
            fs::remove_all(save.parent_path());
            // With a plain file in the folder's place, the path cannot be made again, so the store
            // can only report the loss.
            WriteBytes(save.parent_path(), "not a folder");
            store.SetInt("Money", 20);
            store.Flush();
            EXPECT_EQ(caseLog.Count("nothing of this game is kept"), 1u);
            // One more change after the loss was reported: it adds no line of its own, and the
            // second report comes from closing the store.
            store.SetInt("Money", 30);
            store.EndFrame();
        }
        EXPECT_EQ(caseLog.Count("it was deleted while the game ran and cannot be written again"),
                  2u)
            << "said when noticed and again at the end";
        EXPECT_EQ(ReadBytes(save.parent_path()), "not a folder");
        // Clears the way for the second part, which needs a folder under this name.
        fs::remove(save.parent_path());
    }
    {
        // Another file moved into its place: that file is someone's and stays as it is.
        fs::create_directories(save.parent_path());
        Log caseLog;
        {
            SqlitePrefStore store(save, caseLog);
            store.SetInt("Money", 10);
            store.Flush();
            const fs::path other = folder.path / "other.db";
            WriteBytes(other, "a backup put back");
            // The rename puts a different file at the path, while the one the store opened no
            // longer has that name. The store must notice that the path is taken and not merely
            // that its own file is gone.
            fs::rename(other, save);
            store.SetInt("Money", 20);
            store.Flush();
        }
        EXPECT_EQ(caseLog.Count("another file took its place while the game ran; nothing of this "
                                "game is kept"),
                  2u);
        EXPECT_EQ(ReadBytes(save), "a backup put back");
    }
}

TEST_F(SqlitePrefStoreTest, AFolderThatExistsTakesANewSave) {
    const fs::path nested = folder.path / "data" / "slicefall" / "save.db";
    // The test makes the folders itself, since the store refuses a path whose folder is missing.
    fs::create_directories(nested.parent_path());
    { SqlitePrefStore(nested, log).SetInt("Money", 9); }
    EXPECT_TRUE(fs::is_regular_file(nested));
    EXPECT_EQ(SqlitePrefStore(nested, log).GetInt("Money", 0), 9);
}

TEST(OpenPrefStoreTest, MemoryNameGivesAMemoryStoreAndAPathAFile) {
    TempFolder folder;
    Log log;
    // The temporary store lives until the end of the statement, so the pointer is compared before
    // the store is destroyed.
    EXPECT_NE(dynamic_cast<MemoryPrefStore*>(OpenPrefStore(":memory:", log).get()), nullptr);
    const fs::path path = folder.path / "save.db";
    const auto store = OpenPrefStore(path, log);
    const auto* file = dynamic_cast<SqlitePrefStore*>(store.get());
    ASSERT_NE(file, nullptr);
    EXPECT_EQ(file->Path(), path);
}

TEST(DefaultSavePathTest, FollowsTheDataHomeRules) {
    // The first folder is used only if it is an absolute path; unset, empty and relative ones fall
    // back to .local/share under home. Home may be missing as long as the first is usable, as the
    // last row shows.
    const struct {
        const char* xdg;
        const char* home;
        const char* expected;
    } cases[] = {
        {"/data", "/home/u", "/data/slicefall/save.db"},
        {nullptr, "/home/u", "/home/u/.local/share/slicefall/save.db"},
        {"", "/home/u", "/home/u/.local/share/slicefall/save.db"},
        {"relative/data", "/home/u", "/home/u/.local/share/slicefall/save.db"},
        {"/data", nullptr, "/data/slicefall/save.db"},
    };
    for (const auto& row : cases) {
        EXPECT_EQ(DefaultSavePath(row.xdg, row.home), fs::path(row.expected))
            << (row.xdg != nullptr ? row.xdg : "(unset)");
    }
    EXPECT_THROW(DefaultSavePath(nullptr, nullptr), std::runtime_error);
    // The folder this form gives depends on where the test runs, so only the file name is checked.
    EXPECT_EQ(DefaultSavePath().filename(), "save.db");
}

}  // namespace
}  // namespace slicefall
