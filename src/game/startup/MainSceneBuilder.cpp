/*
 * Builds the main scene from the data file: the playfield first, then the screens and the
 * tutorials. Each helper reads and checks its part of the data, puts the values into objects or
 * templates, and creates them in the engine. The cutters are made early because the spawners, the
 * roster and the tap areas all take pointers to them, and the spawn manager is handed on to the
 * economy. Most templates capture locals by reference, so they have to be instantiated before
 * their helper returns.
 */
#include "game/startup/MainSceneBuilder.h"
#include "game/startup/MainScreensBuilder.h"
#include "game/tutorials/TutorialManager.h"

#include <string>
#include <vector>

#include "engine/physics/BoxCollider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/render/Camera.h"
#include "engine/render/ParticleEffect.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/TextMesh.h"
#include "engine/scene/Engine.h"
#include "engine/ui/EventSystem.h"
#include "game/look/GameShapes.h"
#include "game/look/PlayfieldBackdrop.h"
#include "game/playfield/common/AutoCameraSizer.h"
#include "game/playfield/common/CameraController.h"
#include "game/playfield/common/PlayfieldRanges.h"
#include "game/playfield/cutters/Cutter.h"
#include "game/playfield/cutters/CutterData.h"
#include "game/playfield/cutters/CuttersSystem.h"
#include "game/playfield/cutters/CutterTapEffector.h"
#include "game/playfield/cutters/CutterTemplateBuilder.h"
#include "game/playfield/cutters/PartLockEffect.h"
#include "game/playfield/fruit/DelayDestroyer.h"
#include "game/playfield/fruit/Destroyer.h"
#include "game/playfield/fruit/FruitData.h"
#include "game/playfield/fruit/FruitTemplateBuilder.h"
#include "game/playfield/spawning/FruitSpawnManager.h"
#include "game/playfield/spawning/SpawnerData.h"
#include "game/progression/ProgressReset.h"
#include "game/progression/ResourceManager.h"
#include "game/progression/SystemManager.h"
#include "game/progression/UpgradeTableLoader.h"
#include "game/screens/widgets/ColliderButton.h"
#include "game/startup/SceneSetUp.h"

namespace slicefall {

namespace {

// Shared by the lock marker's text and its padlock, so that the two match.
constexpr Color kLockTextColor{1.0f, 0.85f, 0.3f, 1.0f};
constexpr Color kUnlockBurstColor{1.0f, 0.9f, 0.4f, 1.0f};

void BuildCamera(Engine& engine, const DataFile::Node& root) {
    const DataFile::Node node = root.Object("camera");
    using namespace PlayfieldRanges;
    const Vector2 position = FruitData::ReadVector2In(node["position"], -POSITION, POSITION);
    const float fitWidth = node.FloatIn("fitWidth", VIEW_MIN, VIEW_MAX);
    const float fitHeight = node.FloatIn("fitHeight", VIEW_MIN, VIEW_MAX);
    // A pair of heights rather than a point: x holds the bottom and y the top, the order in which
    // SetMinAndMaxWorldY takes them below.
    const Vector2 playfield{node.FloatIn("playfieldBottom", -POSITION, POSITION),
                            node.FloatIn("playfieldTop", -POSITION, POSITION)};
    // Equal heights fail as well: a bottom of -5 with a top of -5 is refused, while -5 with 5
    // passes. The failure is raised on the top's own node, so the error points at that field.
    if (!(playfield.y > playfield.x)) {
        node["playfieldTop"].Fail("must be above playfieldBottom");
    }
    const Template camera{"Main Camera", [fitWidth, fitHeight, playfield](SceneObject& object) {
                              object.SetTag(Camera::MAIN_CAMERA_TAG);
                              object.AddBehaviour<Camera>();
                              // The playfield's width always fits; its height scrolls. A window
                              // wider than a phone shows the column at a phone's height, with
                              // background beside it, rather than a thin strip of it.
                              auto& sizer = object.AddBehaviour<AutoCameraSizer>();
                              sizer.SetMode(AutoCameraSizer::Mode::HorizontalFit);
                              sizer.SetSize(fitWidth);
                              sizer.SetMinHeight(fitHeight);
                              object.AddBehaviour<CameraController>().SetMinAndMaxWorldY(playfield);
                              object.AddBehaviour<PlayfieldBackdrop>();
                          }};
    // The camera stands at z -10, in front of the cutters, spawners and kill zones, which are all
    // placed at z 0.
    engine.Instantiate(camera, nullptr, {position.x, position.y, -10.0f});
}

// Makes one object for each entry in the list, and none when the list is empty. The box is a
// trigger, so it notices what overlaps it without blocking its way, and the Destroyer beside it
// gives the zone its purpose.
void BuildKillZones(Engine& engine, const DataFile::Node& root) {
    const DataFile::Node zones = root.Array("killZones");
    for (std::size_t i = 0; i < zones.Size(); ++i) {
        const DataFile::Node zone = zones.At(i);
        using namespace PlayfieldRanges;
        const Vector2 position = FruitData::ReadVector2In(zone["position"], -POSITION, POSITION);
        const Vector2 size = FruitData::ReadVector2In(zone["size"], ZONE_MIN, ZONE_MAX);
        SceneObject& object = engine.CreateObject("Kill Zone " + zone.String("name"));
        object.GetTransform().SetPosition({position.x, position.y, 0.0f});
        auto& trigger = object.AddBehaviour<BoxCollider>();
        trigger.SetIsTrigger(true);
        trigger.SetSize(size);
        trigger.SetMaySleep(true);
        object.AddBehaviour<Destroyer>();
    }
}

// Returns the cutters in the order of the data, so index i means the same cutter in both lists.
// The spawners' target index and the roster's unlock levels depend on that. The pointers do not
// own the cutters, which belong to the scene.
std::vector<Cutter*> BuildCutters(Engine& engine, const DataFile::Node& root,
                                  const std::vector<CutterData>& cutters) {
    // Read once, before the loop, and shared by all the cutter templates.
    const CutterParts parts = CutterParts::Read(root);
    std::vector<Cutter*> built;
    for (const CutterData& data : cutters) {
        built.push_back(
            &engine.Instantiate<Cutter>(CutterTemplateBuilder::MakeCutterTemplate(data, parts),
                                        nullptr, {data.position.x, data.position.y, 0.0f}));
    }
    return built;
}

void BuildRoster(Engine& engine, const DataFile::Node& root, const std::vector<CutterData>& data,
                 const std::vector<Cutter*>& cutters) {
    const DataFile::Node node = root.Object("roster");
    const float textSize =
        node.FloatIn("lockTextSize", PlayfieldRanges::TEXT_MIN, PlayfieldRanges::TEXT_MAX);
    const float effectDuration = node.Float("unlockEffectDuration");
    std::vector<std::int32_t> unlockLevels;
    // The first cutter is left out, so the list is one shorter than the data and entry i - 1
    // belongs to cutter i. Three cutters with levels 1, 5 and 12 give {5, 12}; one cutter or none
    // gives an empty list.
    for (std::size_t i = 1; i < data.size(); ++i) {
        unlockLevels.push_back(data[i].unlockLevel);
    }
    // The duration is captured by value because this template is handed to CuttersSystem and can
    // be used after this function has returned.
    const Template unlockEffect{"Unlock Effect", [effectDuration](SceneObject& effect) {
                                    auto& burst = effect.AddBehaviour<ParticleEffect>();
                                    burst.SetDuration(effectDuration);
                                    burst.SetColor(kUnlockBurstColor);
                                    auto& remover = effect.AddBehaviour<DelayDestroyer>();
                                    remover.SetType(DelayDestroyer::Type::Particle);
                                    // The remover is pointed at the burst on its own object, so
                                    // the burst has to be added before it.
                                    remover.SetParticleSystem(&burst);
                                }};
    // Captures by reference, unlike the effect above: it reads this function's locals and
    // parameters, so it must not be kept beyond the Instantiate call below.
    const Template roster{"Cutters", [&](SceneObject& object) {
                              SceneObject& marker = engine.CreateObject("Lock Marker");
                              auto& text = marker.AddBehaviour<TextMesh>();
                              text.SetCharacterSize(textSize);
                              text.SetColor(kLockTextColor);
                              // The padlock stands above the text, whatever its width.
                              auto& picture = marker.AddBehaviour<SpriteRenderer>();
                              picture.SetShape(GameShapes::LOCK);
                              picture.SetOffset({0.0f, textSize});
                              picture.SetColor(kLockTextColor);
                              // Sized from the text so that both scale together: a text size of
                              // 0.5 gives a padlock 0.65 square, raised by 0.5.
                              picture.SetSize({1.3f * textSize, 1.3f * textSize});
                              auto& lock = marker.AddBehaviour<PartLockEffect>();
                              lock.SetText(&text);
                              auto& system = object.AddBehaviour<CuttersSystem>();
                              system.SetCutters(cutters);
                              system.SetCutterUnlockLevels(unlockLevels);
                              system.SetLockEffect(&lock);
                              system.SetUnlockParticleEffect(unlockEffect);
                          }};
    engine.Instantiate(roster, nullptr, {});
}

// Sets the world's gravity, builds the spawners, then the manager that runs them. The returned
// reference lets BuildEconomy connect the manager to SystemManager.
FruitSpawnManager& BuildSpawning(Engine& engine, const DataFile::Node& root,
                                 const std::vector<Cutter*>& cutters) {
    const FruitData fruit = FruitData::Read(root);
    PhysicsWorld::Of(engine).SetGravity(fruit.gravity);
    std::vector<FruitSpawnner*> spawnners;
    for (const SpawnerData& spawner : SpawnerData::ReadAll(root)) {
        // An index outside the list means no target rather than an error. With three cutters, 0 to
        // 2 pick one, while -1 or 3 gives null.
        Cutter* target = spawner.conditionTarget >= 0 &&
                                 static_cast<std::size_t>(spawner.conditionTarget) < cutters.size()
                             ? cutters[static_cast<std::size_t>(spawner.conditionTarget)]
                             : nullptr;
        // Building the object also adds its spawner to the list, so each template is instantiated
        // once, within its own turn of the loop, while the captured entry and target are still
        // alive.
        const Template source{spawner.name, [&spawner, target, &spawnners](SceneObject& object) {
                                  spawnners.push_back(&spawner.AddTo(object, target));
                              }};
        engine.Instantiate(source, nullptr, {spawner.position.x, spawner.position.y, 0.0f});
    }
    // Has to follow the loop: the list is copied or read when this template is built, and before
    // the loop it would still be empty.
    const Template manager{
        "Fruit Spawn Manager", [&](SceneObject& object) {
            auto& spawnManager = object.AddBehaviour<FruitSpawnManager>();
            spawnManager.SetSpawnners(spawnners);
            spawnManager.SetFruitTemplates(FruitTemplateBuilder::MakeFruitTemplates(fruit));
        }};
    return engine.Instantiate<FruitSpawnManager>(manager, nullptr, {});
}

void BuildEconomy(Engine& engine, const DataFile::Node& root, FruitSpawnManager& spawnManager) {
    engine.CreateObject("Resource Manager").AddBehaviour<ResourceManager>();
    const std::vector<PropertyAndUpgrade> tables = UpgradeTableLoader::ReadGlobalTables(root);
    // Tables and spawn manager are both set while the object is being built, so they are in place
    // by the time Instantiate returns.
    const Template system{"System Manager", [&](SceneObject& object) {
                              auto& manager = object.AddBehaviour<SystemManager>();
                              manager.SetPropertiesAndUpgrades(tables);
                              manager.SetFruitSpawnManager(&spawnManager);
                          }};
    engine.Instantiate(system, nullptr, {});
}

float Positive(const DataFile::Node& node, const char* field) {
    const float value = node.Float(field);
    // Written as "not above 0" so that a value that is not a number fails too, which a test for "0
    // or less" would let through. Zero itself is refused.
    if (!(value > 0.0f)) {
        node[field].Fail("must be above 0");
    }
    return value;
}

// Each cutter's tap area: a click gives the speed burst and the pulse.
void BuildCutterTaps(Engine& engine, const DataFile::Node& root,
                     const std::vector<Cutter*>& cutters) {
    // Read before the loop, so a bad height stops the build even when there are no cutters.
    const float height = Positive(root.Object("screens"), "cutterTapHeight");
    for (Cutter* cutter : cutters) {
        // A child of its cutter at local zero, so the area stays centred on the cutter and moves
        // with it.
        SceneObject& area = engine.CreateObject("Tap Area", &cutter->GetTransform());
        area.GetTransform().SetLocalPosition({0.0f, 0.0f, 0.0f});
        auto& box = area.AddBehaviour<BoxCollider>();
        box.SetIsTrigger(true);
        // The cutter's width is read once, here: a cutter 4 wide with a height of 1.5 gets a box
        // of 4 by 1.5, and a later change of width would not resize it.
        box.SetSize({cutter->Width(), height});
        // Only the pointer looks for it, by its shape: it meets nothing in the world.
        box.SetLayer(Collider::DEFAULT_LAYER, 0);
        box.SetMaySleep(true);
        auto& button = area.AddBehaviour<ColliderButton>();
        cutter->SetTapBtn(&button);
        // The handler holds a bare pointer to the cutter, so it is registered through the cutter
        // itself, which ties the subscription to the cutter's life.
        cutter->ListenForLife(button.OnClick(), [cutter] {
            cutter->OnClick();
            // Looked up at each click and optional: a cutter without the effector still gets its
            // speed burst, just no pulse.
            if (auto* pulse = cutter->GetBehaviour<CutterTapEffector>()) {
                pulse->Tap();
            }
        });
    }
}

}  // namespace

void MainSceneBuilder::Build(Engine& engine, const DataFile::Node& root) {
    // Comes before any object is created, so that whatever reads saved progress while being built
    // finds it already reset.
    ProgressReset::ApplyIfRequested(engine);
    BuildPlayfield(engine, root);
    MainScreensBuilder::Build(engine, root);
    engine.CreateObject("Tutorial Manager").AddBehaviour<TutorialManager>();
}

void MainSceneBuilder::BuildPlayfield(Engine& engine, const DataFile::Node& root) {
    SceneSetUp::Apply(engine, root);
    // First, so that its per-frame step sees the pointer before anything else does.
    engine.CreateObject("Event System").AddBehaviour<EventSystem>();
    BuildCamera(engine, root);
    // The same list goes to BuildCutters and BuildRoster, which keeps cutters and unlock levels in
    // step. Reordering or filtering it between the two calls would give cutters the wrong levels.
    const std::vector<CutterData> data = CutterData::ReadAll(root);
    const std::vector<Cutter*> cutters = BuildCutters(engine, root, data);
    // The spawn manager exists before SystemManager, which hands it the spawn rate at creation.
    FruitSpawnManager& spawnManager = BuildSpawning(engine, root, cutters);
    BuildEconomy(engine, root, spawnManager);
    BuildRoster(engine, root, data, cutters);
    BuildKillZones(engine, root);
    BuildCutterTaps(engine, root, cutters);
}

}  // namespace slicefall
