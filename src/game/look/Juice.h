#pragma once

#include <cstddef>
#include <vector>

#include "engine/core/Random.h"
#include "engine/math/Color.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"
#include "engine/render/DrawList.h"
#include "game/look/JuiceLook.h"

namespace slicefall {

class Engine;
class SceneObject;

// The game's short-lived feedback: juice from cuts and their splats, bursts at the screens'
// buttons, a level's confetti. It lives beside the game and never touches it: its particles
// are no scene objects, its scatter comes from a generator of its own, and it moves with real
// time, so no count, random draw or timing of play depends on it. Nothing is kept while no
// view shows it.
class Juice {
  public:
    static Juice& Of(Engine& engine);

    const JuiceLook& Look() const { return _look; }
    void SetLook(JuiceLook look) { _look = std::move(look); }
    // Set by the view that draws it; while off, nothing is added.
    bool Shown() const { return _shown; }
    void SetShown(bool shown);

    // Drops of `color` thrown up from a cut at a playfield point, and the splat left there.
    void Spray(Vector3 worldPoint, Color color);
    // The purchase burst and the level's confetti at a screen point (pixels), with the
    // screens' pixels per canvas unit.
    void PurchaseBurst(Vector2 screenPoint, float pixelsPerUnit);
    void Celebrate(Vector2 screenPoint, float pixelsPerUnit);

    void Advance(float realSeconds);
    void AppendDrawItems(DrawList& list, const SceneObject* by) const;
    std::size_t LiveCount() const { return _particles.size(); }

  private:
    struct Particle {
        DrawItem::Space space = DrawItem::Space::World;
        ShapeName shape = BasicShapes::CIRCLE;
        Vector3 start;
        Vector2 velocity;
        float gravity = 0;
        Vector2 size;
        Color color;
        float life = 1;
        float age = 0;
        float spin = 0;
        // A splat grows in and fades late; a drop shrinks as it fades.
        bool splat = false;
    };

    void Burst(const JuiceLook::Burst& burst, Vector2 screenPoint, float pixelsPerUnit,
               float gravity);

    JuiceLook _look;
    bool _shown = false;
    std::vector<Particle> _particles;
    Random _random{0x6A75696365ull};
};

}  // namespace slicefall
