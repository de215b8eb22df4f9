/*
 * Converts a world position to a screen point and passes it, with the money, to the player
 * function shared through the engine. Without a main camera the world point is passed on
 * unconverted.
 */
#include "game/playfield/cutters/PartMoneyEarner.h"

#include "engine/render/Camera.h"
#include "engine/scene/Engine.h"

namespace slicefall {

namespace {
struct EffectSeam {
    PartMoneyEarner::EffectPlayer player;
};
}  // namespace

PartMoneyEarner::EffectPlayer& PartMoneyEarner::Player(Engine& engine) {
    return engine.Shared<EffectSeam>().player;
}

void PartMoneyEarner::EarnMoney(std::int32_t money, Vector2 position) {
    const Camera* camera = Camera::Main(GetEngine());
    const Vector3 world{position.x, position.y, 0.0f};
    const Vector3 screen = camera != nullptr ? camera->WorldToScreen(world) : world;
    if (const EffectPlayer& player = Player(GetEngine())) {
        player(money, screen);
    }
}

}  // namespace slicefall
