/*
 * Every frame this asks the cutter whether it is full, recolours the saw only when the answer has
 * changed, and rewrites the glow's colour each time. SetParts must run while the saw still wears
 * its normal colour, because that colour is remembered and put back later.
 */
#include "game/playfield/cutters/CutterFullLook.h"

#include <cmath>
#include <numbers>

#include "engine/render/SpriteRenderer.h"
#include "engine/scene/Engine.h"
#include "game/playfield/cutters/Cutter.h"

namespace slicefall {

namespace {

// The glow breathes once in this many real seconds, between these shares of its alpha.
constexpr double kBreathSeconds = 1.4;
constexpr float kLeastGlow = 0.45f;

}  // namespace

Color CutterFullLook::Resting(Color saw) {
    // A saw channel of 0.85 against a glow channel of 1.0 gives 0.8 * (0.55 * 0.85 + 0.45 * 1.0) =
    // 0.734.
    const auto toward = [](float from, float to) { return 0.55f * from + 0.45f * to; };
    return {0.8f * toward(saw.r, GLOW.r), 0.8f * toward(saw.g, GLOW.g),
            0.8f * toward(saw.b, GLOW.b), saw.a};
}

void CutterFullLook::SetParts(Cutter* cutter, SpriteRenderer* saw, SpriteRenderer* glow) {
    _cutter = cutter;
    _saw = saw;
    _glow = glow;
    if (saw != nullptr) {
        _sawColor = saw->GetColor();
    }
    if (glow != nullptr) {
        glow->SetColor({GLOW.r, GLOW.g, GLOW.b, 0.0f});
    }
}

void CutterFullLook::OnFrame() {
    Cutter* cutter = _cutter.Get();
    if (cutter == nullptr) {
        return;
    }
    const bool full = cutter->Full();
    if (SpriteRenderer* saw = _saw.Get(); saw != nullptr && full != _showing) {
        saw->SetColor(full ? Resting(_sawColor) : _sawColor);
    }
    _showing = full;
    if (SpriteRenderer* glow = _glow.Get()) {
        float alpha = 0.0f;
        if (full) {
            const double phase = GetEngine().GetTime().UnscaledTime() / kBreathSeconds;
            // Phase 0 gives 0 and phase 0.5 gives 1, so the alpha swings between 0.85 * 0.45 =
            // 0.3825 and 0.85.
            const auto breath =
                static_cast<float>(0.5 - 0.5 * std::cos(2.0 * std::numbers::pi * phase));
            alpha = GLOW.a * (kLeastGlow + (1.0f - kLeastGlow) * breath);
        }
        glow->SetColor({GLOW.r, GLOW.g, GLOW.b, alpha});
    }
}

}  // namespace slicefall
