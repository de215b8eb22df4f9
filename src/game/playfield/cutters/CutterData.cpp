/*
 * Builds the cutters and the measures of their parts from the data file. Each cutter joins the
 * tables from the upgrade loader with its own place, width and unlock level. The parts also keep
 * the playfield's width, which TargetPointX needs to find room beside a track.
 */
#include "game/playfield/cutters/CutterData.h"

#include <string>

#include "game/playfield/common/PlayfieldRanges.h"
#include "game/playfield/fruit/FruitData.h"
#include "game/progression/UpgradeTableLoader.h"

namespace slicefall {

CutterParts CutterParts::Read(const DataFile::Node& root) {
    const DataFile::Node node = root.Object("cutterParts");
    CutterParts parts;
    const struct {
        const char* name;
        float* value;
    } fields[] = {{"zoneHeight", &parts.zoneHeight},
                  {"zoneMargin", &parts.zoneMargin},
                  {"bladeRadius", &parts.bladeRadius},
                  {"trackThickness", &parts.trackThickness},
                  {"targetPointHeight", &parts.targetPointHeight}};
    for (const auto& field : fields) {
        *field.value = node.FloatIn(field.name, 0.0f, PlayfieldRanges::PART_MAX);
    }
    parts.playfieldWidth = root.Object("camera").Float("fitWidth");
    return parts;
}

float CutterParts::TargetPointX(Vector2 position, float width) const {
    const float edge = 0.5f * playfieldWidth;
    // Clear of where the blade can reach, not just of the track.
    const float left = position.x - 0.5f * width - bladeRadius;
    const float right = position.x + 0.5f * width + bladeRadius;
    // The wider gap is chosen, the right one on a tie. With a playfield 10 wide, a cutter at 1,
    // width 4 and blade radius 0.5, the blade spans -1.5 to 3.5; the left gap of 3.5 beats 1.5,
    // its middle is -3.25, and the result relative to the cutter is -4.25.
    const float middle = edge - right >= left + edge ? 0.5f * (right + edge) : 0.5f * (left - edge);
    return middle - position.x;
}

std::vector<CutterData> CutterData::ReadAll(const DataFile::Node& root) {
    const auto tables = UpgradeTableLoader::ReadCutters(root);
    const DataFile::Node list = root.Array("cutters");
    std::vector<CutterData> cutters;
    for (std::size_t i = 0; i < list.Size(); ++i) {
        const DataFile::Node node = list.At(i);
        CutterData cutter;
        // Tables are paired by place in the list, so ReadCutters must return one entry per cutter
        // in the same order.
        cutter.index = tables[i].index;
        cutter.tables = tables[i].tables;
        cutter.position = FruitData::ReadVector2In(node["position"], -PlayfieldRanges::POSITION,
                                                   PlayfieldRanges::POSITION);
        cutter.width =
            node.FloatIn("width", PlayfieldRanges::TRACK_MIN, PlayfieldRanges::TRACK_MAX);
        // The first cutter keeps its default level. Later ones may repeat the previous level but
        // not drop below it.
        if (i > 0) {
            cutter.unlockLevel = node.Int("unlockLevel");
            if (cutter.unlockLevel < cutters.back().unlockLevel) {
                node["unlockLevel"].Fail("must not be below the previous cutter's");
            }
        }
        cutters.push_back(std::move(cutter));
    }
    if (cutters.empty()) {
        list.Fail("must hold at least one cutter");
    }
    return cutters;
}

}  // namespace slicefall
