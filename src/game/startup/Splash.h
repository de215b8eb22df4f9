#pragma once

#include "engine/scene/Behaviour.h"

namespace slicefall {

// The start-up step: the consent question on the first run only, then the scene "Main".
class Splash : public Behaviour {
  public:
    static constexpr const char* NEXT_SCENE = "Main";

  protected:
    void OnStart() override;
};

}  // namespace slicefall
