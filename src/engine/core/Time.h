#pragma once

#include <cstdint>
#include <limits>

namespace slicefall {

// Frame time of one engine. Game time is the real frame time, clamped, times the time scale.
class Time {
  public:
    // A stall or a return from the background must not become one huge step.
    static constexpr float DEFAULT_MAX_REAL_DELTA = 0.1f;

    float DeltaTime() const { return _deltaTime; }
    float UnscaledDeltaTime() const { return _unscaledDeltaTime; }
    float TimeScale() const { return _timeScale; }
    void SetTimeScale(float scale) { _timeScale = scale < 0.0f ? 0.0f : scale; }
    // Total game time since the engine started; double so long runs keep their precision.
    double GameTime() const { return _gameTime; }
    double UnscaledTime() const { return _unscaledTime; }
    std::int64_t FrameCount() const { return _frameCount; }

    float MaxRealDelta() const { return _maxRealDelta; }
    void SetMaxRealDelta(float seconds) { _maxRealDelta = seconds; }

    // Starts a new frame from the real time that passed since the last one. A frame longer than
    // maxGameDelta of game time is cut to it, real time and game time alike, so the whole clock
    // slows together.
    void BeginFrame(float realDelta, float maxGameDelta = std::numeric_limits<float>::infinity()) {
        if (!(realDelta > 0.0f)) {
            realDelta = 0.0f;
        }
        _unscaledDeltaTime = realDelta > _maxRealDelta ? _maxRealDelta : realDelta;
        _deltaTime = _unscaledDeltaTime * _timeScale;
        if (_deltaTime > maxGameDelta) {
            _deltaTime = maxGameDelta > 0.0f ? maxGameDelta : 0.0f;
            _unscaledDeltaTime = _deltaTime / _timeScale;
        }
        _gameTime += _deltaTime;
        _unscaledTime += _unscaledDeltaTime;
        ++_frameCount;
    }

  private:
    float _deltaTime = 0.0f;
    float _unscaledDeltaTime = 0.0f;
    float _timeScale = 1.0f;
    float _maxRealDelta = DEFAULT_MAX_REAL_DELTA;
    double _gameTime = 0.0;
    double _unscaledTime = 0.0;
    std::int64_t _frameCount = 0;
};

}  // namespace slicefall
