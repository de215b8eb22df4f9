#pragma once

#include <cstdint>
#include <vector>

#include "engine/data/DataFile.h"
#include "engine/math/Vector2.h"
#include "game/progression/PropertyAndUpgrade.h"

namespace slicefall {

// How every cutter is put together: its detection zone above the track, its blade and track,
// and the two points its tile hangs from.
//   "cutterParts": { "zoneHeight", "zoneMargin", "bladeRadius", "trackThickness",
//                    "targetPointHeight" }, with the playfield's width from "camera.fitWidth"
struct CutterParts {
    // The zone reaches this far above the track, and zoneMargin beyond each end.
    float zoneHeight = 2.5f;
    float zoneMargin = 0.5f;
    // The blade's cutting disc; with a fruit's radius it must exceed a fruit's travel in one
    // physics step, since triggers have no continuous collision.
    float bladeRadius = 0.45f;
    float trackThickness = 0.15f;
    // The tile's points sit this far above and below the track, beside it in the wider of the
    // two gaps between the track's ends and the playfield's edges.
    float targetPointHeight = 0.6f;
    float playfieldWidth = 10.6f;

    // Across from the cutter's centre to the middle of that gap.
    float TargetPointX(Vector2 position, float width) const;

    static CutterParts Read(const DataFile::Node& root);
};

// One cutter of the playfield as the data file places it: where its track lies, how wide it
// is, from which level it unlocks and its upgrade tables.
struct CutterData {
    std::int32_t index = 0;
    Vector2 position;
    float width = 0.0f;
    // The level from which it unlocks; the first cutter has none and is always unlocked.
    std::int32_t unlockLevel = 0;
    std::vector<PropertyAndUpgrade> tables;

    // root.cutters, in unlock order. Unlock levels must not fall from one cutter to the next.
    static std::vector<CutterData> ReadAll(const DataFile::Node& root);
};

}  // namespace slicefall
