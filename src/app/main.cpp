#include <CLI/CLI.hpp>
#include <filesystem>
#include <iostream>

#include "platform/DataFile.h"
#include "platform/Engine.h"
#include "platform/PrefStore.h"
#include "progression/UpgradeTableLoader.h"

namespace {

// Everything tunable must load before the game starts; a bad field stops start-up here.
void ValidateGameData(const std::filesystem::path& path) {
    const slicefall::DataFile data = slicefall::DataFile::Load(path);
    slicefall::UpgradeTableLoader::ReadGlobalTables(data.Root());
    slicefall::UpgradeTableLoader::ReadCutters(data.Root());
}

}  // namespace

int main(int argc, char** argv) {
    CLI::App app{"Slicefall: an idle game of fruit, gravity and blades"};
    app.set_version_flag("--version", std::string("slicefall ") + SLICEFALL_VERSION);
    std::string savePath;
    app.add_option("--save", savePath,
                   "save file (:memory: keeps nothing); default: the user's data folder");
    std::string dataPath = SLICEFALL_DEFAULT_DATA;
    app.add_option("--data", dataPath, "game data file")->capture_default_str();
    CLI11_PARSE(app, argc, argv);

    slicefall::Engine engine;
    engine.GetLog().SetEcho(true);
    try {
        ValidateGameData(dataPath);
        const std::filesystem::path save =
            savePath.empty() ? slicefall::DefaultSavePath() : std::filesystem::path(savePath);
        engine.SetPrefs(slicefall::OpenPrefStore(save, engine.GetLog()));
    } catch (const std::exception& e) {
        std::cerr << "slicefall: " << e.what() << '\n';
        return 1;
    }

    std::cout << "Slicefall " << SLICEFALL_VERSION
              << ": the engine core, save and economy are in place; the playable game arrives "
                 "with later work.\n";
    return 0;
}
