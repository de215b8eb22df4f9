#pragma once

#include <functional>
#include <optional>
#include <utility>

#include "engine/input/Input.h"
#include "engine/math/Vector2.h"

namespace slicefall {

class Engine;
class SceneObject;

// A player bot for headless runs and demos. It looks at the screens as a player would (which
// widgets are up, what they say, whether they can be pressed) and plays only by pointer
// events at their screen rectangles: it answers the consent question (yes) and follows the
// tutorials, answers pop-ups, watches offered videos when one is
// ready, claims level rewards, collects full cutters, buys the cheapest affordable upgrade and
// scrolls to a full cutter that is out of sight. One action at a time, at a player's pace.
class AutoPlayer : public Input::Source {
  public:
    // Real seconds between the end of one action and the start of the next.
    static constexpr double PAUSE_SECONDS = 0.25;

    // `videoOnScreen` tells whether an ad's video covers the screen: the bot sits through it,
    // as only a watched one pays.
    AutoPlayer(Engine& engine, std::function<bool()> videoOnScreen)
        : _engine(engine), _videoOnScreen(std::move(videoOnScreen)) {}

    void Poll(Input& input, double realTime) override;

    int Taps() const { return _taps; }
    int Scrolls() const { return _scrolls; }

  private:
    struct Gesture {
        Vector2 from;
        Vector2 to;
        int frame = 0;
        int frames = 1;  // a tap: down, then up the frame after
    };

    std::optional<Gesture> NextGesture() const;
    // A tap at the widget's centre when a tap there would reach it.
    std::optional<Gesture> TapOn(const SceneObject* widget) const;
    std::optional<Gesture> AnswerPopUp() const;
    // The tutorial's next button, the spot the hand taps on, or the highlighted widget.
    std::optional<Gesture> FollowTutorial() const;
    std::optional<Gesture> CollectFullCutter() const;
    std::optional<Gesture> TakeVideoOffer() const;
    std::optional<Gesture> BuyCheapestUpgrade() const;

    Engine& _engine;
    std::function<bool()> _videoOnScreen;
    std::optional<Gesture> _gesture;
    double _readyAt = 0.0;
    int _taps = 0;
    int _scrolls = 0;
};

}  // namespace slicefall
