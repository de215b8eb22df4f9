#pragma once

#include <functional>
#include <optional>
#include <utility>
#include <vector>

#include "engine/input/Input.h"
#include "engine/math/Vector2.h"
#include "game/startup/PlayerPolicy.h"

namespace slicefall {

class CollectButton;
class Engine;
class RectTransform;
class SceneObject;
class UpgradeBtn;

// A player bot for headless runs and demos. It looks at the screens as a player would (which
// widgets are up, what they say, whether they can be pressed) and plays only by pointer
// events at their screen rectangles: it answers the consent question (yes) and follows the
// tutorials, answers pop-ups, watches offered videos when one is
// ready, claims level rewards, collects full cutters and buys every upgrade it can afford, in
// the order its policy gives, unfolding a tile or scrolling the playfield to reach one out of
// sight. One action at a time, at a player's pace. A visiting player (a casual policy) also
// collects every cutter with coins in it, and leaves once nothing is left to do.
class AutoPlayer : public Input::Source {
  public:
    // Real seconds between the end of one action and the start of the next.
    static constexpr double PAUSE_SECONDS = 0.25;

    // `videoOnScreen` tells whether an ad's video covers the screen: the bot sits through it,
    // as only a watched one pays.
    AutoPlayer(Engine& engine, std::function<bool()> videoOnScreen, PlayerPolicy policy = {})
        : _engine(engine), _videoOnScreen(std::move(videoOnScreen)), _policy(std::move(policy)) {}

    void Poll(Input& input, double realTime) override;

    int Taps() const { return _taps; }
    int Scrolls() const { return _scrolls; }
    // A visiting player that found nothing more to do: the game may close.
    bool Left() const { return _left; }

  private:
    struct Gesture {
        Vector2 from;
        Vector2 to;
        int frame = 0;
        int frames = 1;  // a tap: down, then up the frame after
    };

    std::optional<Gesture> NextGesture();
    // A tap at the widget's centre when a tap there would reach it.
    std::optional<Gesture> TapOn(const SceneObject* widget) const;
    std::optional<Gesture> AnswerPopUp() const;
    // The tutorial's next button, the spot the hand taps on, or the highlighted widget.
    std::optional<Gesture> FollowTutorial() const;
    std::optional<Gesture> CollectFullCutter();
    std::optional<Gesture> CollectAnyCutter();
    std::optional<Gesture> Collect(const std::function<bool(const CollectButton&)>& wanted);
    std::optional<Gesture> TakeVideoOffer() const;
    std::optional<Gesture> BuyUpgrade() const;
    // A tap on the upgrade, or the tap or drag that brings it within reach.
    std::optional<Gesture> Reach(const UpgradeBtn& button) const;
    // A drag of the playfield that brings the rectangle towards the middle of the screen.
    std::optional<Gesture> ScrollTowards(const RectTransform& rect) const;
    bool VideosWatched() const;
    // Nothing on screen waits for an answer: no pop-up, lesson or video.
    bool Idle() const;

    Engine& _engine;
    std::function<bool()> _videoOnScreen;
    PlayerPolicy _policy;
    std::optional<Gesture> _gesture;
    double _readyAt = 0.0;
    int _taps = 0;
    int _scrolls = 0;
    // A visit: the first real time seen, and looks in a row that found nothing to do.
    std::optional<double> _arrivedAt;
    int _idleLooks = 0;
    bool _collectedLast = false;
    std::vector<const CollectButton*> _collectedThisVisit;
    bool _left = false;
    // Where each widget dragged towards stood before the drag, and the drag: one that has not
    // moved half of it since is as far as the playfield goes, and is left alone until
    // something else moves it.
    struct Dragged {
        const RectTransform* target;
        float y;
        float drag;
    };
    mutable std::vector<Dragged> _draggedTowards;
    mutable const RectTransform* _lastDragTarget = nullptr;
};

}  // namespace slicefall
