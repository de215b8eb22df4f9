#pragma once

#include "platform/Behaviour.h"
#include "platform/Color.h"

namespace slicefall {

// A short burst of particles; it plays when its object becomes active.
class ParticleEffect : public Behaviour {
  public:
    // Length of one play in seconds of game time.
    float Duration() const { return _duration; }
    void SetDuration(float seconds) { _duration = seconds; }
    int BurstCount() const { return _burstCount; }
    void SetBurstCount(int count) { _burstCount = count; }
    Color GetColor() const { return _color; }
    void SetColor(Color color) { _color = color; }

    bool IsPlaying() const { return _playing && _elapsed < _duration; }
    // Seconds since the current play began.
    float Elapsed() const { return _elapsed; }
    void Play() {
        _playing = true;
        _elapsed = 0.0f;
    }

  protected:
    void OnEnable() override { Play(); }
    void OnFrame() override;

  private:
    float _duration = 1.0f;
    int _burstCount = 12;
    Color _color;
    bool _playing = false;
    float _elapsed = 0.0f;
};

}  // namespace slicefall
