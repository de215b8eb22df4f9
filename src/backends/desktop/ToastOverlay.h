#pragma once

#include <string>

#include "engine/core/Ref.h"
#include "engine/scene/Behaviour.h"

namespace slicefall {

class Engine;
class SceneObject;
class UiText;

// A short notice near the bottom of the screen on its own canvas above everything, gone after
// a moment of real time (a paused game still clears it). A new message replaces the one shown
// and starts the time again. It never catches the pointer.
class ToastOverlay : public Behaviour {
  public:
    static constexpr float SHOW_SECONDS = 2.0f;
    static constexpr int SORTING_ORDER = 1100;
    static constexpr const char* CANVAS_NAME = "Toast Canvas";
    // Active exactly while a message is shown.
    static constexpr const char* TOAST_NAME = "Toast";
    static constexpr const char* TEXT_NAME = "Toast Text";

    // A root object with its canvas and the hidden notice.
    static ToastOverlay& Create(Engine& engine);

    void Show(const std::string& message);
    bool IsVisible() const;
    // The message shown, or the last one shown.
    const std::string& Message() const;
    UiText* Text() const { return _text.Get(); }

  protected:
    void OnAfterFrame() override;

  private:
    void Build();

    Ref<SceneObject> _toast;
    Ref<UiText> _text;
    std::string _message;
    double _hideAt = 0.0;
};

}  // namespace slicefall
