#include "lab/LabCsv.h"

#include <set>
#include <sstream>

namespace slicefall {

namespace {

// A field as CSV holds it: quoted when it holds a comma, a quote or a line break.
std::string Field(const std::string& text) {
    if (text.find_first_of(",\"\r\n") == std::string::npos) {
        return text;
    }
    std::string quoted = "\"";
    for (const char c : text) {
        quoted += c;
        if (c == '"') {
            quoted += '"';
        }
    }
    return quoted + '"';
}

}  // namespace

std::string LabCsv::Text(const std::vector<LabSample>& samples) {
    std::set<std::string> upgrades;
    for (const LabSample& sample : samples) {
        for (const auto& [name, level] : sample.upgradeLevels) {
            upgrades.insert(name);
        }
    }
    std::ostringstream out;
    // Progress as the run summary writes it, and enough digits to read it back exactly.
    out.precision(9);
    out << "dataFile,policy,seed,minute,money,completedLevel,levelProgress,cuttersUnlocked";
    for (const std::string& name : upgrades) {
        out << ',' << Field(name);
    }
    out << ",spentOnCutterUpgrades,spentOnGlobalUpgrades,videosWatched,fruitLaunched,fruitCut,"
           "playedSeconds\n";
    for (const LabSample& s : samples) {
        out << Field(s.dataFile) << ',' << Field(s.policy) << ',' << s.seed << ',' << s.minute << ',' << s.money << ','
            << s.completedLevel << ',' << s.levelProgress << ',' << s.cuttersUnlocked;
        for (const std::string& name : upgrades) {
            out << ',';
            if (const auto level = s.upgradeLevels.find(name); level != s.upgradeLevels.end()) {
                out << level->second;
            }
        }
        out << ',' << s.spentOnCutterUpgrades << ',' << s.spentOnGlobalUpgrades << ','
            << s.videosWatched << ',' << s.fruitLaunched << ',' << s.fruitCut << ','
            << s.playedSeconds << '\n';
    }
    return out.str();
}

}  // namespace slicefall
