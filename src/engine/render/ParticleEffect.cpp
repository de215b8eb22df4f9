/*
 * Computes every particle afresh from its index and the elapsed time, keeping no state per
 * particle. OnFrame only advances the clock; AppendDrawItems derives angle, distance, size and
 * opacity from it and emits one circle each.
 */
#include "engine/render/ParticleEffect.h"

#include <cmath>
#include <cstdint>
#include <numbers>

#include "engine/render/DrawList.h"
#include "engine/scene/Engine.h"

namespace slicefall {

namespace {

// 0..1 from a particle's index and a salt; a fixed mix, so bursts look scattered yet repeat.
float Scatter(std::uint32_t index, std::uint32_t salt) {
    // Different salts give one particle unrelated values for angle and speed.
    std::uint32_t h = index * 0x9E3779B9u ^ salt;
    h ^= h >> 16;
    h *= 0x85EBCA6Bu;
    h ^= h >> 13;
    h *= 0xC2B2AE35u;
    h ^= h >> 16;
    // The 24 bits kept fit a float exactly, so the result stays below 1.
    return static_cast<float>(h >> 8) / static_cast<float>(1u << 24);
}

}  // namespace

void ParticleEffect::OnFrame() {
    if (_playing) {
        _elapsed += GetEngine().GetTime().DeltaTime();
    }
}

void ParticleEffect::AppendDrawItems(DrawList& list) const {
    // Also guards the divisions by duration and burst count below.
    if (!IsPlaying() || _burstCount <= 0 || _duration <= 0.0f) {
        return;
    }
    const Transform& transform = GetTransform();
    const Vector3 origin = transform.Position();
    const Vector3 scale = transform.WorldScale();
    const float progress = _elapsed / _duration;
    const float step = 2.0f * std::numbers::pi_v<float> / static_cast<float>(_burstCount);
    for (int i = 0; i < _burstCount; ++i) {
        const auto index = static_cast<std::uint32_t>(i);
        // Each particle strays at most half a step from its even slot: with 12 of them, number 3
        // lies between 75 and 105 degrees.
        const float angle = step * (static_cast<float>(i) + Scatter(index, 1u) - 0.5f);
        // Ranges from 0.6 to 1.4 times the set speed, so 2 gives 1.2 to 2.8.
        const float speed = _speed * (0.6f + 0.8f * Scatter(index, 2u));
        // Slows to half its speed by the end of the play.
        const float distance = speed * _elapsed * (1.0f - 0.25f * progress);
        // Shrinks towards half: 0.15 ends near 0.075.
        const float diameter = _particleSize * (1.0f - 0.5f * progress);

        DrawItem& item = list.items.emplace_back();
        item.kind = DrawItem::Kind::Shape;
        item.space = DrawItem::Space::World;
        item.shape = BasicShapes::CIRCLE;
        item.position = origin + Vector3{std::cos(angle) * distance, std::sin(angle) * distance};
        item.size = {diameter * scale.x, diameter * scale.y};
        item.color = _color;
        // Multiplied, so a translucent colour fades from its own alpha.
        item.color.a *= 1.0f - progress;
        item.sortingOrder = _sortingOrder;
        item.object = &Object();
    }
}

}  // namespace slicefall
