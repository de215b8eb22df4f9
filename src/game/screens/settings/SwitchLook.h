#pragma once

#include <string_view>

#include "engine/core/Ref.h"
#include "engine/ui/UiGraphic.h"

namespace slicefall {

class UiText;

// The switch drawn at the right end of a settings button: on or off as its caption ends in
// ": On" or ": Off", so any switch whose caption says its state shows it by its look too.
class SwitchLook : public UiGraphic {
  public:
    SwitchLook() : UiGraphic(false) {}

    void SetCaption(UiText* caption);
    // Whether a caption tells a switch that is on, or one that is off.
    static bool SaysOn(std::string_view caption);
    static bool SaysOff(std::string_view caption);

  protected:
    void AppendDrawItem(DrawList& list, const std::array<Vector3, 4>& corners, float groupAlpha,
                        int sortingOrder) const override;

  private:
    Ref<UiText> _caption;
};

}  // namespace slicefall
