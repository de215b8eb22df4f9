#pragma once

#include <memory>

#include "engine/core/Connection.h"
#include "engine/core/Ref.h"
#include "engine/scene/Behaviour.h"

namespace slicefall {

class Engine;
class SceneObject;
class SimulatedFallbackAdNetwork;
class SimulatedPrimaryAdNetwork;
class UiText;

// What the player sees of a simulated network's video: a full-screen cover on its own canvas
// above the game, with a countdown, a close button and, for the fallback network, a skip
// button. The cover catches the pointer so nothing of the game can be tapped through it.
// It follows the networks after every frame's updates, so a video started by a click shows in
// the same frame.
class SimulatedAdOverlay : public Behaviour {
  public:
    static constexpr int SORTING_ORDER = 1000;
    static constexpr const char* CANVAS_NAME = "Ad Overlay Canvas";
    // Active exactly while a video is on screen.
    static constexpr const char* OVERLAY_NAME = "Ad Overlay";
    static constexpr const char* CAPTION_NAME = "Ad Caption";
    static constexpr const char* COUNTDOWN_NAME = "Ad Countdown";
    static constexpr const char* CLOSE_BUTTON_NAME = "Ad Close Button";
    static constexpr const char* SKIP_BUTTON_NAME = "Ad Skip Button";

    // A root object with its canvas and the hidden cover; networks are given afterwards.
    static SimulatedAdOverlay& Create(Engine& engine);

    // Either may be empty. Held weakly: the overlay draws networks, it does not keep them.
    void SetNetworks(const std::shared_ptr<SimulatedPrimaryAdNetwork>& primary,
                     const std::shared_ptr<SimulatedFallbackAdNetwork>& fallback);

    bool IsVisible() const;
    SceneObject* Overlay() const { return _overlay.Get(); }
    SceneObject* CloseButton() const { return _closeButton.Get(); }
    SceneObject* SkipButton() const { return _skipButton.Get(); }
    UiText* Countdown() const { return _countdown.Get(); }
    UiText* Caption() const { return _caption.Get(); }

    // The buttons' handlers; nothing happens when no video is showing.
    void OnClickClose();
    void OnClickSkip();

    // Whole seconds shown for a time left: rounded up, so "0" never shows while it plays.
    static int CountdownSeconds(float secondsLeft);

  protected:
    void OnAfterFrame() override { Refresh(); }

  private:
    void Build();
    void Refresh();

    std::weak_ptr<SimulatedPrimaryAdNetwork> _primary;
    std::weak_ptr<SimulatedFallbackAdNetwork> _fallback;
    Ref<SceneObject> _overlay;
    Ref<SceneObject> _closeButton;
    Ref<SceneObject> _skipButton;
    Connection _closeClicked;
    Connection _skipClicked;
    Ref<UiText> _countdown;
    Ref<UiText> _caption;
};

}  // namespace slicefall
