#pragma once

#include "engine/math/Color.h"
#include "engine/render/Drawable.h"
#include "engine/scene/Behaviour.h"

namespace slicefall {

// A short burst of particles; it plays when its object becomes active. The particles are small
// discs flying out from the object and fading; where each one is depends only on its index
// and the time since the play began, so a frame draws the same way on every run.
class ParticleEffect : public Behaviour, public Drawable {
  public:
    // Length of one play in seconds of game time.
    float Duration() const { return _duration; }
    void SetDuration(float seconds) { _duration = seconds; }
    int BurstCount() const { return _burstCount; }
    void SetBurstCount(int count) { _burstCount = count; }
    Color GetColor() const { return _color; }
    void SetColor(Color color) { _color = color; }
    // Diameter of a particle at the start of the play, world units before scale.
    float ParticleSize() const { return _particleSize; }
    void SetParticleSize(float size) { _particleSize = size; }
    // Average speed at the start of the play, world units per second.
    float Speed() const { return _speed; }
    void SetSpeed(float speed) { _speed = speed; }
    int SortingOrder() const { return _sortingOrder; }
    void SetSortingOrder(int order) { _sortingOrder = order; }

    bool IsPlaying() const { return _playing && _elapsed < _duration; }
    // Seconds since the current play began.
    float Elapsed() const { return _elapsed; }
    void Play() {
        _playing = true;
        _elapsed = 0.0f;
    }

    void AppendDrawItems(DrawList& list) const override;

  protected:
    void OnEnable() override { Play(); }
    void OnFrame() override;

  private:
    float _duration = 1.0f;
    int _burstCount = 12;
    Color _color;
    float _particleSize = 0.15f;
    float _speed = 2.0f;
    int _sortingOrder = 0;
    bool _playing = false;
    float _elapsed = 0.0f;
};

}  // namespace slicefall
