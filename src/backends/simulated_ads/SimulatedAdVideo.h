#pragma once

namespace slicefall {

// Load and playback of one simulated ad: a load takes a while and may fail, and a shown video
// is an overlay with a countdown that can be closed early. Times are the engine's unscaled
// time, so pausing the game does not pause the ad.
class SimulatedAdVideo {
  public:
    enum class Phase { Idle, Loading, Loaded, Showing };
    enum class Outcome { None, Loaded, LoadFailed, Finished };

    struct Settings {
        float loadSeconds = 1.5f;
        float videoSeconds = 5.0f;
    };

    explicit SimulatedAdVideo(Settings settings) : _settings(settings) {}

    // False while a video is loading, loaded or showing: one is kept at a time.
    bool StartLoad(double now);
    // False unless a video is loaded.
    bool Show(double now);
    // Closes the overlay before the countdown ends; false when nothing is showing.
    bool Stop();
    // Moves the load or the countdown on; `fill` false makes a finishing load fail.
    Outcome Advance(double now, bool fill);

    Phase GetPhase() const { return _phase; }
    bool IsLoaded() const { return _phase == Phase::Loaded; }
    bool IsShowing() const { return _phase == Phase::Showing; }
    float SecondsLeft(double now) const;

  private:
    Settings _settings;
    Phase _phase = Phase::Idle;
    double _phaseEnd = 0.0;
};

}  // namespace slicefall
