// slicefall-atlas SHEET.svg INDEX.json PICTURE.svg...
//
// Lays the pictures out on one sheet for rsvg-convert to draw and writes the index the game
// reads. A picture is named after its file; nothing is written when one is refused.
#include <fstream>
#include <iostream>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "atlas/AtlasLayout.h"

namespace {

bool IsNameCharacter(char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') ||
           c == '_' || c == '-';
}

std::string ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    if (!in) {
        throw std::runtime_error("cannot read " + path);
    }
    return text.str();
}

void WriteFile(const std::string& path, const std::string& text) {
    std::ofstream out(path, std::ios::binary);
    out << text;
    if (!out.flush()) {
        throw std::runtime_error("cannot write " + path);
    }
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 3) {
        std::cerr << "usage: slicefall-atlas SHEET.svg INDEX.json PICTURE.svg...\n";
        return 2;
    }
    try {
        std::vector<slicefall::AtlasLayout::Picture> pictures;
        std::set<std::string> names;
        for (int i = 3; i < argc; ++i) {
            const std::string path = argv[i];
            const std::size_t slash = path.find_last_of('/');
            std::string name = path.substr(slash == std::string::npos ? 0 : slash + 1);
            if (name.size() < 5 || name.compare(name.size() - 4, 4, ".svg") != 0) {
                throw std::runtime_error(path + ": not an .svg file");
            }
            name.resize(name.size() - 4);
            // The name is a sprite's name in the game and a prefix of ids on the sheet.
            for (const char c : name) {
                if (!IsNameCharacter(c)) {
                    throw std::runtime_error(path +
                                             ": a picture's name is letters, digits, _ and -");
                }
            }
            if (!names.insert(name).second) {
                throw std::runtime_error(path + ": a second picture named " + name);
            }
            pictures.push_back(slicefall::AtlasLayout::Read(name, ReadFile(path)));
        }
        const slicefall::AtlasLayout::Sheet sheet =
            slicefall::AtlasLayout::Pack(std::move(pictures));
        WriteFile(argv[1], slicefall::AtlasLayout::SheetSvg(sheet));
        WriteFile(argv[2], slicefall::AtlasLayout::IndexJson(sheet));
    } catch (const std::exception& error) {
        std::cerr << "slicefall-atlas: " << error.what() << '\n';
        return 1;
    }
    return 0;
}
