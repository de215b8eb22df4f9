#pragma once

#include <string>
#include <vector>

#include "engine/data/DataFile.h"
#include "engine/math/Vector2.h"
#include "game/playfield/spawning/FruitSpawnner.h"

namespace slicefall {

class Cutter;
class SceneObject;

// One spawner of the data file's "spawners" list:
//
//   { "name", "position": [x, y],
//     "countType": "Single" | "Multiple",
//     "multiple": { "type": "Continues" | "OneTime",
//                   "continuesTimeInterval": [min, max], "minAndMaxCount": [min, max] },
//     "activeCondition": "None" | "WithTarget", "conditionTarget": <cutter index>,
//     "points": [[dx, dy], ...] }
//
// "multiple" is read only for Multiple spawners (its interval and count only for Continues),
// "conditionTarget" only for WithTarget ones. Points are offsets from the position, at most 32;
// without them the spawner launches from its own position. A burst pauses at most 10 s and
// its count's upper bound is at most 50.
struct SpawnerData {
    std::string name;
    Vector2 position;
    FruitSpawnner::CountType countType = FruitSpawnner::CountType::Single;
    FruitSpawnner::MultipleCountData multiple;
    FruitSpawnner::ActiveCondition activeCondition = FruitSpawnner::ActiveCondition::None;
    int conditionTarget = -1;
    std::vector<Vector2> points;

    // root.spawners, in authored order, at least one. A condition target must be the index of one
    // of root.cutters when that list is present.
    static std::vector<SpawnerData> ReadAll(const DataFile::Node& root);
    // cutterCount < 0: any non-negative target index is accepted.
    static SpawnerData Read(const DataFile::Node& spawner, int cutterCount);

    // Gives the object its launch points (children at the offsets) and a configured spawner.
    // Call from a template's builder so the spawner's creation sees its points.
    FruitSpawnner& AddTo(SceneObject& object, Cutter* target) const;
};

}  // namespace slicefall
