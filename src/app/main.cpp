#include <CLI/CLI.hpp>
#include <iostream>

int main(int argc, char** argv) {
    CLI::App app{"Slicefall: an idle game of fruit, gravity and blades"};
    app.set_version_flag("--version", std::string("slicefall ") + SLICEFALL_VERSION);
    CLI11_PARSE(app, argc, argv);

    std::cout << "Slicefall " << SLICEFALL_VERSION
              << ": the engine core is in place; the playable game arrives with later work.\n";
    return 0;
}
