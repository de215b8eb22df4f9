#pragma once

#include <cstdint>
#include <stdexcept>
#include <vector>

#include "engine/core/Connection.h"
#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/Template.h"
#include "engine/ui/RectTransform.h"
#include "game/screens/effects/MoneyUIEffect.h"

namespace slicefall {

class Cutter;

// The full-screen layer for short screen-space effects: the tap burst on a tapped cutter and
// the floating money text of each cut. Copies remove themselves.
class EffectPanel : public Behaviour {
  public:
    void SetMoneyUIEffect(Template effect) { _moneyUIEffect = std::move(effect); }
    void SetTapEffect(Template effect) { _tapEffect = std::move(effect); }
    const Template& MoneyUIEffect() const { return _moneyUIEffect; }
    const Template& TapEffect() const { return _tapEffect; }

    // A copy of the effect as a child of this panel, at a point in screen pixels.
    SceneObject& PlayEffect(const Template& effect, Vector3 screenPosition);
    template <class T>
    T& PlayEffect(const Template& effect, Vector3 screenPosition) {
        if (T* copy = PlayEffect(effect, screenPosition).GetBehaviour<T>()) {
            return *copy;
        }
        throw std::logic_error("effect '" + effect.name + "' lacks the behaviour asked for");
    }

    void CutterOnClicked(Cutter& cutter);

    // Where floating money texts may show, whole, rise included: over the playfield, clear of
    // the tiles and bars. Without it they show where the money was earned.
    void SetMoneyTextArea(RectTransform* area) { _moneyTextArea = area; }
    // An earning shows as a floating text at a screen point, kept inside the area; one that
    // comes while a text near it is still young adds to that text instead of covering it.
    void ShowEarning(std::int32_t money, Vector2 screenPoint);
    // A text stops taking in later earnings once it has risen this long, clear of the spot.
    static constexpr double MERGE_SECONDS = 0.45;

  protected:
    void OnCreate() override;
    void OnStart() override;
    void OnDestroy() override;

  private:
    // The point, moved so that a text of this half size lies whole inside the area.
    Vector2 InsideArea(Vector2 at, Vector2 halfSize) const;

    struct LiveText {
        Ref<slicefall::MoneyUIEffect> text;
        Vector2 at;
        double since = 0;
    };

    Template _moneyUIEffect;
    Template _tapEffect;
    Ref<RectTransform> _moneyTextArea;
    std::vector<LiveText> _liveTexts;
    std::vector<Connection> _cutterClicks;
};

}  // namespace slicefall
