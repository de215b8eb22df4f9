/*
 * Builds the small world the cutter tests run in. The constructor sets gravity and creates the
 * SystemManager, so both are in place before a test makes its first cutter. MakeCutter and
 * MakeFruit then build objects from the game's own template builders in the same engine, and hand
 * back references that the engine owns.
 */
#pragma once

#include <gtest/gtest.h>

#include "engine/physics/PhysicsBody.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/scene/Engine.h"
#include "game/playfield/cutters/Cutter.h"
#include "game/playfield/cutters/CutterHandle.h"
#include "game/playfield/cutters/CutterTemplateBuilder.h"
#include "game/playfield/fruit/Fruit.h"
#include "game/playfield/fruit/FruitTemplateBuilder.h"
#include "game/progression/SystemManager.h"
#include "support/EngineFixture.h"

namespace slicefall::testing {

// Both levels carry the same value and differ only in price, 0 and 100, so a test that asks for
// speed 5 gets 5 at either level.
inline PropertyAndUpgrade FlatTable(const std::string& id, float value) {
    using Level = PropertyAndUpgrade::ValueAndLockDetails;
    return PropertyAndUpgrade(
        id, id, {Level{value, {false, true, 0}}, Level{value, {false, true, 100}}}, value, false);
}

// One engine with gravity -10, a SystemManager with multipliers of 1, and helpers to make
// cutters and fruit the way the Main scene does.
class CutterFixture : public EngineFixture {
  protected:
    CutterFixture() {
        PhysicsWorld::Of(engine).SetGravity({0.0f, -10.0f});
        const Template system{
            "SystemManager", [](SceneObject& root) {
                root.AddBehaviour<SystemManager>().SetPropertiesAndUpgrades(
                    {FlatTable("SpeedMultiplexer", 1.0f), FlatTable("EarningsMultiplexer", 1.0f),
                     FlatTable("FruitSpawnRate", 1.0f)});
            }};
        engine.Instantiate(system, nullptr, {});
    }

    Cutter& MakeCutter(int index, Vector2 position, float width, float speed, float earnings,
                       float maxBalance) {
        CutterData data;
        data.index = index;
        data.position = position;
        data.width = width;
        data.tables = {FlatTable("Speed", speed), FlatTable("Earnings", earnings),
                       FlatTable("MaxBalance", maxBalance)};
        Cutter& cutter = engine.Instantiate<Cutter>(
            CutterTemplateBuilder::MakeCutterTemplate(data, CutterParts{}), nullptr,
            {position.x, position.y, 0.0f});
        // No roster runs here to unlock the cutter, so it is switched on by hand.
        cutter.SetActive(true);
        return cutter;
    }

    Fruit& MakeFruit(Vector2 position, Vector2 velocity) {
        FruitData data;
        FruitData::Kind kind;
        kind.name = "Test";
        kind.radius = 0.3f;
        data.kinds = {kind};
        // Being static, the template is built on the first call and shared by later fruit, so
        // changing the kind per call would have no effect.
        static const auto fruitTemplate = FruitTemplateBuilder::MakeFruitTemplate(kind, data);
        Fruit& fruit =
            engine.Instantiate<Fruit>(*fruitTemplate, nullptr, {position.x, position.y, 0.0f});
        fruit.Rigid()->SetVelocity(velocity);
        return fruit;
    }

    float BladeX(Cutter& cutter) { return cutter.Handle()->GetTransform().Position().x; }
};

}  // namespace slicefall::testing
