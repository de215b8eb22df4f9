/*
 * Turns lab samples into a JSON array of objects and back, one object per sample and one key per
 * field. Write and Read share no table of keys, so a field added to LabSample has to be added to
 * both by hand; one left out of both comes back as its default without an error.
 */
#include "lab/LabSamplesJson.h"

#include <nlohmann/json.hpp>

namespace slicefall {

namespace {

using Json = nlohmann::json;

}  // namespace

std::string LabSamplesJson::Write(const std::vector<LabSample>& samples) {
    // Starting from an explicit array makes an empty list come out as "[]" instead of "null".
    Json list = Json::array();
    for (const LabSample& s : samples) {
        list.push_back({{"dataFile", s.dataFile},
                        {"policy", s.policy},
                        {"seed", s.seed},
                        {"minute", s.minute},
                        {"money", s.money},
                        {"completedLevel", s.completedLevel},
                        {"levelProgress", s.levelProgress},
                        {"cuttersUnlocked", s.cuttersUnlocked},
                        {"upgradeLevels", s.upgradeLevels},
                        {"spentOnCutterUpgrades", s.spentOnCutterUpgrades},
                        {"spentOnGlobalUpgrades", s.spentOnGlobalUpgrades},
                        {"videosWatched", s.videosWatched},
                        {"fruitLaunched", s.fruitLaunched},
                        {"fruitCut", s.fruitCut},
                        {"playedSeconds", s.playedSeconds}});
    }
    // The library prints doubles with enough digits to read back as the same value, so
    // levelProgress and playedSeconds survive the trip.
    return list.dump();
}

std::vector<LabSample> LabSamplesJson::Read(const std::string& text) {
    std::vector<LabSample> samples;
    for (const Json& j : Json::parse(text)) {
        LabSample s;
        // at() throws on a missing key and get_to() on a value of the wrong kind, so an incomplete
        // object is not filled up with defaults.
        j.at("dataFile").get_to(s.dataFile);
        j.at("policy").get_to(s.policy);
        j.at("seed").get_to(s.seed);
        j.at("minute").get_to(s.minute);
        j.at("money").get_to(s.money);
        j.at("completedLevel").get_to(s.completedLevel);
        j.at("levelProgress").get_to(s.levelProgress);
        j.at("cuttersUnlocked").get_to(s.cuttersUnlocked);
        j.at("upgradeLevels").get_to(s.upgradeLevels);
        j.at("spentOnCutterUpgrades").get_to(s.spentOnCutterUpgrades);
        j.at("spentOnGlobalUpgrades").get_to(s.spentOnGlobalUpgrades);
        j.at("videosWatched").get_to(s.videosWatched);
        j.at("fruitLaunched").get_to(s.fruitLaunched);
        j.at("fruitCut").get_to(s.fruitCut);
        j.at("playedSeconds").get_to(s.playedSeconds);
        samples.push_back(std::move(s));
    }
    return samples;
}

}  // namespace slicefall
