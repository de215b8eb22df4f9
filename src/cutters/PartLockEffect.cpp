/*
 * Remembers the unlock level and, when a text mesh is available, shows it there.
 */
#include "cutters/PartLockEffect.h"

#include <string>

#include "platform/TextMesh.h"

namespace slicefall {

void PartLockEffect::SetUnlockLevel(std::int32_t level) {
    _unlockLevel = level;
    if (TextMesh* text = _text.Get()) {
        text->SetText("Unlock Level " + std::to_string(level));
    }
}

}  // namespace slicefall
