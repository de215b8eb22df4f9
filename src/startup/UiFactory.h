#pragma once

#include <string>

#include "platform/Color.h"
#include "platform/SpriteRenderer.h"
#include "platform/Vector2.h"

namespace slicefall {

class Button;
class Engine;
class RectTransform;
class SceneObject;
class Transform;
class UiImage;
class UiText;

// Small steps of building a screen in code: rectangles, images, labels and buttons.
class UiFactory {
  public:
    explicit UiFactory(Engine& engine) : _engine(engine) {}

    // A rectangle anchored at one point of its parent (anchor = pivot), at an offset from it.
    SceneObject& Rect(const std::string& name, Transform& parent, Vector2 anchor, Vector2 size,
                      Vector2 offset = {});
    // A rectangle filling its parent.
    SceneObject& Fill(const std::string& name, Transform& parent);
    UiImage& Image(SceneObject& object, SpriteRenderer::Shape shape, Color color);
    UiText& Label(const std::string& name, Transform& parent, Vector2 anchor, Vector2 size,
                  Vector2 offset, float fontSize, Color color, std::string text = {});
    // A filled label over the whole of `object`, letting the pointer through.
    UiText& LabelOn(SceneObject& object, float fontSize, Color color, std::string text = {});
    // A rounded button with an image and the widget, and a centred caption when given.
    Button& ButtonOn(SceneObject& object, Color color, const std::string& caption = {},
                     float fontSize = 0.0f, Color captionColor = {});

    static Vector2 Anchor(float x, float y) { return {x, y}; }

  private:
    Engine& _engine;
};

}  // namespace slicefall
