/*
 * Keeps a list of short-lived particles and turns them into draw items. Spray adds world-space
 * ones, PurchaseBurst and Celebrate add screen-space ones through Burst, Advance ages them and
 * drops the expired, and AppendDrawItems works out where each is now. A particle holds only its
 * starting values and its age, so its path does not depend on the frame rate. While the effects
 * are not shown, requests for new ones are ignored.
 */
#include "game/look/Juice.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "engine/scene/Engine.h"
#include "game/look/GameShapes.h"

namespace slicefall {

namespace {

constexpr float kTurn = 2.0f * std::numbers::pi_v<float>;
// Far above any burst a frame makes; a flood of cuts drops its oldest drops first.
constexpr std::size_t kMaxParticles = 2000;

}  // namespace

Juice& Juice::Of(Engine& engine) {
    return engine.Shared<Juice>();
}

// Hiding also discards what is in flight, so old particles do not reappear when the effects are
// shown again.
void Juice::SetShown(bool shown) {
    _shown = shown;
    if (!shown) {
        _particles.clear();
    }
}

void Juice::Spray(Vector3 worldPoint, Color color) {
    if (!_shown) {
        return;
    }
    const JuiceLook::Splat& splat = _look.splat;
    Particle& mark = _particles.emplace_back();
    mark.space = DrawItem::Space::World;
    mark.shape = GameShapes::SPLAT;
    mark.start = worldPoint;
    mark.size = {splat.size, splat.size * _random.Range(0.7f, 1.0f)};
    mark.color = {color.r, color.g, color.b, color.a * splat.alpha};
    mark.life = splat.duration;
    // For a splat this is a fixed angle in degrees; for other particles the same field is a
    // turning rate in degrees per second.
    mark.spin = _random.Range(0.0f, 360.0f);
    mark.splat = true;
    // The mark must be complete by here: adding drops can reallocate the vector and leave the
    // reference to it dangling.
    const JuiceLook::Spray& spray = _look.spray;
    for (int i = 0; i < spray.count; ++i) {
        Particle& drop = _particles.emplace_back();
        drop.space = DrawItem::Space::World;
        drop.shape = GameShapes::JUICE_DROP;
        drop.start = worldPoint;
        // Mostly upward, so the drops arc and fall back.
        const float angle = _random.Range(0.1f, 0.9f) * 0.5f * kTurn;
        // The angle above lies between 18 and 162 degrees, so every drop starts with some upward
        // speed.
        const float speed = spray.speed * _random.Range(0.5f, 1.2f);
        drop.velocity = {std::cos(angle) * speed, std::sin(angle) * speed};
        drop.gravity = spray.gravity;
        const float size = spray.size * _random.Range(0.6f, 1.3f);
        drop.size = {size, size};
        drop.color = color;
        drop.life = spray.duration * _random.Range(0.7f, 1.0f);
    }
    // New particles go to the back, so the front holds the oldest: at 2010 the first 10 are
    // erased.
    if (_particles.size() > kMaxParticles) {
        _particles.erase(
            _particles.begin(),
            _particles.begin() + static_cast<std::ptrdiff_t>(_particles.size() - kMaxParticles));
    }
}

void Juice::PurchaseBurst(Vector2 screenPoint, float pixelsPerUnit) {
    Burst(_look.purchase, screenPoint, pixelsPerUnit, 0.0f);
}

void Juice::Celebrate(Vector2 screenPoint, float pixelsPerUnit) {
    // Confetti drifts down as it spreads.
    Burst(_look.celebration, screenPoint, pixelsPerUnit, 0.6f * _look.celebration.distance);
}

// Gravity also chooses the look: above 0 the bits are flat confetti scraps, at 0 they are round
// drops.
void Juice::Burst(const JuiceLook::Burst& burst, Vector2 screenPoint, float pixelsPerUnit,
                  float gravity) {
    // Without colours there is nothing to pick from, and the lookup below would index an empty
    // vector.
    if (!_shown || burst.colors.empty()) {
        return;
    }
    const float step = kTurn / static_cast<float>(burst.count);
    for (int i = 0; i < burst.count; ++i) {
        Particle& bit = _particles.emplace_back();
        bit.space = DrawItem::Space::Screen;
        bit.shape = gravity > 0.0f ? GameShapes::CONFETTI : GameShapes::JUICE_DROP;
        bit.start = {screenPoint.x, screenPoint.y, 0.0f};
        // With 12 bits the step is 30 degrees and the scatter at most 12 either way, so neighbours
        // stay at least 6 degrees apart and the ring has no large holes.
        const float angle = step * (static_cast<float>(i) + _random.Range(-0.4f, 0.4f));
        // Covers `distance` in about its first two thirds and then drifts.
        const float speed = 1.5f * burst.distance / burst.duration * _random.Range(0.7f, 1.1f);
        bit.velocity = Vector2{std::cos(angle), std::sin(angle)} * (speed * pixelsPerUnit);
        bit.gravity = gravity * pixelsPerUnit;
        const float size = burst.size * pixelsPerUnit * _random.Range(0.7f, 1.2f);
        bit.size = gravity > 0.0f ? Vector2{size, 0.55f * size} : Vector2{size, size};
        bit.color = burst.colors[static_cast<std::size_t>(
            _random.Range(0, static_cast<std::int32_t>(burst.colors.size())))];
        bit.life = burst.duration * _random.Range(0.8f, 1.0f);
        bit.spin = _random.Range(-540.0f, 540.0f);
    }
}

// Expired particles leave here and not while drawing, so this has to run regularly for the list to
// shrink.
void Juice::Advance(float realSeconds) {
    for (Particle& particle : _particles) {
        particle.age += realSeconds;
    }
    std::erase_if(_particles, [](const Particle& p) { return p.age >= p.life; });
}

void Juice::AppendDrawItems(DrawList& list, const SceneObject* by) const {
    for (const Particle& particle : _particles) {
        const float t = particle.age;
        const float progress = std::clamp(t / particle.life, 0.0f, 1.0f);
        // Bursts slow as they spread; drops fly free under their gravity.
        const float drag =
            particle.space == DrawItem::Space::Screen ? 1.0f - 0.35f * progress : 1.0f;
        DrawItem& item = list.items.emplace_back();
        item.kind = DrawItem::Kind::Shape;
        item.space = particle.space;
        item.shape = particle.shape;
        item.position = particle.start +
                        Vector3{particle.velocity.x * t * drag,
                                particle.velocity.y * t * drag - 0.5f * particle.gravity * t * t};
        item.rotationDegrees = particle.splat ? particle.spin : particle.spin * t;
        item.color = particle.color;
        if (particle.splat) {
            // A splat appears at half size and is full at one eighth of its life. Its alpha holds
            // until halfway, then falls evenly: at progress 0.75 half is left.
            const float grow = std::min(1.0f, 0.5f + 4.0f * progress);
            item.size = particle.size * grow;
            item.color.a *= progress < 0.5f ? 1.0f : 2.0f * (1.0f - progress);
        } else {
            // Halfway through its life a drop has 75% of both its size and its alpha; at the end
            // it is half size and invisible.
            item.size = particle.size * (1.0f - 0.5f * progress);
            item.color.a *= 1.0f - progress * progress;
        }
        item.sortingOrder =
            particle.space == DrawItem::Space::World ? _look.worldOrder : _look.screenOrder;
        item.object = by;
    }
}

}  // namespace slicefall
