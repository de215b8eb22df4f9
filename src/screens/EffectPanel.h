#pragma once

#include <cstdint>
#include <stdexcept>
#include <vector>

#include "platform/Behaviour.h"
#include "platform/Event.h"
#include "platform/Template.h"
#include "platform/Vector3.h"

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

  protected:
    void OnCreate() override;
    void OnStart() override;
    void OnDestroy() override;

  private:
    Template _moneyUIEffect;
    Template _tapEffect;
};

}  // namespace slicefall
