#pragma once

#include <gtest/gtest.h>

#include <cmath>
#include <optional>
#include <string>
#include <vector>

#include "game/playfield/cutters/Cutter.h"
#include "game/playfield/fruit/FruitScene.h"
#include "game/playfield/spawning/FruitSpawnner.h"
#include "game/playfield/spawning/SpawnerData.h"

namespace slicefall::fruit_test {

// The fruit's playfield with cutters to aim at and spawners to throw at them.
class SpawnScene : public FruitScene {
  protected:
    // A track for aiming only: its own per-frame step (which needs upgrade tables) stays off.
    Cutter& MakeCutter(int index, Vector2 position, float width,
                       Cutter::State state = Cutter::State::Idle) {
        SceneObject& object = engine.CreateObject("Cutter " + std::to_string(index));
        object.GetTransform().SetPosition(Vector3{position});
        auto& cutter = object.AddBehaviour<Cutter>();
        cutter.SetIndex(index);
        cutter.SetWidth(width);
        cutter.SetCurrentState(state);
        cutter.SetEnabled(false);
        return cutter;
    }

    // Built through a template so the spawner's creation sees its points, as in the game.
    FruitSpawnner& MakeSpawnner(const SpawnerData& spawner, Cutter* target = nullptr) {
        const Template source{
            spawner.name, [spawner, target](SceneObject& root) { spawner.AddTo(root, target); }};
        auto& made = engine.Instantiate<FruitSpawnner>(source, nullptr, Vector3{spawner.position});
        made.SetFruitTemplates({fruitTemplate});
        return made;
    }

    static SpawnerData Single(Vector2 position, std::vector<Vector2> points = {}) {
        SpawnerData spawner;
        spawner.name = "Spawner";
        spawner.position = position;
        spawner.points = std::move(points);
        return spawner;
    }
    static SpawnerData OneTime(Vector2 position, std::vector<Vector2> points) {
        SpawnerData spawner = Single(position, std::move(points));
        spawner.countType = FruitSpawnner::CountType::Multiple;
        spawner.multiple.type = FruitSpawnner::MultipleCountData::Type::OneTime;
        return spawner;
    }
    static SpawnerData Continues(Vector2 position, Vector2Int count, Vector2 interval,
                                 std::vector<Vector2> points = {}) {
        SpawnerData spawner = Single(position, std::move(points));
        spawner.countType = FruitSpawnner::CountType::Multiple;
        spawner.multiple.type = FruitSpawnner::MultipleCountData::Type::Continues;
        spawner.multiple._minAndMaxCount = count;
        spawner.multiple._continuesTimeInterval = interval;
        return spawner;
    }
};

// Where a body launched from start with this velocity, under gravity alone, is at the given
// height on its way (the positive time); none when it never gets there.
inline std::optional<double> CrossingX(Vector2 start, Vector2 velocity, double height,
                                       double gravity = kGravity) {
    const double a = 0.5 * gravity;
    const double b = velocity.y;
    const double c = start.y - height;
    const double d = b * b - 4.0 * a * c;
    if (d < 0.0) {
        return std::nullopt;
    }
    const double roots[2] = {(-b + std::sqrt(d)) / (2.0 * a), (-b - std::sqrt(d)) / (2.0 * a)};
    // From above, exactly one root is positive; from below, the later (falling) one counts.
    double t = -1.0;
    for (double root : roots) {
        if (root > 0.0 && root > t) {
            t = root;
        }
    }
    if (t <= 0.0) {
        return std::nullopt;
    }
    return start.x + velocity.x * t;
}

}  // namespace slicefall::fruit_test
