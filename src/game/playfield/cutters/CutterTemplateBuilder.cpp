/*
 * Returns a template whose build function assembles one cutter: the detection zone on the root,
 * then the track, blade and target points as children, and last the behaviours that tie them
 * together. The Cutter and its full look come at the end because they are handed pointers to the
 * parts made before them. The cutter's index also picks its own band of sorting orders.
 */
#include "game/playfield/cutters/CutterTemplateBuilder.h"

#include <string>

#include "engine/physics/BoxCollider.h"
#include "engine/physics/CircleCollider.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/scene/Engine.h"
#include "game/look/GameShapes.h"
#include "game/playfield/cutters/Cutter.h"
#include "game/playfield/cutters/CutterFullLook.h"
#include "game/playfield/cutters/CutterHandle.h"
#include "game/playfield/cutters/CutterTapEffector.h"
#include "game/playfield/cutters/PartMoneyEarner.h"

namespace slicefall {

namespace {
constexpr Color kTrackColor{0.35f, 0.38f, 0.45f, 1.0f};
constexpr Color kBladeColor{0.85f, 0.88f, 0.92f, 1.0f};
constexpr Color kHubColor{0.45f, 0.48f, 0.55f, 1.0f};
}  // namespace

Template CutterTemplateBuilder::MakeCutterTemplate(const CutterData& data,
                                                   const CutterParts& parts) {
    // Data and parts are captured by value, so the build can run after the caller's own objects
    // are gone.
    return {"Cutter " + std::to_string(data.index), [data, parts](SceneObject& root) {
                Engine& engine = root.GetEngine();
                root.SetActive(false);
                Transform& rootTransform = root.GetTransform();

                auto& zone = root.AddBehaviour<BoxCollider>();
                zone.SetIsTrigger(true);
                // A track 3 wide with the default parts gets a zone 3 + 2 * 0.5 = 4 wide and 2.5
                // high.
                zone.SetSize({data.width + 2.0f * parts.zoneMargin, parts.zoneHeight});
                // Raised by half its height, so the zone's lower edge lies on the track instead of
                // reaching below it.
                zone.SetOffset({0.0f, parts.zoneHeight * 0.5f});
                zone.SetMaySleep(true);

                SceneObject& track = engine.CreateObject("Track", &rootTransform);
                track.GetTransform().SetLocalPosition({0, 0, 0});
                auto& trackPicture = track.AddBehaviour<SpriteRenderer>();
                trackPicture.SetShape(GameShapes::RAIL);
                trackPicture.SetColor(kTrackColor);
                trackPicture.SetSize({data.width, parts.trackThickness});

                SceneObject& blade = engine.CreateObject(BLADE_NAME, &rootTransform);
                blade.GetTransform().SetLocalPosition({0, 0, 0});
                auto& cutting = blade.AddBehaviour<CircleCollider>();
                cutting.SetIsTrigger(true);
                cutting.SetRadius(parts.bladeRadius);
                auto& saw = blade.AddBehaviour<SpriteRenderer>();
                saw.SetShape(GameShapes::BLADE);
                saw.SetColor(kBladeColor);
                // The picture is as wide as the cutting disc, so what is seen matches what cuts:
                // radius 0.45 gives 0.9.
                saw.SetSize({2.0f * parts.bladeRadius, 2.0f * parts.bladeRadius});
                auto& hub = blade.AddBehaviour<SpriteRenderer>();
                hub.SetShape(GameShapes::HUB);
                hub.SetColor(kHubColor);
                hub.SetSize({0.6f * parts.bladeRadius, 0.6f * parts.bladeRadius});
                auto& handle = blade.AddBehaviour<CutterHandle>();
                handle.SetCollider(&cutting);
                // The saw must come first: the hub then gets the next higher order and is drawn
                // over it. The glow is not in this list, so a later SetSortingOrder on the handle
                // does not move it.
                handle.SetRenderers({&saw, &hub});
                // Each cutter has a band of 20 orders: index 2 puts the glow at 54, the saw at 55
                // and the hub at 56.
                handle.SetSortingOrder(data.index * 20 + 15);
                // Behind the saw, lit only while the cutter is full.
                auto& fullGlow = blade.AddBehaviour<SpriteRenderer>();
                fullGlow.SetShape(GameShapes::GLOW);
                fullGlow.SetSize({3.2f * parts.bladeRadius, 3.2f * parts.bladeRadius});
                fullGlow.SetSortingOrder(data.index * 20 + 14);

                SceneObject& bottom = engine.CreateObject("BottomTarget", &rootTransform);
                const float side = parts.TargetPointX(data.position, data.width);
                bottom.GetTransform().SetLocalPosition({side, -parts.targetPointHeight, 0});
                SceneObject& top = engine.CreateObject("TopTarget", &rootTransform);
                top.GetTransform().SetLocalPosition({side, parts.targetPointHeight, 0});

                auto& earner = root.AddBehaviour<PartMoneyEarner>();
                root.AddBehaviour<CutterTapEffector>();
                auto& cutter = root.AddBehaviour<Cutter>();
                cutter.SetIndex(data.index);
                cutter.SetPropertiesAndUpgrades(data.tables);
                cutter.SetWidth(data.width);
                cutter.SetHandle(&handle);
                cutter.SetMoneyEarner(&earner);
                cutter.SetBackground(&trackPicture);
                cutter.SetTargetPoints(&bottom.GetTransform(), &top.GetTransform());
                // Must follow the saw's SetColor above, since SetParts takes the saw's present
                // colour as the one to restore.
                root.AddBehaviour<CutterFullLook>().SetParts(&cutter, &saw, &fullGlow);
            }};
}

}  // namespace slicefall
