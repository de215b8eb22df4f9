/*
 * Checks fruit and spawner data from JSON through to a live fruit. The game's own data must parse
 * and offer enough variety to play; then one small valid text is altered field by field, and the
 * readers must accept it or name the field at fault. The last test leaves JSON aside and follows a
 * fruit built from the fixture's data through falling, being cut and the end of its splash.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <utility>
#include <vector>

#include "engine/physics/CircleCollider.h"
#include "engine/physics/PhysicsBody.h"
#include "engine/render/BasicShapes.h"
#include "engine/render/ParticleEffect.h"
#include "engine/render/SpriteRenderer.h"
#include "game/playfield/fruit/DelayDestroyer.h"
#include "game/playfield/fruit/Fruit.h"
#include "game/playfield/fruit/FruitCutSlices.h"
#include "game/playfield/fruit/FruitSlice.h"
#include "game/playfield/spawning/SpawnScene.h"

namespace slicefall::fruit_test {
namespace {

DataFile GameData() {
    return DataFile::Load(std::string(SLICEFALL_DATA_DIR) + "/game.json");
}

TEST(FruitDataTest, TheGameDataHoldsAPlayableFruitSetUp) {
    const DataFile file = GameData();
    const FruitData fruit = FruitData::Read(file.Root());
    EXPECT_LT(fruit.gravity.y, 0.0f);
    EXPECT_GE(fruit.kinds.size(), 4u);
    for (const FruitData::Kind& kind : fruit.kinds) {
        EXPECT_EQ(kind.gravityScale, 1.0f) << kind.name << ": launches are solved for scale 1";
    }

    const std::vector<SpawnerData> spawners = SpawnerData::ReadAll(file.Root());
    int top = 0;
    int side = 0;
    int bursts = 0;
    int volleys = 0;
    int targeted = 0;
    for (const SpawnerData& spawner : spawners) {
        std::vector<Vector2> points = spawner.points;
        // A spawner without points launches from its own position, so it counts as one point with
        // no offset.
        if (points.empty()) {
            points.push_back({0, 0});
        }
        for (const Vector2& offset : points) {
            const float x = spawner.position.x + offset.x;
            // The playfield is about 10 wide: drops from inside it, throws from beyond its edges.
            EXPECT_TRUE(std::fabs(x) <= 5.0f || std::fabs(x) >= 6.0f) << spawner.name;
            (std::fabs(x) <= 5.0f ? top : side) += 1;
        }
        // The conditional picks which counter to raise: a Continues spawner is a burst, any other
        // Multiple one a volley.
        if (spawner.countType == FruitSpawnner::CountType::Multiple) {
            (spawner.multiple.type == FruitSpawnner::MultipleCountData::Type::Continues
                 ? bursts
                 : volleys) += 1;
        }
        targeted += spawner.activeCondition == FruitSpawnner::ActiveCondition::WithTarget ? 1 : 0;
    }
    EXPECT_GT(top, 0);
    EXPECT_GT(side, 0);
    EXPECT_GT(bursts, 0);
    EXPECT_GT(volleys, 0);
    EXPECT_GT(targeted, 0);
}

TEST(FruitDataTest, BadFieldsAreNamed) {
    const std::string good = R"({
      "cutters": [{}, {}],
      "physics": { "gravity": [0, -9.81] },
      "fruitKinds": [{ "name": "Apple", "color": [1, 0, 0], "radius": 0.4, "gravityScale": 1,
                       "sliceColor": [1, 1, 0.8, 1] }],
      "fruitSlices": { "lifeTime": 5, "splashDuration": 0.4 },
      "spawners": [{ "name": "S", "position": [0, 18], "countType": "Multiple",
                     "multiple": { "type": "Continues", "continuesTimeInterval": [0.2, 0.4],
                                   "minAndMaxCount": [2, 5] },
                     "activeCondition": "WithTarget", "conditionTarget": 1,
                     "points": [[0, 0], [1, 0]] }]
    })";
    // One edit of the good text: from is replaced by to, and from2 by to2 where a second edit is
    // needed. An empty message means the result must be accepted.
    struct Row {
        const char* from;
        const char* to;
        const char* message;
        const char* from2 = "";
        const char* to2 = "";
    };
    // Each from must match the good text to the character, spaces included. OneTime alone and a
    // single point alone are both accepted; the row that joins them fails, which shows that the
    // two-point minimum belongs to volleys.
    const Row rows[] = {
        {"", "", ""},
        {R"("gravity": [0, -9.81])", R"("gravity": [0, 2])", "physics.gravity[1] must be below 0"},
        {R"("gravity": [0, -9.81])", R"("gravity": [0])", "physics.gravity must be [x, y]"},
        {R"("color": [1, 0, 0])", R"("color": [1, 0, 2])",
         "fruitKinds[0].color[2] must be between"},
        {R"("radius": 0.4)", R"("radius": 0)", "fruitKinds[0].radius must be above 0"},
        {R"("lifeTime": 5)", R"("lifeTime": -1)", "fruitSlices.lifeTime must be above 0"},
        {R"("countType": "Multiple")", R"("countType": "Double")",
         "spawners[0].countType \"Double\" is not one of Single, Multiple"},
        {R"("continuesTimeInterval": [0.2, 0.4])", R"("continuesTimeInterval": [0.4, 0.2])",
         "spawners[0].multiple.continuesTimeInterval must be [min, max]"},
        {R"("minAndMaxCount": [2, 5])", R"("minAndMaxCount": [5, 2])",
         "spawners[0].multiple.minAndMaxCount must be [min, max]"},
        {R"("conditionTarget": 1)", R"("conditionTarget": 2)",
         "spawners[0].conditionTarget must be the index of a cutter, 0 to 1"},
        {R"(, "conditionTarget": 1)", "", "spawners[0].conditionTarget is missing"},
        {R"("type": "Continues")", R"("type": "OneTime")", ""},
        {R"("points": [[0, 0], [1, 0]])", R"("points": [[0, 0]])", ""},
        {R"("type": "Continues")", R"("type": "OneTime")",
         "spawners[0].points must hold at least 2", R"("points": [[0, 0], [1, 0]])",
         R"("points": [[0, 0]])"},
        {R"("points": [[0, 0], [1, 0]])", R"("points": [[0, 0], [1]])",
         "spawners[0].points[1] must be [x, y]"},
    };
    for (const Row& row : rows) {
        // Each row starts from a fresh copy, so edits don't pile up.
        std::string text = good;
        for (const auto& [from, to] :
             {std::pair{row.from, row.to}, std::pair{row.from2, row.to2}}) {
            if (*from != '\0') {
                const auto at = text.find(from);
                // Without this check, replace would throw out_of_range on npos and not say which
                // text was missing.
                ASSERT_NE(at, std::string::npos) << from;
                text.replace(at, std::string(from).size(), to);
            }
        }
        SCOPED_TRACE(text);
        const DataFile file = DataFile::Parse(text, "game.json");
        // Both readers run in turn on the same root, so a row needn't say which one rejects it. A
        // fault found by the first keeps the second from running.
        const auto read = [&] {
            FruitData::Read(file.Root());
            SpawnerData::ReadAll(file.Root());
        };
        if (*row.message == '\0') {
            EXPECT_NO_THROW(read());
            continue;
        }
        try {
            read();
            // Reached when neither reader threw. An exception other than DataError passes the
            // handler and fails the test through the framework.
            ADD_FAILURE() << "accepted";
        } catch (const DataError& error) {
            // The error text may hold more than the row's message, so a partial match is enough.
            EXPECT_NE(std::string(error.what()).find(row.message), std::string::npos)
                << error.what();
        }
    }
}

class FruitTemplateTest : public SpawnScene {};

TEST_F(FruitTemplateTest, AFruitOfAKindIsATaggedFallingTriggerDiscThatSplits) {
    const FruitData::Kind& kind = data.kinds[0];
    const auto templates = FruitTemplateBuilder::MakeFruitTemplates(data);
    ASSERT_EQ(templates.size(), 1u);
    auto& fruit = engine.Instantiate<Fruit>(*templates[0], nullptr, {1, 8, 0});
    SceneObject& object = fruit.Object();
    EXPECT_TRUE(object.HasTag(Fruit::TAG));
    PhysicsBody* body = fruit.Rigid();
    ASSERT_NE(body, nullptr);
    EXPECT_EQ(body->BodyType(), PhysicsBody::Motion::Dynamic);
    EXPECT_EQ(body->GravityScale(), 1.0f);
    EXPECT_EQ(body->LinearDrag(), 0.0f);
    const auto* collider = object.GetBehaviour<CircleCollider>();
    ASSERT_NE(collider, nullptr);
    EXPECT_TRUE(collider->IsTrigger());
    EXPECT_EQ(collider->Radius(), kind.radius);
    const auto* picture = object.GetBehaviour<SpriteRenderer>();
    ASSERT_NE(picture, nullptr);
    EXPECT_EQ(picture->GetShape(), BasicShapes::CIRCLE);
    EXPECT_EQ(picture->GetColor(), kind.color);

    // Free fall under the world's gravity alone.
    Run(60);
    // Sixty frames make one second, so with scale 1 and no drag the speed is -9.81 * 1; the
    // tolerance leaves room for rounding over the steps.
    EXPECT_NEAR(body->Velocity().y, kGravity, 0.02f);

    // CutIt takes a cutter's index, so a cutter is put in the scene to supply it.
    fruit.CutIt(MakeCutter(0, {0, 0}, 4).Index());
    const FruitCutSlices* slices = engine.FindFirst<FruitCutSlices>();
    ASSERT_NE(slices, nullptr);
    EXPECT_EQ(slices->LifeTime(), data.sliceLifeTime);
    for (std::size_t slot = 0; slot < 2; ++slot) {
        FruitSlice* half = slices->Slice(slot);
        ASSERT_NE(half, nullptr);
        EXPECT_FALSE(half->Object().HasTag(Fruit::TAG)) << "cutters must not chase halves";
        EXPECT_NE(half->Object().GetBehaviour<CircleCollider>(), nullptr)
            << "kill zones take halves too";
    }
    const auto* splash = slices->Object().GetBehaviourInChildren<ParticleEffect>();
    ASSERT_NE(splash, nullptr);
    EXPECT_EQ(splash->GetColor(), kind.sliceColor);
    // Taken while the splash still lives: the Ref turns false once its object is destroyed, where
    // a plain pointer would dangle.
    Ref<SceneObject> splashObject = splash->Object();
    // Half a second at sixty frames a second: past the 0.4 s splash but far short of the 5 s the
    // slices last, so the splash goes and the slices stay.
    Run(30);
    EXPECT_FALSE(splashObject) << "the splash removes itself once played";
    EXPECT_NE(engine.FindFirst<FruitCutSlices>(), nullptr);
}

}  // namespace
}  // namespace slicefall::fruit_test
