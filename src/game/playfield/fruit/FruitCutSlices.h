#pragma once

#include <array>
#include <cstddef>
#include <memory>

#include "engine/core/Ref.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/Routine.h"
#include "engine/scene/Template.h"

namespace slicefall {

class FruitSlice;

// What a cut fruit turns into: two halves that fly apart, spin, shrink and are gone after a
// fixed lifetime.
class FruitCutSlices : public Behaviour {
  public:
    static constexpr float DEFAULT_LIFE_TIME = 5.0f;

    // Scene wiring, set by the builder before creation.
    void SetSliceTemplate(std::shared_ptr<const Template> sliceTemplate) {
        _sliceTemplate = std::move(sliceTemplate);
    }
    float LifeTime() const { return _lifeTime; }
    void SetLifeTime(float seconds) { _lifeTime = seconds; }
    // A half placed in the template; empty slots are filled from the slice template.
    void SetSlice(std::size_t slot, FruitSlice* slice);
    FruitSlice* Slice(std::size_t slot) const;

    // Drawing order of the first half; writing sets it on both.
    int Order() const;
    void SetOrder(int order);

    // Places both halves here and launches them: half the fruit's vertical speed, a push apart.
    void Simulate(float currentVelocity, int order);

  protected:
    void OnStart() override;

  private:
    static Routine LifeRoutine(Ref<FruitCutSlices> self, float lifeTime);

    std::shared_ptr<const Template> _sliceTemplate;
    float _lifeTime = DEFAULT_LIFE_TIME;
    std::array<Ref<FruitSlice>, 2> _slices;
};

}  // namespace slicefall
