#pragma once

#include "engine/scene/Template.h"
#include "engine/ui/ClickReceiver.h"
#include "engine/ui/UiGraphic.h"

namespace slicefall {

// The gear that opens the settings: drawn in the bottom-left corner of the bar it sits on,
// and opening the panel for a click released on it. It lives on the bar itself, so the
// screens keep the objects they had; the panel is made on opening and goes when closed.
class GearButton : public UiGraphic, public ClickReceiver {
  public:
    GearButton() : UiGraphic(false) {}

    // The gear's side and its distance from the bar's corner, in canvas units.
    void SetPlace(float size, float margin) {
        _size = size;
        _margin = margin;
    }
    // Made under the canvas on opening.
    void SetPanelTemplate(Template panel) { _panel = std::move(panel); }
    bool Contains(Vector2 screenPoint) const;
    Vector2 ScreenCentre() const {
        float side = 0.0f;
        return Centre(side);
    }
    void ReceiveClick() override;

  protected:
    void AppendDrawItem(DrawList& list, const std::array<Vector3, 4>& corners, float groupAlpha,
                        int sortingOrder) const override;

  private:
    // The gear's centre and side in pixels.
    Vector2 Centre(float& side) const;

    float _size = 0, _margin = 0;
    Template _panel;
};

}  // namespace slicefall
