/*
 * Remembers the unlock level and writes it into the label, skipping the label when there is none.
 */
#include "game/playfield/cutters/PartLockEffect.h"

#include <string>

#include "engine/render/TextMesh.h"

namespace slicefall {

void PartLockEffect::SetUnlockLevel(std::int32_t level) {
    _unlockLevel = level;
    if (TextMesh* text = _text.Get()) {
        text->SetText("Unlock Level " + std::to_string(level));
    }
}

}  // namespace slicefall
