/*
 * Spoils one value of a good save, or stores one value in an unusual form, then checks that the
 * game reads something usable. In the table-driven tests, a row's SQL edits a private copy of the
 * save, a real game plays three seconds over it, and the row's own check runs while that game is
 * alive. Warnings are counted over the engine's log and the store's log together, and the stored
 * value is compared only after the game is gone. The same table runs twice, over the SQLite file
 * and over the browser's text made from it. The later tests read single values, mostly without a
 * scene.
 */
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <cmath>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>

#include <unistd.h>

#include "backends/sqlite/SqlitePrefStore.h"
#include "backends/web/BrowserPrefStore.h"
#include "backends/web/BrowserSaveText.h"
#include "BrowserTextOfSave.h"
#include "engine/core/Log.h"
#include "engine/data/DataFile.h"
#include "game/playfield/cutters/Cutter.h"
#include "game/playfield/cutters/CuttersSystem.h"
#include "game/progression/PrefKeys.h"
#include "game/progression/PrefManager.h"
#include "game/progression/ResourceManager.h"
#include "game/progression/SystemManager.h"
#include "game/screens/popups/OfflineRewardsPopUp.h"
#include "game/screens/popups/UIManager.h"
#include "game/startup/MainSceneBuilder.h"
#include "support/PageStorage.h"
#include "TappedGame.h"

namespace slicefall {
namespace {

namespace fs = std::filesystem;

const fs::path kGameData = fs::path(SLICEFALL_DATA_DIR) / "game.json";
// Level 12, six cutters, both lessons done: a good save to spoil one value of.
const fs::path kGoodSave = fs::path(SLICEFALL_TEST_DATA) / "level12-six-cutters.db";

// The ASSERT macros leave only this helper, so after a failed edit the calling test is marked
// failed but runs on.
void RunSql(const fs::path& path, const std::string& sql) {
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(path.c_str(), &db), SQLITE_OK);
    char* error = nullptr;
    const int rc = sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &error);
    // The message is copied before its buffer is freed, and the database is closed before the
    // result is asserted, so a failing statement doesn't keep the file open. Freeing a null
    // message does nothing.
    const std::string message = error != nullptr ? error : "";
    sqlite3_free(error);
    sqlite3_close(db);
    ASSERT_EQ(rc, SQLITE_OK) << message;
}

// The row as SQLite holds it: its kind, storage class and value as text.
std::string Row(const fs::path& path, const std::string& key) {
    sqlite3* db = nullptr;
    // This text stays when the file can't be opened or has no such key, so a row that play deleted
    // compares unequal to the spoilt one. Having the storage class in the result also shows a
    // rewrite that keeps the digits but turns text into an integer.
    std::string row = "(none)";
    if (sqlite3_open(path.c_str(), &db) == SQLITE_OK) {
        sqlite3_stmt* statement = nullptr;
        sqlite3_prepare_v2(db, "SELECT kind, typeof(value), value FROM prefs WHERE key = ?1", -1,
                           &statement, nullptr);
        sqlite3_bind_text(statement, 1, key.c_str(), -1, SQLITE_TRANSIENT);
        if (sqlite3_step(statement) == SQLITE_ROW) {
            // SQLite gives a null pointer for an SQL NULL, which must not be added to a
            // std::string; LevelProgressNull stores such a value. The blob x'00' comes back as an
            // empty C string, so its row simply ends after the class.
            const auto* value = reinterpret_cast<const char*>(sqlite3_column_text(statement, 2));
            row = std::to_string(sqlite3_column_int(statement, 0)) + " " +
                  reinterpret_cast<const char*>(sqlite3_column_text(statement, 1)) + " " +
                  (value != nullptr ? value : "NULL");
        }
        // The statement has to go before the connection: sqlite3_close refuses while one is still
        // unfinalized.
        sqlite3_finalize(statement);
    }
    // Outside the if, because sqlite3_open normally hands back a handle even when it fails, and
    // that handle needs closing too.
    sqlite3_close(db);
    return row;
}

// Counts warnings that hold the key inside double quotes. The quotes matter: without them a search
// for 0_Properties would also hit 10_Properties. Each comparison is a bool, so it adds 0 or 1.
std::size_t LinesNaming(const Log& log, const std::string& key) {
    std::size_t count = 0;
    for (const Log::Line& line : log.Lines()) {
        count += line.level == Log::Level::Warning &&
                 line.text.find("\"" + key + "\"") != std::string::npos;
    }
    return count;
}

// Whether the engine's log warned about key, saying `what`.
bool Warned(Engine& engine, const std::string& key, const std::string& what) {
    for (const Log::Line& line : engine.GetLog().Lines()) {
        // Key and phrase must meet in the same line, so a fitting phrase in a warning about
        // another key doesn't count.
        if (line.level == Log::Level::Warning &&
            line.text.find("\"" + key + "\"") != std::string::npos &&
            line.text.find(what) != std::string::npos) {
            return true;
        }
    }
    return false;
}

// Looks the expected number up in the cutter's own tables, so the checks follow the game data
// instead of repeating its figures. An unknown id throws and fails the test, where a returned zero
// could be mistaken for a table value.
float TableValue(Cutter& cutter, const std::string& id, int level) {
    for (const PropertyAndUpgrade& table : cutter.PropertiesAndUpgrades()) {
        if (table.id == id) {
            return table.GetPropertyAt(level).value;
        }
    }
    throw std::runtime_error("no table " + id);
}

Cutter& FirstCutter(Engine& engine) {
    return *CuttersSystem::Instance(engine)->Cutters().at(0);
}

// One way to spoil the save. The name becomes both the test's suffix and part of a folder name, so
// it must be unique in the table and hold only letters, digits and underscores. The key must be
// the one the SQL touches: it selects the row to compare and the name looked for in the warnings.
struct BadValue {
    const char* name;
    std::string key;
    // How the value was spoilt, by hand, in the good save.
    std::string sql;
    // Whether play leaves the spoilt row alone for these few seconds (some keys are written
    // every frame, and that is play writing a new value).
    bool rowKept;
    // What the game does with it.
    std::function<void(Engine&)> check;
};

// The second argument is pasted in as raw SQL after SET, so text values bring their own quotes. An
// UPDATE for an absent key succeeds and changes nothing, which is why some rows below use INSERT
// to add theirs.
std::string Set(const std::string& key, const std::string& kindAndValue) {
    return "UPDATE prefs SET " + kindAndValue + " WHERE key = '" + key + "'";
}

// SQL's replace() changes each occurrence and silently leaves the text alone when there is none,
// so the searched piece must match the saved JSON character for character. A number at its end
// also matches the front of a longer one, as 35 does in 350; the Earnings row includes the closing
// brace to rule that out.
std::string Properties(const std::string& key, const std::string& from, const std::string& to) {
    return "UPDATE prefs SET value = replace(value, '" + from + "', '" + to + "') WHERE key = '" +
           key + "'";
}

const BadValue kBadValues[] = {
    {"CompletedLevelAtTheTopOfInt", "CompletedLevel", Set("CompletedLevel", "value = 2147483647"),
     true,
     [](Engine& engine) {
         // The cap is 2147483646, one below the top of a 32-bit int, so adding one to the
         // completed level still fits. Finishing another level from there must leave the count at
         // the cap, and the reward stops at the int's maximum instead of wrapping.
         EXPECT_EQ(SystemManager::CompletedLevel(engine), PrefKeys::MAX_COMPLETED_LEVEL);
         SystemManager::SetLevelProgress(engine, 1.0f);
         SystemManager::CompleteLevel(engine);
         EXPECT_EQ(SystemManager::CompletedLevel(engine), PrefKeys::MAX_COMPLETED_LEVEL);
         EXPECT_EQ(SystemManager::GetRewardAmount(engine),
                   std::numeric_limits<std::int32_t>::max());
     }},
    {"NegativeCompletedLevel", "CompletedLevel", Set("CompletedLevel", "value = -5"), true,
     [](Engine& engine) {
         EXPECT_EQ(SystemManager::CompletedLevel(engine), 0);
         EXPECT_EQ(SystemManager::GetOfflineRewards(engine, 3600.0f), 1300);
     }},
    {"LastPlayedTimeAtTheBottomOfLong", "LastPlayedTime",
     Set("LastPlayedTime", "value = '-9223372036854775808'"), false,
     // Read as now: no time away, and play writes the time again.
     [](Engine& engine) {
         // The test clock is pinned, so "now" is still exactly SOME_TIME after three seconds of
         // frames and can be compared for equality.
         EXPECT_EQ(UIManager::LastPlayedTime(engine), testing::TappedGame::SOME_TIME);
     }},
    {"PropertyIndexAtTheTopOfInt", "0_Properties",
     Properties("0_Properties", "\"index\":35", "\"index\":2147483647"), true,
     [](Engine& engine) {
         // The offer is one step past the index owned, so the stored index has to be capped before
         // the one is added: 2147483647 + 1 doesn't fit in 32 bits.
         const SimpleSystemProperty offer = FirstCutter(engine).GetUpgradeProperty("Speed");
         EXPECT_EQ(offer.index, PrefKeys::MAX_PROPERTY_INDEX + 1);
     }},
    {"HugeEarnings", "0_Properties", Properties("0_Properties", "\"value\":98}", "\"value\":3e38}"),
     true,
     [](Engine& engine) {
         // 3e38 still fits a float but is far past an int, and converting it directly would be
         // undefined. The value expected is the one the Earnings table gives at level 99.
         EXPECT_EQ(FirstCutter(engine).Earnings(),
                   static_cast<std::int32_t>(TableValue(FirstCutter(engine), "Earnings", 99)));
     }},
    {"HugeMaxBalance", "1_Properties",
     "UPDATE prefs SET value = replace(value, substr(value, instr(value, '\"MaxBalance\"')), "
     "'\"MaxBalance\",\"name\":\"Max\",\"index\":3,\"value\":3e38}]}') WHERE key = '1_Properties'",
     true,
     [](Engine& engine) {
         // The SQL for this row cuts the text from "MaxBalance" to its end and writes a new tail
         // that closes the JSON. That needs no knowledge of the saved number, but it works only
         // while MaxBalance is the last property in the list.
         Cutter& second = *CuttersSystem::Instance(engine)->Cutters().at(1);
         EXPECT_EQ(second.MaxBalance(),
                   static_cast<std::int32_t>(TableValue(second, "MaxBalance", 99)));
     }},
    {"LevelProgressNull", "LevelProgress", Set("LevelProgress", "value = NULL"), false,
     [](Engine& engine) {
         const float progress = SystemManager::LevelProgress(engine);
         // Above zero shows that play moved the level on; below 0.1 shows that it started from the
         // beginning. Three seconds of a 400-second level, for instance, are 0.0075 of it.
         EXPECT_TRUE(progress > 0.0f && progress < 0.1f) << progress;
     }},
    {"InfiniteLevelTime", "CurrentLevelTime", Set("CurrentLevelTime", "value = 9e999"), true,
     [](Engine& engine) {
         // The duration level 13 has, so the level moves on from where it stood.
         EXPECT_FLOAT_EQ(SystemManager::CurrentLevelTime(engine), 400.0f);
         // 9e999 is too large for a double, so SQLite stores infinity. The duration alone could
         // read correctly while the level stood still; this line checks that it advanced.
         EXPECT_GT(SystemManager::LevelProgress(engine), 0.3961f);
     }},
    {"SpeedMultiplexerZero", "SystemProperties",
     Properties("SystemProperties", "\"value\":1.8301136", "\"value\":0"), true,
     [](Engine& engine) { EXPECT_GT(SystemManager::SpeedMultiplexer(engine), 0.5f); }},
    {"NoActiveCutter", "ActiveCutterCount", Set("ActiveCutterCount", "value = 0"), true,
     [](Engine& engine) {
         // At least one cutter plays: 0 here and -1 in the next row both give one, while 99
         // further down is cut to the number of cutters there are.
         EXPECT_EQ(CuttersSystem::Instance(engine)->ActiveCutters().size(), 1u);
     }},
    {"NegativeActiveCutterCount", "ActiveCutterCount", Set("ActiveCutterCount", "value = -1"), true,
     [](Engine& engine) {
         EXPECT_EQ(CuttersSystem::Instance(engine)->ActiveCutters().size(), 1u);
     }},
    {"MoreCuttersThanThereAre", "ActiveCutterCount", Set("ActiveCutterCount", "value = 99"), true,
     [](Engine& engine) {
         EXPECT_EQ(CuttersSystem::Instance(engine)->ActiveCutters().size(),
                   CuttersSystem::Instance(engine)->Cutters().size());
     }},
    {"MoneyNotANumber", "Money", Set("Money", "value = 'lots'"), true,
     [](Engine& engine) { EXPECT_EQ(ResourceManager::Money(engine), 1000); }},
    {"NegativeMoney", "Money", Set("Money", "value = -300"), true,
     [](Engine& engine) { EXPECT_EQ(ResourceManager::Money(engine), 0); }},
    {"MoneyAsABlob", "Money", Set("Money", "value = x'00'"), true,
     [](Engine& engine) { EXPECT_EQ(ResourceManager::Money(engine), 1000); }},
    {"HugeEarningsBoost", "EarningsBoostTimeLeft",
     "INSERT INTO prefs VALUES ('EarningsBoostTimeLeft', 1, 1e30)", false,
     [](Engine& engine) {
         EXPECT_TRUE(SystemManager::EarningMultiplexerOfferActive(engine));
         // An upper bound and not an equality, because the boost runs down during the three
         // seconds played. For the same reason the row isn't expected to survive.
         EXPECT_LE(SystemManager::TimeLeftToEarningMultiplexerEnd(engine), 120.0f);
     }},
    {"NegativeCutterBalance", "CutterBalance_2",
     "INSERT INTO prefs VALUES ('CutterBalance_2', 0, -9)", false,
     [](Engine& engine) {
         // Only the sign is checked, since the cutter may go on collecting while the game runs.
         EXPECT_GE(CuttersSystem::Instance(engine)->Cutters().at(2)->CollectedBalance(), 0);
     }},
    // Whole numbers past 32 bits are the nearest end, and the warning says so.
    {"MoneyPastInt", "Money", Set("Money", "value = 2147483648"), true,
     [](Engine& engine) {
         EXPECT_EQ(ResourceManager::Money(engine), 2147483647);
         EXPECT_TRUE(
             Warned(engine, "Money", "= 2147483648 is outside 0..2147483647; using 2147483647"));
     }},
    {"CompletedLevelPastInt", "CompletedLevel", Set("CompletedLevel", "value = 2147483648"), true,
     [](Engine& engine) {
         EXPECT_EQ(SystemManager::CompletedLevel(engine), PrefKeys::MAX_COMPLETED_LEVEL);
         EXPECT_TRUE(Warned(engine, "CompletedLevel", "using 2147483646"));
     }},
    {"ActiveCutterCountPastInt", "ActiveCutterCount",
     Set("ActiveCutterCount", "value = 2147483648"), true,
     [](Engine& engine) {
         EXPECT_EQ(CuttersSystem::Instance(engine)->ActiveCutters().size(),
                   CuttersSystem::Instance(engine)->Cutters().size());
     }},
    {"CutterBalancePastInt", "CutterBalance_2",
     "INSERT INTO prefs VALUES ('CutterBalance_2', 0, 2147483648)", true,
     [](Engine& engine) {
         // Exact even after three seconds of play: a balance already at the maximum has to stay
         // there, where a sum that wrapped would turn negative.
         EXPECT_EQ(CuttersSystem::Instance(engine)->Cutters().at(2)->CollectedBalance(),
                   2147483647);
         EXPECT_TRUE(Warned(engine, "CutterBalance_2", "using 2147483647"));
     }},
    // The only thing a first run skips is the offline reward, and the key is only ever written
    // as false: one that cannot be read came from a game that ran.
    {"FirstTimeNotANumber", "FirstTime", Set("FirstTime", "value = 'yes'"), false,
     [](Engine& engine) {
         EXPECT_FALSE(UIManager::FirstTime(engine));
         EXPECT_TRUE(UIManager::Instance(engine)->GetOfflineRewardPopUp()->Showing());
         EXPECT_TRUE(Warned(engine, "FirstTime", "is not a whole number; using false"));
     }},
};

class StoredValuesTest : public ::testing::TestWithParam<BadValue> {
  protected:
    // The process id keeps test programs running side by side out of each other's folders.
    // Clearing first matters because copy_file fails when its target already exists, for example
    // after a run that was cut short. The browser suite uses the same folder names, which works
    // because tests in one process run one after another and each removes its folder.
    StoredValuesTest() {
        folder = fs::temp_directory_path() / ("slicefall-stored-" + std::string(GetParam().name) +
                                              "-" + std::to_string(::getpid()));
        fs::remove_all(folder);
        fs::create_directories(folder);
        fs::copy_file(kGoodSave, Save());
    }
    ~StoredValuesTest() override { fs::remove_all(folder); }
    fs::path Save() const { return folder / "save.db"; }

    fs::path folder;
    // Receives what the store itself reports, apart from the engine's log. As a fixture member it
    // outlives the game and the store that is given it.
    Log storeLog;
};

TEST_P(StoredValuesTest, PlayGoesOnWithAUsableValueSaidOnceAndTheRowIsKept) {
    const BadValue& bad = GetParam();
    RunSql(Save(), bad.sql);
    // Taken after the edit and before the game opens the file, so it is the value that play must
    // leave alone.
    const std::string spoilt = Row(Save(), bad.key);
    {
        // The inner block ends the game, and the store it owns, before the row is read again.
        // Ending it also runs the check that no error was logged.
        testing::TappedGame game(7, std::make_unique<SqlitePrefStore>(Save(), storeLog));
        MainSceneBuilder::Build(game.engine, DataFile::Load(kGameData).Root());
        game.RunFor(3.0f);
        bad.check(game.engine);
        // Three seconds are 180 frames, so a warning repeated at each read would push the count
        // past one. Adding both logs also catches a value reported once by the store and again by
        // the engine.
        EXPECT_EQ(LinesNaming(game.engine.GetLog(), bad.key) + LinesNaming(storeLog, bad.key), 1u)
            << "one warning naming the key";
        // A bad value must not leave the game's time stopped.
        EXPECT_GT(game.engine.GetTime().TimeScale(), 0.0f);
    }
    if (bad.rowKept) {
        EXPECT_EQ(Row(Save(), bad.key), spoilt) << "left for a later version to read";
    }
}

INSTANTIATE_TEST_SUITE_P(HostileSave, StoredValuesTest, ::testing::ValuesIn(kBadValues),
                         [](const auto& param) { return std::string(param.param.name); });

// The browser's store over the same spoilt save, as its text holds the same values: it reads
// each one as the desktop does, and keeps the rest.
std::unique_ptr<BrowserPrefStore> BrowserStoreOf(testing::PageStorage& page, Log& log) {
    // The page has to outlive the store, because the tests read the saved text from it once the
    // store is gone. The time function returns 0.0 at each call, so the store sees no time pass.
    return std::make_unique<BrowserPrefStore>(
        std::make_unique<testing::FakeBrowserStorage>(page), log, [] { return 0.0; },
        PrefKeys::IsGameKey);
}

// Adds nothing to the fixture; the separate type gives the browser tests a suite of their own over
// the same table.
class BrowserStoredValuesTest : public StoredValuesTest {};

TEST_P(BrowserStoredValuesTest, PlayGoesOnWithAUsableValueSaidOnceAndTheEntryIsKept) {
    const BadValue& bad = GetParam();
    RunSql(Save(), bad.sql);
    testing::PageStorage page;
    // The text is made from the file after the edit, so both stores meet the same bad value. The
    // lookup that follows throws if the key didn't make it into the text.
    page.save = testing::BrowserTextOf(Save());
    const std::string spoilt = BrowserSaveText::Decode(*page.save).at(bad.key).json;
    {
        testing::TappedGame game(7, BrowserStoreOf(page, storeLog));
        MainSceneBuilder::Build(game.engine, DataFile::Load(kGameData).Root());
        game.RunFor(3.0f);
        bad.check(game.engine);
        EXPECT_EQ(LinesNaming(game.engine.GetLog(), bad.key) + LinesNaming(storeLog, bad.key), 1u)
            << "one warning naming the key";
        EXPECT_GT(game.engine.GetTime().TimeScale(), 0.0f);
    }
    const BrowserSaveText::Entries kept = BrowserSaveText::Decode(*page.save);
    // Catches a store that discards the whole save because one entry is unusable. Ten is a loose
    // lower bound, not the number of entries.
    EXPECT_GT(kept.size(), 10u) << "the rest of the save is kept";
    if (bad.rowKept) {
        EXPECT_EQ(kept.at(bad.key).json, spoilt) << "left for a later version to read";
    }
}

INSTANTIATE_TEST_SUITE_P(HostileSave, BrowserStoredValuesTest, ::testing::ValuesIn(kBadValues),
                         [](const auto& param) { return std::string(param.param.name); });

// Another kind that is cleanly a number is that number: nothing is lost, nothing is said.
TEST(StoredValuesKinds, MoneyStoredAsTextOrAsAFloatIsReadAsThatAmount) {
    // The first two rows keep kind 0 and change only how the value is stored, so kind and value
    // disagree. The third holds the same text as the first but is marked as kind 2 as well.
    const struct {
        const char* name;
        const char* value;
    } rows[] = {{"text", "'72563'"}, {"float", "72563.0"}, {"text kind", "'72563'"}};
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        const fs::path folder =
            fs::temp_directory_path() / ("slicefall-money-" + std::to_string(::getpid()));
        fs::remove_all(folder);
        fs::create_directories(folder);
        fs::copy_file(kGoodSave, folder / "save.db");
        const std::string kind = std::string(row.name) == "text kind" ? "2" : "0";
        RunSql(folder / "save.db", "UPDATE prefs SET kind = " + kind + ", value = " + row.value +
                                       " WHERE key = 'Money'");
        Log storeLog;
        {
            testing::TappedGame game(
                7, std::make_unique<SqlitePrefStore>(folder / "save.db", storeLog));
            MainSceneBuilder::Build(game.engine, DataFile::Load(kGameData).Root());
            game.RunFor(1.0f);
            // The amount must also come through a second of play unchanged, in a full scene.
            EXPECT_EQ(ResourceManager::Money(game.engine), 72563);
            EXPECT_EQ(LinesNaming(game.engine.GetLog(), "Money") + LinesNaming(storeLog, "Money"),
                      0u);
        }
        fs::remove_all(folder);
    }
}

// Every kind a stored whole number may come in, read as the game's money (0 .. 2^31-1, 1000
// when unusable): a number of another kind is that number however wide it is kept, one outside
// the range is its nearest end, and anything else the default; what was done is said.
TEST(StoredValuesKinds, MoneyOfEveryKindAndWidthReadsAsItsNumberOrTheNearestEnd) {
    // The large floats are chosen to expose a detour through single precision. Near 2^31 a 32-bit
    // float moves in steps of 128, so 2147483647.0 would become 2147483648 and draw a warning, and
    // 100000001.0 would come out as 100000000. A number outside the range goes to an end, but
    // 5000.5 lies inside it and isn't whole, so it gives the default of 1000.
    const struct {
        const char* kindAndValue;  // as SQL
        std::int32_t money;
        const char* warning;  // nullptr: none
    } cases[] = {
        {"0, 72563", 72563, nullptr},
        {"0, -1", 0, "= -1 is outside 0..2147483647; using 0"},
        {"0, 2147483648", 2147483647, "= 2147483648 is outside 0..2147483647; using 2147483647"},
        {"0, 9223372036854775807", 2147483647, "= 9223372036854775807 is outside"},
        {"0, -9223372036854775808", 0, "= -9223372036854775808 is outside 0..2147483647; using 0"},
        // Floats are read as wide as the file keeps them, never through single precision.
        {"1, 100000001.0", 100000001, nullptr},
        {"1, 2147483584.0", 2147483584, nullptr},
        {"1, 2147483647.0", 2147483647, nullptr},
        {"1, 2147483648.0", 2147483647, "= 2147483648 is outside 0..2147483647; using 2147483647"},
        {"1, -1e300", 0, "= -1e+300 is outside 0..2147483647; using 0"},
        {"1, 9e999", 2147483647, "= inf is outside 0..2147483647; using 2147483647"},
        {"1, 5000.5", 1000, "= 5000.5 is not a whole number; using 1000"},
        {"1, NULL", 1000, "is not a number; using 1000"},
        {"2, '72563'", 72563, nullptr},
        {"2, '72563.0'", 72563, nullptr},
        {"2, '99999999999999999999'", 2147483647,
         "= 99999999999999999999 is outside 0..2147483647; using 2147483647"},
        {"2, '-2147483649'", 0, "= -2147483649 is outside 0..2147483647; using 0"},
        {"2, 'nan'", 1000, "is not a number; using 1000"},
        {"2, 'lots'", 1000, "is not a number; using 1000"},
        {"2, ''", 1000, "is not a number; using 1000"},
    };
    const fs::path folder =
        fs::temp_directory_path() / ("slicefall-money-kinds-" + std::to_string(::getpid()));
    for (const auto& row : cases) {
        SCOPED_TRACE(row.kindAndValue);
        fs::remove_all(folder);
        fs::create_directories(folder);
        const fs::path save = folder / "save.db";
        Log storeLog;
        { SqlitePrefStore(save, storeLog).SetInt("Money", 1); }
        // The short-lived store above has already created the file, its table and a Money row;
        // without that row this UPDATE would change nothing. Assigning the pair sets kind and
        // value from a single string of the table.
        RunSql(save, "UPDATE prefs SET (kind, value) = (" + std::string(row.kindAndValue) +
                         ") WHERE key = 'Money'");
        // The file, and the browser's text of the same values.
        testing::PageStorage page;
        page.save = testing::BrowserTextOf(save);
        for (const bool browser : {false, true}) {
            SCOPED_TRACE(browser ? "browser" : "file");
            // A new engine for each store starts with an empty log, so a warning from the file
            // pass can't be counted in the browser pass.
            Engine engine;
            if (browser) {
                engine.SetPrefs(BrowserStoreOf(page, storeLog));
            } else {
                engine.SetPrefs(std::make_unique<SqlitePrefStore>(save, storeLog));
            }
            EXPECT_EQ(ResourceManager::Money(engine), row.money);
            // The second read must give the same amount and add no warning, which the count below
            // confirms.
            EXPECT_EQ(ResourceManager::Money(engine), row.money);
            EXPECT_EQ(LinesNaming(engine.GetLog(), "Money"), row.warning != nullptr ? 1u : 0u)
                << "said once, however often it is read";
            if (row.warning != nullptr) {
                EXPECT_TRUE(Warned(engine, "Money", row.warning));
            }
            // The stores hand over the odd value without comment; the warning comes from the
            // engine's side. This log is shared by both passes, so it has to stay empty through
            // each.
            EXPECT_EQ(LinesNaming(storeLog, "Money"), 0u);
        }
    }
    fs::remove_all(folder);
}

// A float key past a float's range is its nearest end too.
TEST(StoredValuesKinds, AFloatPastAFloatsRangeReadsAsTheNearestEnd) {
    Engine engine;
    // Stored as text because a float can't hold 1e300.
    engine.GetPrefs().SetString(PrefKeys::LEVEL_PROGRESS.name, "1e300");
    EXPECT_EQ(SystemManager::LevelProgress(engine), 1.0f);
    EXPECT_TRUE(Warned(engine, "LevelProgress", "= 1e300 is outside 0..1; using 1"));
    // Negative, but so small that a float would round it to minus zero, which counts as within
    // 0..120. The expected warning therefore shows that the text is judged at a wider precision
    // before it becomes a float.
    engine.GetPrefs().SetString(PrefKeys::EARNINGS_BOOST_TIME_LEFT.name, "-1e-300");
    EXPECT_EQ(PrefManager::GetFloatIn(engine, PrefKeys::EARNINGS_BOOST_TIME_LEFT.name, 0.0f, 0.0f,
                                      120.0f),
              0.0f);
    EXPECT_TRUE(Warned(engine, "EarningsBoostTimeLeft", "= -1e-300 is outside 0..120; using 0"));
}

// So is a float in a float's range but outside the key's, shown as it was stored.
TEST(StoredValuesKinds, AFloatOutsideItsKeysRangeReadsAsTheNearestEnd) {
    Engine engine;
    // 2.75 is exact in binary, so the warning can be expected to show those digits with no
    // rounding tail.
    engine.GetPrefs().SetFloat(PrefKeys::LEVEL_PROGRESS.name, 2.75f);
    EXPECT_EQ(SystemManager::LevelProgress(engine), 1.0f);
    EXPECT_TRUE(Warned(engine, "LevelProgress", "= 2.75 is outside 0..1; using 1"));
}

}  // namespace
}  // namespace slicefall
