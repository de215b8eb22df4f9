/*
 * Runs SQLite's integrity check on an open connection or on a file, and returns failures to
 * prepare or open as text, so callers need only compare with "ok".
 */
#pragma once

#include <sqlite3.h>

#include <filesystem>
#include <string>

namespace slicefall::testing {

// What SQLite's integrity check says of an open save: "ok" when it is whole.
inline std::string IntegrityCheck(sqlite3* db) {
    std::string result;
    sqlite3_stmt* check = nullptr;
    if (sqlite3_prepare_v2(db, "PRAGMA integrity_check", -1, &check, nullptr) == SQLITE_OK) {
        while (sqlite3_step(check) == SQLITE_ROW) {
            // Several problems come as several rows, joined here without a separator.
            result += reinterpret_cast<const char*>(sqlite3_column_text(check, 0));
        }
    } else {
        result = sqlite3_errmsg(db);
    }
    sqlite3_finalize(check);
    return result;
}

inline std::string IntegrityCheck(const std::filesystem::path& save) {
    sqlite3* db = nullptr;
    std::string result = "cannot open";
    // Without the create flag, a missing file gives "cannot open" instead of a new, empty database
    // that would pass.
    if (sqlite3_open_v2(save.c_str(), &db, SQLITE_OPEN_READWRITE, nullptr) == SQLITE_OK) {
        result = IntegrityCheck(db);
    }
    sqlite3_close(db);
    return result;
}

}  // namespace slicefall::testing
