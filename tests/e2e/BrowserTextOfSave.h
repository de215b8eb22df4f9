#pragma once

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <cmath>
#include <filesystem>
#include <nlohmann/json.hpp>
#include <string>

namespace slicefall::testing {

// A desktop save file as the browser keeps the same values: each row as [kind, value] by its
// storage class, so one file spoilt by hand can be read by both stores. A non-finite float is
// the browser's text for it (JSON has none), and a blob, which JSON lacks too, an object the
// browser reads as nothing of a known kind.
inline std::string BrowserTextOf(const std::filesystem::path& path) {
    using nlohmann::json;
    sqlite3* db = nullptr;
    EXPECT_EQ(sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READONLY, nullptr), SQLITE_OK);
    sqlite3_stmt* rows = nullptr;
    sqlite3_prepare_v2(db, "SELECT key, kind, value FROM prefs", -1, &rows, nullptr);
    const auto column = [&](int at) -> json {
        switch (sqlite3_column_type(rows, at)) {
            case SQLITE_INTEGER:
                return sqlite3_column_int64(rows, at);
            case SQLITE_FLOAT:
                return sqlite3_column_double(rows, at);
            case SQLITE_TEXT:
                return reinterpret_cast<const char*>(sqlite3_column_text(rows, at));
            case SQLITE_BLOB:
                return json{{"blob", sqlite3_column_bytes(rows, at)}};
            default:
                return nullptr;
        }
    };
    json prefs = json::object();
    while (sqlite3_step(rows) == SQLITE_ROW) {
        const std::string key = reinterpret_cast<const char*>(sqlite3_column_text(rows, 0));
        json kind = column(1);
        json value = column(2);
        if (value.is_number_float() && !std::isfinite(value.get<double>())) {
            const double number = value.get<double>();
            kind = 1;
            value = std::isnan(number) ? "nan" : number > 0 ? "inf" : "-inf";
        }
        prefs[key] = json::array({kind, value});
    }
    sqlite3_finalize(rows);
    sqlite3_close(db);
    return json{{"format", 1}, {"prefs", prefs}}.dump();
}

}  // namespace slicefall::testing
