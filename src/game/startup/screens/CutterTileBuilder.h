#pragma once

#include <string>

#include "engine/render/ShapeName.h"
#include "engine/scene/Template.h"
#include "game/startup/screens/ScreenKit.h"

namespace slicefall {

class PartUpgradeBtn;

// One cutter's tile: above its track the collect button with the balance and the fold, below
// it the cutter's upgrade rows, which the fold hides.
class CutterTileBuilder : public ScreenKit {
  public:
    using ScreenKit::ScreenKit;

    // The template outlives the builder that makes it, so it keeps its own copy of the layout.
    static Template MakeTemplate(const ScreenLayout& layout);
    void Build(SceneObject& root);

  private:
    PartUpgradeBtn& BuildUpgradeRow(Transform& parent, const std::string& name, float top,
                                    ShapeName icon);
};

}  // namespace slicefall
