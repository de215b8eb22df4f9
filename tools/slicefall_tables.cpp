// Authoring tool for the cutters' upgrade tables in data/game.json:
//   slicefall-tables check FILE             runs every table check for every cutter
//   slicefall-tables scale --by M FILE      prints the cutter tables scaled by M as JSON
//   slicefall-tables scale --by M --write FILE   also writes them back into FILE
#include <CLI/CLI.hpp>
#include <charconv>
#include <fstream>
#include <iostream>
#include <nlohmann/json.hpp>

#include "cutters/Cutter.h"
#include "platform/DataFile.h"
#include "platform/Engine.h"
#include "progression/UpgradeTableLoader.h"

namespace slicefall {
namespace {

using Json = nlohmann::ordered_json;

// A float as the double that prints as its shortest form.
double Readable(float value) {
    char buffer[32];
    const auto end = std::to_chars(buffer, buffer + sizeof buffer, value).ptr;
    return std::stod(std::string(buffer, end));
}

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

Cutter& MakeCutter(Engine& engine, const UpgradeTableLoader::CutterTables& tables) {
    Cutter& cutter = engine.CreateObject("Cutter").AddBehaviour<Cutter>();
    cutter.SetIndex(tables.index);
    cutter.SetPropertiesAndUpgrades(tables.tables);
    return cutter;
}

void PrintLog(const Log& log) {
    for (const Log::Line& line : log.Lines()) {
        std::cout << line.text << '\n';
    }
}

int Check(const std::string& path) {
    const auto cutters = UpgradeTableLoader::ReadCutters(DataFile::Load(path).Root());
    bool invalid = false;
    for (const auto& tables : cutters) {
        Engine engine;
        Cutter& cutter = MakeCutter(engine, tables);
        std::cout << "Cutter " << tables.index << '\n';
        cutter.CheckForWatchVideo();
        cutter.CheckForBothLock();
        cutter.CheckForNoLock();
        cutter.CheckForInvalidIncrementValue();
        cutter.CheckForInvalidIncrementMoney();
        invalid = invalid || engine.GetLog().Contains("Has Invalid Increment");
        PrintLog(engine.GetLog());
    }
    return invalid ? 1 : 0;
}

int Scale(const std::string& path, float factor, bool write) {
    const auto cutters = UpgradeTableLoader::ReadCutters(DataFile::Load(path).Root());
    Json scaled = Json::array();
    for (const auto& tables : cutters) {
        Engine engine;
        Cutter& cutter = MakeCutter(engine, tables);
        cutter.SetApplyMultiplexer(factor);
        cutter.ApplyMultiplexer();
        if (engine.GetLog().Contains("Multiplexer Should above 0")) {
            PrintLog(engine.GetLog());
            return 1;
        }
        Json properties = Json::array();
        for (const PropertyAndUpgrade& table : cutter.PropertiesAndUpgrades()) {
            properties.push_back(TableToJson(table));
        }
        scaled.push_back({{"_index", tables.index}, {"properties", properties}});
    }
    std::cout << Json{{"cutters", scaled}}.dump(2) << '\n';
    if (!write) {
        return 0;
    }
    Json document;
    {
        std::ifstream in(path);
        document = Json::parse(in);
    }
    for (std::size_t i = 0; i < scaled.size(); ++i) {
        document["cutters"][i]["properties"] = scaled[i]["properties"];
    }
    std::ofstream out(path, std::ios::trunc);
    out << document.dump(2) << '\n';
    if (!out) {
        std::cerr << path << ": could not be written\n";
        return 1;
    }
    return 0;
}

}  // namespace
}  // namespace slicefall

int main(int argc, char** argv) {
    CLI::App app{"Checks and scales the cutters' upgrade tables of a game data file"};
    app.require_subcommand(1);
    std::string path;
    CLI::App* check = app.add_subcommand("check", "run every table check for every cutter");
    check->add_option("file", path, "the game data file")->required()->check(CLI::ExistingFile);
    CLI::App* scale = app.add_subcommand("scale", "print the cutter tables scaled by a factor");
    float factor = 1.0f;
    bool write = false;
    scale->add_option("--by", factor, "the factor")->required();
    scale->add_flag("--write", write, "also write the scaled tables back into the file");
    scale->add_option("file", path, "the game data file")->required()->check(CLI::ExistingFile);
    CLI11_PARSE(app, argc, argv);
    try {
        return check->parsed() ? slicefall::Check(path) : slicefall::Scale(path, factor, write);
    } catch (const std::exception& e) {
        std::cerr << e.what() << '\n';
        return 2;
    }
}
