#pragma once

#include <cstdint>
#include <memory>

#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "engine/math/Color.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/Template.h"

namespace slicefall {

class PhysicsBody;

// A launched fruit: it flies on its own body until a blade cuts it or a kill zone takes it.
// Its scene object carries the tag "Fruit", by which the cutters recognise it.
class Fruit : public Behaviour {
  public:
    static constexpr const char* TAG = "Fruit";

    Event<Fruit&>& Cut() { return _cut; }

    // Scene wiring, set by the builder before creation.
    const std::shared_ptr<const Template>& SlicesTemplate() const { return _slicesTemplate; }
    void SetSlicesTemplate(std::shared_ptr<const Template> slicesTemplate) {
        _slicesTemplate = std::move(slicesTemplate);
    }
    void SetRigid(PhysicsBody* rigid);
    // What a cut throws: the colour of the flesh.
    void SetJuiceColor(Color color) { _juiceColor = color; }

    // The body on this object, looked up once and remembered; nullptr when there is none.
    PhysicsBody* Rigid();

    // Turns the fruit into its two halves, tells the subscribers and goes at the end of the
    // frame, so code later in this frame can still read it and its body. The cut is counted for
    // the cutter of that index, and the halves are drawn over that cutter.
    void CutIt(std::int32_t cutterIndex);

  private:
    Event<Fruit&> _cut;
    std::shared_ptr<const Template> _slicesTemplate;
    Ref<PhysicsBody> _rigid;
    Color _juiceColor;
};

}  // namespace slicefall
