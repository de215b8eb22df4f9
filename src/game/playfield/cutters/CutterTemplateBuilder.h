#pragma once

#include "engine/scene/Template.h"
#include "game/playfield/cutters/CutterData.h"

namespace slicefall {

// The template of one cutter: the Cutter with its detection zone on the root, the track
// picture, the blade (a cutting trigger with its pictures), the earning display, the tap pulse
// and the two label anchors. The root is created inactive: the roster switches cutters on.
class CutterTemplateBuilder {
  public:
    static constexpr const char* BLADE_NAME = "Blade";

    static Template MakeCutterTemplate(const CutterData& cutter, const CutterParts& parts);
};

}  // namespace slicefall
