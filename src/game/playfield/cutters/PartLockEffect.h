#pragma once

#include <cstdint>

#include "engine/core/Ref.h"
#include "engine/scene/Behaviour.h"

namespace slicefall {

class TextMesh;

// The marker on the next locked cutter, showing the level at which it unlocks.
class PartLockEffect : public Behaviour {
  public:
    void SetText(TextMesh* text) { _text = text; }
    std::int32_t UnlockLevel() const { return _unlockLevel; }
    void SetUnlockLevel(std::int32_t level);

  private:
    Ref<TextMesh> _text;
    std::int32_t _unlockLevel = 0;
};

}  // namespace slicefall
