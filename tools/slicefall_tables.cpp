// Authoring tool for the cutters' upgrade tables in data/game.json:
//   slicefall-tables check FILE             runs every table check for every cutter; exit 1 on
//                                           a problem
//   slicefall-tables scale --by M FILE      prints the cutter tables scaled by M as JSON
//   slicefall-tables scale --by M --write FILE   also writes them back into FILE
#include <CLI/CLI.hpp>
#include <fstream>
#include <iostream>
#include <nlohmann/json.hpp>

#include "engine/core/Escaped.h"
#include "engine/core/NumberText.h"
#include "engine/data/DataFile.h"
#include "engine/scene/Engine.h"
#include "game/playfield/cutters/Cutter.h"
#include "game/progression/UpgradeTableLoader.h"
#include "UpgradeTableCheck.h"

namespace slicefall {
namespace {

using Json = nlohmann::ordered_json;

// A float as the double that prints as its shortest form.
double Readable(float value) {
    // Widening 0.1f directly would print as 0.10000000149011612; going through its shortest text
    // gives the double that prints as 0.1.
    return *NumberText::Read<double>(NumberText::Shortest(value));
}

// The ordered JSON type keeps the keys in the order given here, so the printed tables have a fixed
// layout.
Json TableToJson(const PropertyAndUpgrade& table) {
    Json levels = Json::array();
    for (const auto& level : table.valueAndLockDetailses) {
        levels.push_back({{"value", Readable(level.value)},
                          {"lockDetails",
                           {{"hasVideoUnLock", level.lockDetails.hasVideoUnLock},
                            {"useCoins", level.lockDetails.useCoins},
                            {"unlockCoins", level.lockDetails.unlockCoins}}}});
    }
    return {{"id", table.id},
            {"name", table.name},
            {"valueAndLockDetailses", levels},
            {"_maxValue", Readable(table.MaxValue())},
            {"_integerValue", table.IntegerValue()}};
}

// The cutter is created through the engine and handed back by reference, so use it only while that
// engine exists.
Cutter& MakeCutter(Engine& engine, const UpgradeTableLoader::CutterTables& tables) {
    Cutter& cutter = engine.CreateObject("Cutter").AddBehaviour<Cutter>();
    cutter.SetIndex(tables.index);
    cutter.SetPropertiesAndUpgrades(tables.tables);
    return cutter;
}

// Shortest text of a table value; a price is a whole number.
std::string Number(double value) {
    // Narrowed to float first, so that a float held in a double prints as 0.1 and not with the
    // digits the widening added.
    return NumberText::Shortest(static_cast<float>(value));
}

// Zero takes the plural: "0 problems", "1 problem", "2 problems".
std::string Plural(std::size_t count, const std::string& one, const std::string& many) {
    return std::to_string(count) + " " + (count == 1 ? one : many);
}

// One table's findings in the words of whoever edits the file; the number of problems found.
std::size_t Report(const PropertyAndUpgrade& table) {
    const UpgradeTableCheck check(table);
    // A level that falls in both value and price counts as two problems and gets a line under each
    // loop below.
    const std::size_t problems = check.ValueDrops().size() + check.PriceDrops().size();
    std::cout << "  " << Escaped(table.name) << " (" << Escaped(table.id)
              << "): " << Plural(check.Levels(), "level", "levels") << "; " << check.VideoLevels()
              << " marked for a video, " << check.BothLevels() << " for a video and coins, "
              << check.NoLockLevels() << " for neither; "
              << (problems == 0 ? std::string("values and prices never fall")
                                : Plural(problems, "problem", "problems") + ":")
              << '\n';
    for (const auto& drop : check.ValueDrops()) {
        std::cout << "    problem: valueAndLockDetailses[" << drop.level << "] is worth "
                  << Number(drop.now) << ", less than the level before it (" << Number(drop.before)
                  << ")\n";
    }
    for (const auto& drop : check.PriceDrops()) {
        std::cout << "    problem: valueAndLockDetailses[" << drop.level << "] costs "
                  << Number(drop.now) << " coins, less than the level before it ("
                  << Number(drop.before) << ")\n";
    }
    return problems;
}

// Returns the exit status: 0 without problems, 1 with at least one. A file that fails to load
// throws instead, which main turns into 2, so scripts can tell a bad table from an unreadable
// file.
int Check(const std::string& path) {
    const auto cutters = UpgradeTableLoader::ReadCutters(DataFile::Load(path).Root());
    std::cout << "Checking the cutters' upgrade tables in " << Escaped(path)
              << ": no level may be worth or cost less than the level before it\n";
    std::size_t tables = 0;
    std::size_t problems = 0;
    for (const auto& cutter : cutters) {
        std::cout << "Cutter " << cutter.index << '\n';
        for (const PropertyAndUpgrade& table : cutter.tables) {
            // Goes on after a problem, so one run lists the findings of every table.
            problems += Report(table);
            ++tables;
        }
    }
    const std::string checked =
        Plural(tables, "table", "tables") + " of " + Plural(cutters.size(), "cutter", "cutters");
    if (problems == 0) {
        std::cout << "Passed: " << checked << ", no problems\n";
        return 0;
    }
    std::cout << "Failed: " << Plural(problems, "problem", "problems") << " in " << checked << '\n';
    return 1;
}

// Leaves the scaling to the cutter itself instead of multiplying here, so the printed tables are
// what Cutter makes of that factor. The result is collected for all cutters before anything is
// printed or written.
int Scale(const std::string& path, float factor, bool write) {
    const auto cutters = UpgradeTableLoader::ReadCutters(DataFile::Load(path).Root());
    Json scaled = Json::array();
    for (const auto& tables : cutters) {
        // A new engine for each cutter, so that none is scaled in the company of another.
        Engine engine;
        Cutter& cutter = MakeCutter(engine, tables);
        // The factor has to be set before it is applied.
        cutter.SetApplyMultiplexer(factor);
        cutter.ApplyMultiplexer();
        Json properties = Json::array();
        for (const PropertyAndUpgrade& table : cutter.PropertiesAndUpgrades()) {
            properties.push_back(TableToJson(table));
        }
        scaled.push_back({{"_index", tables.index}, {"properties", properties}});
    }
    // Printed with --write as well, so the output is the same whether or not the file changes.
    std::cout << Json{{"cutters", scaled}}.dump(2) << '\n';
    if (!write) {
        return 0;
    }
    // The whole document is read again, because the scaled JSON holds only the cutters' tables;
    // the ordered type keeps the file's other keys in their places. Reading must be finished
    // before the output stream below opens, since that empties the same file.
    Json document;
    {
        std::ifstream in(path);
        document = Json::parse(in);
    }
    for (std::size_t i = 0; i < scaled.size(); ++i) {
        // Matched by position, not by _index, so this relies on ReadCutters returning the cutters
        // in the order of the file. The properties array is replaced as a whole and afterwards
        // holds just the keys that TableToJson writes.
        document["cutters"][i]["properties"] = scaled[i]["properties"];
    }
    std::ofstream out(path, std::ios::trunc);
    out << document.dump(2) << '\n';
    if (!out) {
        std::cerr << Escaped(path) << ": could not be written\n";
        return 1;
    }
    return 0;
}

}  // namespace
}  // namespace slicefall

int main(int argc, char** argv) {
    CLI::App app{"Checks and scales the cutters' upgrade tables of a game data file"};
    // Exactly one subcommand must be given, so further down "not check" can only mean scale.
    app.require_subcommand(1);
    // Shared by both subcommands, as only one of them is parsed in a run.
    std::string path;
    CLI::App* check = app.add_subcommand("check", "run every table check for every cutter");
    check->add_option("file", path, "the game data file")->required()->check(CLI::ExistingFile);
    CLI::App* scale = app.add_subcommand("scale", "print the cutter tables scaled by a factor");
    float factor = 1.0f;
    bool write = false;
    scale->add_option("--by", factor, "the factor, above 0")->required();
    scale->add_flag("--write", write, "also write the scaled tables back into the file");
    scale->add_option("file", path, "the game data file")->required()->check(CLI::ExistingFile);
    // On a bad command line or a request for help this macro prints the message and returns from
    // main with CLI11's own status.
    CLI11_PARSE(app, argc, argv);
    // Also refuses NaN, which compares as neither above nor below.
    if (scale->parsed() && !(factor > 0.0f)) {
        std::cerr << "--by: the factor must be above 0\n";
        // Status 2 stands for input that could not be used, apart from the 1 of a failed check or
        // a failed write.
        return 2;
    }
    try {
        return check->parsed() ? slicefall::Check(path) : slicefall::Scale(path, factor, write);
    } catch (const std::exception& e) {
        // Loading and parsing errors from either command end up here, so neither handles them
        // itself.
        std::cerr << slicefall::Escaped(e.what()) << '\n';
        return 2;
    }
}
