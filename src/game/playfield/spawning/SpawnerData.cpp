/*
 * Turns the data file's spawner list into checked records and later builds scene objects from
 * them. ReadAll counts the cutters, passes that count to Read for each entry and rejects repeated
 * names. Read checks each value as it goes and reports a bad one on the node that holds it, so the
 * message points at the right place in the data. AddTo does no checking of its own and relies on
 * the limits Read has enforced.
 */
#include "game/playfield/spawning/SpawnerData.h"

#include <set>
#include <string>

#include "engine/scene/Engine.h"
#include "game/playfield/common/PlayfieldRanges.h"
#include "game/playfield/fruit/FruitData.h"

namespace slicefall {

namespace {

using CountType = FruitSpawnner::CountType;
using ActiveCondition = FruitSpawnner::ActiveCondition;
using MultipleType = FruitSpawnner::MultipleCountData::Type;

// Matches the text exactly, case included, against a table whose length is deduced from the array.
// Nothing is returned after the loop, so this relies on Fail not returning.
template <class Enum, std::size_t N>
Enum ReadEnum(const DataFile::Node& node, const std::pair<const char*, Enum> (&names)[N]) {
    const std::string text = node.AsString();
    std::string known;
    for (const auto& [name, value] : names) {
        if (text == name) {
            return value;
        }
        // Builds the list for the message, with a separator before all names but the first:
        // "single" as a count type is reported as not one of Single, Multiple.
        known += known.empty() ? "" : ", ";
        known += name;
    }
    node.Fail("\"" + text + "\" is not one of " + known);
}

// A volley's fruit all exist at once, and a burst holds its spawner until its last fruit.
constexpr std::size_t kMaxPoints = 32;
constexpr int kMaxBurstCount = 50;
constexpr float kMaxBurstPause = 10.0f;

constexpr std::pair<const char*, CountType> kCountTypes[] = {{"Single", CountType::Single},
                                                             {"Multiple", CountType::Multiple}};
constexpr std::pair<const char*, ActiveCondition> kConditions[] = {
    {"None", ActiveCondition::None}, {"WithTarget", ActiveCondition::WithTarget}};
constexpr std::pair<const char*, MultipleType> kMultipleTypes[] = {
    {"Continues", MultipleType::Continues}, {"OneTime", MultipleType::OneTime}};

}  // namespace

SpawnerData SpawnerData::Read(const DataFile::Node& spawner, int cutterCount) {
    spawner.RequireObject();
    SpawnerData read;
    read.name = spawner.String("name");
    if (read.name.empty()) {
        spawner["name"].Fail("must not be empty");
    }
    read.position = FruitData::ReadVector2In(spawner["position"], -PlayfieldRanges::POSITION,
                                             PlayfieldRanges::POSITION);
    // Points are read before the count type because the one-time volley check below needs their
    // number.
    if (spawner.Has("points")) {
        const DataFile::Node points = spawner.Array("points");
        if (points.Size() > kMaxPoints) {
            points.Fail("must hold at most " + std::to_string(kMaxPoints) + " points, holds " +
                        std::to_string(points.Size()));
        }
        for (std::size_t i = 0; i < points.Size(); ++i) {
            read.points.push_back(FruitData::ReadVector2In(
                points.At(i), -PlayfieldRanges::POINT_OFFSET, PlayfieldRanges::POINT_OFFSET));
        }
    }

    read.countType = ReadEnum(spawner["countType"], kCountTypes);
    // For a Single spawner the "multiple" object is not looked at, so mistakes in it go unreported
    // and the defaults stay.
    if (read.countType == CountType::Multiple) {
        const DataFile::Node multiple = spawner.Object("multiple");
        read.multiple.type = ReadEnum(multiple["type"], kMultipleTypes);
        if (read.multiple.type == MultipleType::Continues) {
            const DataFile::Node interval = multiple["continuesTimeInterval"];
            read.multiple._continuesTimeInterval = FruitData::ReadVector2(interval);
            // Order is checked before the upper limit, so one test on the maximum then bounds both
            // ends: [2, 12] passes here and fails the next check.
            if (read.multiple._continuesTimeInterval.x < 0.0f ||
                read.multiple._continuesTimeInterval.y < read.multiple._continuesTimeInterval.x) {
                interval.Fail("must be [min, max] with 0 <= min <= max");
            }
            if (read.multiple._continuesTimeInterval.y > kMaxBurstPause) {
                // The cast makes the message say 10 rather than 10.000000, so a fractional limit
                // would be shown truncated.
                interval.Fail("must be [min, max] with max at most " +
                              std::to_string(static_cast<int>(kMaxBurstPause)) + " seconds");
            }
            const DataFile::Node count = multiple.Array("minAndMaxCount");
            if (count.Size() != 2) {
                count.Fail("must be [min, max]");
            }
            read.multiple._minAndMaxCount = {count.At(0).AsInt(), count.At(1).AsInt()};
            // The upper bound is excluded, so min == max still gives min fruit.
            if (read.multiple._minAndMaxCount.x < 1 ||
                read.multiple._minAndMaxCount.y < read.multiple._minAndMaxCount.x) {
                count.Fail("must be [min, max] with 1 <= min <= max");
            }
            // With the upper bound excluded, [1, 50] gives at most 49 fruit, while [50, 50] gives
            // 50.
            if (read.multiple._minAndMaxCount.y > kMaxBurstCount) {
                count.Fail("must be [min, max] with max at most " + std::to_string(kMaxBurstCount));
            }
        } else {
            // Such a volley takes from half the points up to all but one, so one point
            // would never launch anything.
            const std::size_t points = read.points.empty() ? 1 : read.points.size();
            if (points < 2) {
                spawner["points"].Fail("must hold at least 2 points for a one-time volley");
            }
        }
    }

    // With None, conditionTarget keeps its default of -1.
    read.activeCondition = ReadEnum(spawner["activeCondition"], kConditions);
    if (read.activeCondition == ActiveCondition::WithTarget) {
        const DataFile::Node target = spawner["conditionTarget"];
        read.conditionTarget = target.AsInt();
        if (read.conditionTarget < 0 || (cutterCount >= 0 && read.conditionTarget >= cutterCount)) {
            target.Fail("must be the index of a cutter, 0 to " + std::to_string(cutterCount - 1));
        }
    }
    return read;
}

std::vector<SpawnerData> SpawnerData::ReadAll(const DataFile::Node& root) {
    // A missing list gives -1, which turns off the upper check on target indices. A list that is
    // present but empty gives 0, so every WithTarget spawner is then rejected.
    const int cutterCount =
        root.Has("cutters") ? static_cast<int>(root.Array("cutters").Size()) : -1;
    const DataFile::Node list = root.Array("spawners");
    // Nothing else launches fruit.
    if (list.Size() == 0) {
        list.Fail("must hold at least one spawner");
    }
    std::vector<SpawnerData> spawners;
    std::set<std::string> names;
    for (std::size_t i = 0; i < list.Size(); ++i) {
        const DataFile::Node node = list.At(i);
        SpawnerData read = Read(node, cutterCount);
        // Insertion reports whether the name was new. The set keeps its own copy, so the record
        // can be moved into the result afterwards.
        if (!names.insert(read.name).second) {
            node["name"].Fail("\"" + read.name + "\" is already used");
        }
        spawners.push_back(std::move(read));
    }
    return spawners;
}

// Neither position nor conditionTarget is used here: the caller places the object and turns the
// index into the cutter it passes as target.
FruitSpawnner& SpawnerData::AddTo(SceneObject& object, Cutter* target) const {
    Engine& engine = object.GetEngine();
    std::vector<SceneObject*> launchPoints;
    for (std::size_t i = 0; i < points.size(); ++i) {
        // Each point is a child of the spawner's object, so its offset is local and it moves along
        // with that object. Names carry the index, as in "Left point 0".
        SceneObject& point =
            engine.CreateObject(name + " point " + std::to_string(i), &object.GetTransform());
        point.GetTransform().SetLocalPosition(Vector3{points[i]});
        launchPoints.push_back(&point);
    }
    auto& spawnner = object.AddBehaviour<FruitSpawnner>();
    spawnner.SetCountType(countType);
    spawnner.SetMultipleCountData(multiple);
    spawnner.SetActiveCondition(activeCondition);
    spawnner.SetConditionTarget(target);
    // SetPoints is skipped for an empty list, leaving the spawner to launch from its own object.
    if (!launchPoints.empty()) {
        spawnner.SetPoints(std::move(launchPoints));
    }
    return spawnner;
}

}  // namespace slicefall
