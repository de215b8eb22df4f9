#include "backends/sqlite/SqlitePrefStore.h"

#include <sqlite3.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cmath>
#include <cstring>
#include <ctime>
#include <limits>
#include <stdexcept>
#include <string>
#include <system_error>
#include <tuple>
#include <utility>
#include <vector>

#include "backends/sqlite/SaveWriter.h"
#include "engine/core/Escaped.h"
#include "engine/core/Log.h"

namespace slicefall {
namespace {

constexpr const char* EXCLUSIVE_VFS = "unix-excl";

// The kind column holds the index of the value's alternative.
constexpr int KIND_INT = 0;
constexpr int KIND_FLOAT = 1;
constexpr int KIND_STRING = 2;
static_assert(
    std::is_same_v<std::variant_alternative_t<KIND_INT, MemoryPrefStore::Value>, std::int32_t>);
static_assert(
    std::is_same_v<std::variant_alternative_t<KIND_FLOAT, MemoryPrefStore::Value>, float>);
static_assert(
    std::is_same_v<std::variant_alternative_t<KIND_STRING, MemoryPrefStore::Value>, std::string>);

// The file is there but is not a save we can use: it gets moved aside, not reported.
struct UnusableSave : std::runtime_error {
    using std::runtime_error::runtime_error;
};

bool IsDamage(int rc) {
    const int primary = rc & 0xff;
    return primary == SQLITE_NOTADB || primary == SQLITE_CORRUPT || primary == SQLITE_FORMAT;
}

[[noreturn]] void Fail(sqlite3* db, int rc, const std::filesystem::path& path,
                       std::string_view what) {
    const std::string message = db != nullptr ? sqlite3_errmsg(db) : sqlite3_errstr(rc);
    if (IsDamage(rc)) {
        throw UnusableSave(message);
    }
    throw std::runtime_error("cannot " + std::string(what) + " the save '" + path.string() +
                             "': " + message);
}

class Statement {
  public:
    Statement(sqlite3* db, const char* sql, const std::filesystem::path& path) : _db(db) {
        const int rc = sqlite3_prepare_v2(db, sql, -1, &_statement, nullptr);
        if (rc != SQLITE_OK) {
            // A statement of ours that does not compile on an intact file means the tables are
            // not the ones we made.
            if ((rc & 0xff) == SQLITE_ERROR) {
                throw UnusableSave(std::string("its tables do not fit: ") + sqlite3_errmsg(db));
            }
            Fail(db, rc, path, "read");
        }
    }
    ~Statement() { sqlite3_finalize(_statement); }
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;

    // True while there is a row; throws on errors.
    bool Step(const std::filesystem::path& path) {
        const int rc = sqlite3_step(_statement);
        if (rc == SQLITE_ROW) {
            return true;
        }
        if (rc != SQLITE_DONE) {
            Fail(_db, rc, path, "read");
        }
        return false;
    }
    sqlite3_stmt* Get() const { return _statement; }

  private:
    sqlite3* _db;
    sqlite3_stmt* _statement = nullptr;
};

std::int64_t QueryInt(sqlite3* db, const char* sql, const std::filesystem::path& path) {
    Statement statement(db, sql, path);
    return statement.Step(path) ? sqlite3_column_int64(statement.Get(), 0) : 0;
}

std::string QueryText(sqlite3* db, const char* sql, const std::filesystem::path& path) {
    Statement statement(db, sql, path);
    if (!statement.Step(path)) {
        return {};
    }
    const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(statement.Get(), 0));
    return text != nullptr ? std::string(text) : std::string();
}

bool Exists(const std::filesystem::path& path) {
    std::error_code error;
    return std::filesystem::exists(std::filesystem::symlink_status(path, error));
}

// Moves from to to unless to exists. A hard link fails on an existing name atomically, where a
// rename would silently replace it.
bool MoveNoReplace(const std::filesystem::path& from, const std::filesystem::path& to) {
    if (::link(from.c_str(), to.c_str()) == 0) {
        ::unlink(from.c_str());
        return true;
    }
    const int error = errno;
    if (error == EEXIST) {
        return false;
    }
    // File systems without hard links (memory cards): a checked rename. The save's lock keeps
    // every other Slicefall away from these names meanwhile.
    if (error == EPERM || error == EOPNOTSUPP || error == EMLINK || error == ENOSYS) {
        if (Exists(to)) {
            return false;
        }
        if (::rename(from.c_str(), to.c_str()) == 0) {
            return true;
        }
    }
    throw std::runtime_error("cannot move the damaged save '" + from.string() + "' to '" +
                             to.string() + "': " + std::strerror(errno));
}

std::string UtcStamp() {
    const std::time_t now = std::time(nullptr);
    std::tm parts{};
    gmtime_r(&now, &parts);
    char text[32];
    std::strftime(text, sizeof text, "%Y%m%dT%H%M%SZ", &parts);
    return text;
}

// How often the game looks whether its save is still where it was opened.
constexpr auto PRESENCE_CHECK_INTERVAL = std::chrono::seconds(1);

// The device and inode path leads to, or nothing when it leads nowhere.
std::optional<std::pair<std::uint64_t, std::uint64_t>> FileIdentity(
    const std::filesystem::path& path) {
    struct stat info {};
    if (::stat(path.c_str(), &info) != 0) {
        return std::nullopt;
    }
    return std::pair<std::uint64_t, std::uint64_t>(info.st_dev, info.st_ino);
}

std::string ColumnText(sqlite3_stmt* row, int column) {
    const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(row, column));
    return text != nullptr
               ? std::string(text, static_cast<std::size_t>(sqlite3_column_bytes(row, column)))
               : std::string();
}

std::filesystem::path WithSuffix(std::filesystem::path path, std::string_view suffix) {
    path += std::string(suffix);
    return path;
}

}  // namespace

SqlitePrefStore::SqlitePrefStore(const std::filesystem::path& path, Log& log)
    // Absolute, so SQLite never takes a name that begins with "file:" for a URI.
    : _path(std::filesystem::absolute(path)), _log(log) {
    _lock.emplace(CheckedPath(_path));
    for (const std::string_view suffix : {"", "-wal", "-shm"}) {
        _existedBefore.push_back(Exists(WithSuffix(_path, suffix)));
    }
    try {
        Open();
    } catch (...) {
        Disconnect();
        RemoveWhatThisGameMade(true);
        throw;
    }
    if (const auto identity = FileIdentity(_path)) {
        std::tie(_device, _inode) = *identity;
    }
    _nextPresenceCheck = std::chrono::steady_clock::now() + PRESENCE_CHECK_INTERVAL;
}

SqlitePrefStore::~SqlitePrefStore() {
    if (_writer) {
        Flush();
        if (_readOnly && _changedReadOnly) {
            _log.Error("save '" + _path.string() +
                       "' is read-only: this session's changes are lost");
        } else if (_writeFailing) {
            _log.Error("save '" + _path.string() +
                       "': the changes since the last good write are lost");
        }
    }
    // Said again as the game ends, where the player looks last.
    if (!_lost.empty()) {
        _log.Error("save '" + _path.string() + "': " + _lost + "; nothing of this game is kept");
    }
    Disconnect();
    RemoveWhatThisGameMade(false);
}

void SqlitePrefStore::RemoveWhatThisGameMade(bool refused) {
    // Files another user made in a shared folder would keep the save's owner out: whatever a
    // refused start made goes, the save itself included, and so does what SQLite leaves beside a
    // save it could only read. A log that holds commits stays for the next start to replay.
    const std::string_view suffixes[] = {"", "-wal", "-shm"};
    for (std::size_t i = std::size(suffixes); i-- > 0;) {
        const std::filesystem::path file = WithSuffix(_path, suffixes[i]);
        if (_existedBefore[i] || !Exists(file)) {
            continue;
        }
        std::error_code error;
        const bool holdsNothing =
            suffixes[i] == "-shm" ||
            (suffixes[i] == "-wal" && std::filesystem::file_size(file, error) == 0 && !error);
        if (refused || holdsNothing) {
            std::filesystem::remove(file, error);
        }
    }
}

const std::filesystem::path& SqlitePrefStore::CheckedPath(const std::filesystem::path& path) {
    // Nothing is made here, not even a folder: a path typed wrong must leave nothing about. The
    // default save's own folder is made by whoever chose it.
    const std::filesystem::path folder = path.parent_path();
    std::error_code error;
    const std::filesystem::file_status folderStatus = std::filesystem::status(folder, error);
    if (!std::filesystem::exists(folderStatus)) {
        throw std::runtime_error("the folder '" + folder.string() + "' of the save '" +
                                 path.string() + "' does not exist; create it first");
    }
    if (!std::filesystem::is_directory(folderStatus)) {
        throw std::runtime_error("'" + folder.string() + "', where the save '" + path.string() +
                                 "' would be, is not a folder");
    }
    const std::filesystem::file_status status = std::filesystem::status(path, error);
    if (std::filesystem::is_directory(status)) {
        throw std::runtime_error("the save '" + path.string() + "' is a folder, not a file");
    }
    // SQLite would wait on a FIFO or read a device for ever.
    if (std::filesystem::exists(status) && !std::filesystem::is_regular_file(status)) {
        throw std::runtime_error("the save '" + path.string() + "' is not a regular file");
    }
    return path;
}

void SqlitePrefStore::Open() {
    try {
        Connect();
        return;
    } catch (const UnusableSave& damage) {
        Disconnect();
        MoveAside(damage.what());
    }
    try {
        Connect();
    } catch (const UnusableSave& damage) {
        throw std::runtime_error("cannot start a fresh save at '" + _path.string() +
                                 "': " + damage.what());
    }
}

void SqlitePrefStore::Connect() {
    // Our lock already keeps every other process out, so the file is held exclusively for the
    // whole process and the log's index lives in memory shared by our two connections: that saves
    // the half dozen file-lock calls every commit would otherwise make.
    const char* vfs = sqlite3_vfs_find(EXCLUSIVE_VFS) != nullptr ? EXCLUSIVE_VFS : nullptr;
    // Only the game thread uses this connection, so SQLite's per-connection mutex is not needed.
    const int rc = sqlite3_open_v2(
        _path.c_str(), &_db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX, vfs);
    if (rc != SQLITE_OK) {
        Fail(_db, rc, _path, "open");
    }
    sqlite3_busy_timeout(_db, 200);
    // The file comes from outside: nothing in its schema may run code of its own when the game
    // writes (a trigger, a view's query, a function it names), nor may it be edited below SQL.
    for (const int option : {SQLITE_DBCONFIG_ENABLE_TRIGGER, SQLITE_DBCONFIG_ENABLE_VIEW,
                             SQLITE_DBCONFIG_TRUSTED_SCHEMA}) {
        sqlite3_db_config(_db, option, 0, nullptr);
    }
    sqlite3_db_config(_db, SQLITE_DBCONFIG_DEFENSIVE, 1, nullptr);
    // SQLite falls back to reading a file it may not write; such a connection never writes.
    _readOnly = sqlite3_db_readonly(_db, "main") == 1;
    // Only reads until the file is known to be ours, so one that is not is moved aside byte for
    // byte as it was: closing must neither fold a log into it nor delete that log.
    sqlite3_db_config(_db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
    const std::int64_t objects = QueryInt(_db, "SELECT count(*) FROM sqlite_schema", _path);
    const std::string check = QueryText(_db, "PRAGMA quick_check", _path);
    if (check != "ok") {
        throw UnusableSave("integrity check: " + check);
    }
    const std::int64_t applicationId = QueryInt(_db, "PRAGMA application_id", _path);
    if ((objects > 0 || applicationId != 0) && applicationId != APPLICATION_ID) {
        throw UnusableSave("it is another program's database");
    }
    // Our mark without our table: the table was dropped, and whatever the file still holds is
    // kept aside rather than built over.
    if (objects == 0 && applicationId == APPLICATION_ID) {
        throw UnusableSave("it holds no table of saved values");
    }
    if (objects > 0) {
        Prepare();  // our statements compile only against our tables
    }

    if (objects == 0) {
        // A new save's every commit writes one page of the table to the log: the whole table
        // is a few small rows, and a quarter of the default page is a quarter of the bytes.
        // Only takes effect before the first write, so an older save keeps its pages.
        if (sqlite3_exec(_db, "PRAGMA page_size=1024", nullptr, nullptr, nullptr) != SQLITE_OK) {
            Fail(_db, sqlite3_errcode(_db), _path, "set up");
        }
    }
    const std::string journal = QueryText(_db, "PRAGMA journal_mode=WAL", _path);
    const bool wal = journal == "wal";
    if (!wal && !_readOnly) {
        // Still atomic with a rollback journal, only slower; some file systems lack the shared
        // memory WAL needs.
        _log.Warning("save '" + _path.string() + "' cannot use WAL mode; using journal mode '" +
                     journal + "'");
    }
    if (sqlite3_exec(_db, "PRAGMA synchronous=NORMAL", nullptr, nullptr, nullptr) != SQLITE_OK) {
        Fail(_db, sqlite3_errcode(_db), _path, "set up");
    }
    if (objects == 0) {
        CreateSchema();
        Prepare();
    }
    Load();
    if (_readOnly) {
        // Said before play, not after a session that was never kept.
        _log.Error("save '" + _path.string() +
                   "' is read-only: the game plays on, but nothing of this session will be kept");
    }
    sqlite3_db_config(_db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 0, nullptr);
    // From here on only the writer's thread touches the connection.
    _writer = std::make_unique<SaveWriter>(std::exchange(_db, nullptr), wal);
}

void SqlitePrefStore::Disconnect() {
    // The writer closes its connection; closing folds the log back into the file.
    _writer.reset();
    sqlite3_close(_db);
    _db = nullptr;
    _cache.DeleteAll();
    _frame = {};
}

void SqlitePrefStore::CreateSchema() {
    // The value column has no declared type, so SQLite keeps each value in the storage class it
    // was bound with and never converts text that looks like a number.
    const std::string sql =
        "BEGIN IMMEDIATE;"
        "CREATE TABLE prefs (key TEXT PRIMARY KEY NOT NULL, kind INTEGER NOT NULL, value) "
        "WITHOUT ROWID;"
        "PRAGMA application_id=" +
        std::to_string(APPLICATION_ID) + ";PRAGMA user_version=" + std::to_string(SCHEMA_VERSION) +
        ";COMMIT;";
    if (sqlite3_exec(_db, sql.c_str(), nullptr, nullptr, nullptr) != SQLITE_OK) {
        Fail(_db, sqlite3_errcode(_db), _path, "create");
    }
}

void SqlitePrefStore::Prepare() {
    // The writer's statements compile only against our table.
    for (const char* sql :
         {"INSERT INTO prefs (key, kind, value) VALUES (?1, ?2, ?3) ON CONFLICT (key) DO UPDATE "
          "SET kind = excluded.kind, value = excluded.value",
          "DELETE FROM prefs WHERE key = ?1", "DELETE FROM prefs"}) {
        const Statement check(_db, sql, _path);
    }
}

void SqlitePrefStore::Load() {
    Statement rows(_db, "SELECT key, kind, value FROM prefs", _path);
    std::vector<std::string> skipped;
    std::vector<std::string> unknownKinds;
    while (rows.Step(_path)) {
        sqlite3_stmt* row = rows.Get();
        // The types first: reading a column as text converts it, and its type with it.
        const bool textKey = sqlite3_column_type(row, 0) == SQLITE_TEXT;
        const bool intKind = sqlite3_column_type(row, 1) == SQLITE_INTEGER;
        const int valueType = sqlite3_column_type(row, 2);
        const std::int64_t kind = sqlite3_column_int64(row, 1);
        const std::string key = ColumnText(row, 0);
        if (!textKey) {
            skipped.push_back(key);
            continue;
        }
        // The value's own storage class is what it holds; the kind column only tells a NaN
        // (which SQLite keeps as NULL) from a missing value. A row written by hand or by another
        // version with a kind that does not match still reads, by the store's kind rules.
        bool held = true;
        switch (valueType) {
            case SQLITE_INTEGER:
                _cache.Set(key, MemoryPrefStore::FromWideInt(sqlite3_column_int64(row, 2)));
                break;
            case SQLITE_FLOAT:
                _cache.Set(key, MemoryPrefStore::FromWideReal(sqlite3_column_double(row, 2)));
                break;
            case SQLITE_TEXT:
                _cache.Set(key, ColumnText(row, 2));
                break;
            case SQLITE_NULL:
                held = intKind && kind == KIND_FLOAT;
                if (held) {
                    _cache.Set(key, std::numeric_limits<float>::quiet_NaN());
                }
                break;
            default:
                held = false;
                break;
        }
        if (!held) {
            skipped.push_back(key);
        } else if (!intKind || kind < KIND_INT || kind > KIND_STRING) {
            // Read all the same, but a kind no version of ours writes means someone else
            // wrote the row: worth a word.
            unknownKinds.push_back(key);
        }
    }
    if (!skipped.empty()) {
        // Named, so a player or a later version can tell what was lost; the rows stay in the
        // file until the game writes those keys again.
        _log.Warning("save '" + _path.string() + "': ignored " + std::to_string(skipped.size()) +
                     " entries that hold no value of a known kind: " + EscapedKeyList(skipped));
    }
    if (!unknownKinds.empty()) {
        _log.Warning("save '" + _path.string() + "': " + std::to_string(unknownKinds.size()) +
                     " entries have a kind this game does not know and are read by the value "
                     "they hold: " +
                     EscapedKeyList(unknownKinds));
    }
}

std::filesystem::path SqlitePrefStore::MoveAside(std::string_view reason) {
    const std::filesystem::path wal = WithSuffix(_path, "-wal");
    const std::filesystem::path base = WithSuffix(_path, ".corrupt-" + UtcStamp());
    for (int counter = 0;; ++counter) {
        const std::filesystem::path target =
            counter == 0 ? base : WithSuffix(base, "-" + std::to_string(counter));
        const std::filesystem::path targetWal = WithSuffix(target, "-wal");
        if (Exists(target) || Exists(targetWal) || !MoveNoReplace(_path, target)) {
            continue;
        }
        // A log left beside a fresh file could be replayed into it: it goes with its file.
        if (Exists(wal) && !MoveNoReplace(wal, targetWal)) {
            throw std::runtime_error("cannot move the log of the damaged save '" + _path.string() +
                                     "' aside: '" + targetWal.string() + "' appeared meanwhile");
        }
        std::error_code ignored;
        std::filesystem::remove(WithSuffix(_path, "-shm"), ignored);
        _log.Warning("save '" + _path.string() + "' could not be used (" + std::string(reason) +
                     "); moved it to '" + target.string() + "' and started a fresh save");
        return target;
    }
}

std::int32_t SqlitePrefStore::GetInt(std::string_view key, std::int32_t defaultValue) const {
    return _cache.GetInt(key, defaultValue);
}

float SqlitePrefStore::GetFloat(std::string_view key, float defaultValue) const {
    return _cache.GetFloat(key, defaultValue);
}

std::string SqlitePrefStore::GetString(std::string_view key, std::string_view defaultValue) const {
    return _cache.GetString(key, defaultValue);
}

bool SqlitePrefStore::HasKey(std::string_view key) const {
    return _cache.HasKey(key);
}

void SqlitePrefStore::SetInt(std::string_view key, std::int32_t value) {
    Write(key, value);
}

void SqlitePrefStore::SetFloat(std::string_view key, float value) {
    Write(key, value);
}

void SqlitePrefStore::SetString(std::string_view key, std::string_view value) {
    Write(key, std::string(value));
}

void SqlitePrefStore::DeleteKey(std::string_view key) {
    // Written even when the cache lacks the key: a row that could not be read at open is still
    // removed.
    _frame.Set(key, std::nullopt);
    _cache.DeleteKey(key);
}

void SqlitePrefStore::DeleteAll() {
    _frame.ClearAll();
    _cache.DeleteAll();
}

void SqlitePrefStore::EndFrame() {
    if (!_writer) {
        _frame = {};  // the save is lost; the game plays on from memory
        return;
    }
    if (_readOnly) {
        _changedReadOnly = _changedReadOnly || !_frame.Empty();
        _frame = {};
    } else if (!_frame.Empty()) {
        if (_watcher) {
            _watcher(_frame);
        }
        _writer->Queue(std::exchange(_frame, SaveBatch{}));
    }
    ReportWriteStatus();
    if (const auto now = std::chrono::steady_clock::now(); now >= _nextPresenceCheck) {
        _nextPresenceCheck = now + PRESENCE_CHECK_INTERVAL;
        CheckStillThere();
    }
}

void SqlitePrefStore::Flush() {
    EndFrame();
    if (_writer) {
        _writer->Flush();
        ReportWriteStatus();
    }
    // Quitting and changing scenes flush: a save deleted meanwhile is noticed before the end.
    CheckStillThere();
}

void SqlitePrefStore::CheckStillThere() {
    // A save the game may only read keeps nothing anyway.
    if (!_writer || _readOnly) {
        return;
    }
    const auto identity = FileIdentity(_path);
    if (!identity) {
        WriteAgain();
    } else if (*identity != std::pair(_device, _inode)) {
        Lose("another file took its place while the game ran");
    }
}

void SqlitePrefStore::WriteAgain() {
    // Everything the gone file held is in the cache. Its connection closes first: closing
    // removes the log by name, which must not be the new file's.
    _writer.reset();
    MemoryPrefStore kept = std::move(_cache);
    _cache.DeleteAll();
    try {
        std::error_code error;
        std::filesystem::create_directories(_path.parent_path(), error);
        if (error) {
            throw std::runtime_error("cannot make its folder again: " + error.message());
        }
        _lock.reset();
        _lock.emplace(_path);
        if (Exists(_path)) {
            throw std::runtime_error("another file took its name meanwhile");
        }
        Connect();
        SaveBatch whole;
        kept.ForEach([&whole](const std::string& key, const MemoryPrefStore::Value& value) {
            whole.Set(key, value);
        });
        _writer->Queue(std::move(whole));
        _writer->Flush();
        _cache = std::move(kept);
        _writeFailing = false;
        ReportWriteStatus();
        if (const auto identity = FileIdentity(_path)) {
            std::tie(_device, _inode) = *identity;
        }
        _log.Warning("save '" + _path.string() +
                     "' was deleted while the game ran; wrote it again there, whole");
    } catch (const std::exception& e) {
        _writer.reset();
        sqlite3_close(_db);
        _db = nullptr;
        _cache = std::move(kept);
        Lose(std::string("it was deleted while the game ran and cannot be written again (") +
             e.what() + ")");
    }
}

void SqlitePrefStore::Lose(const std::string& why) {
    _writer.reset();
    _lost = why;
    _log.Error("save '" + _path.string() + "': " + why + "; nothing of this game is kept");
}

std::uint64_t SqlitePrefStore::Commits() const {
    return _writer ? _writer->Commits() : 0;
}

std::uint64_t SqlitePrefStore::BackgroundCheckpoints() const {
    return _writer ? _writer->Checkpoints() : 0;
}

std::uint64_t SqlitePrefStore::WriterWakeups() const {
    return _writer ? _writer->Wakeups() : 0;
}

void SqlitePrefStore::Write(std::string_view key, MemoryPrefStore::Value value) {
    // Already held, in memory and on its way to the file; the game rewrites unchanged values
    // every frame.
    if (_cache.Holds(key, value)) {
        return;
    }
    _frame.Set(key, value);
    _cache.Set(key, std::move(value));
}

void SqlitePrefStore::ReportWriteStatus() {
    const SaveWriter::Status status = _writer->CurrentStatus();
    if (status.failing == _writeFailing) {
        return;
    }
    _writeFailing = status.failing;
    if (status.failing) {
        _log.Error("cannot write to the save '" + _path.string() + "': " + status.error +
                   "; the game goes on and writes every change once the disk takes them again");
    } else {
        _log.Info("save '" + _path.string() + "' is being written again");
    }
}

std::unique_ptr<PrefStore> OpenPrefStore(const std::filesystem::path& path, Log& log) {
    if (path == ":memory:") {
        return std::make_unique<MemoryPrefStore>();
    }
    return std::make_unique<SqlitePrefStore>(path, log);
}

}  // namespace slicefall
