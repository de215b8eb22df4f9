/*
 * Makes the basic pieces from which screens are built: placed or filling rectangles, and the
 * images, labels and buttons on them. Rect and Fill create objects with a RectTransform; Image,
 * LabelOn and ButtonOn add to an object that exists already, so one of the first two normally
 * comes before them.
 */
#include "game/startup/screens/UiFactory.h"

#include "engine/render/BasicShapes.h"
#include "engine/scene/Engine.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiImage.h"
#include "engine/ui/UiText.h"

namespace slicefall {

// With both anchors on one point the size delta is the rectangle's actual size. The pivot matches,
// so the offset runs between like corners: at the top right, {-20, -10} puts the rectangle's top
// right corner 20 left of and 10 below the parent's.
SceneObject& UiFactory::Rect(const std::string& name, Transform& parent, Vector2 anchor,
                             Vector2 size, Vector2 offset) {
    SceneObject& object = _engine.CreateObject(name, &parent);
    auto& rect = object.AddBehaviour<RectTransform>();
    rect.SetAnchorMin(anchor);
    rect.SetAnchorMax(anchor);
    rect.SetPivot(anchor);
    rect.SetSizeDelta(size);
    rect.SetAnchoredPosition(offset);
    return object;
}

SceneObject& UiFactory::Fill(const std::string& name, Transform& parent) {
    SceneObject& object = _engine.CreateObject(name, &parent);
    object.AddBehaviour<RectTransform>().FillParent();
    return object;
}

UiImage& UiFactory::Image(SceneObject& object, ShapeName shape, Color color) {
    auto& image = object.AddBehaviour<UiImage>();
    image.SetShape(shape);
    image.SetColor(color);
    return image;
}

UiText& UiFactory::Label(const std::string& name, Transform& parent, Vector2 anchor, Vector2 size,
                         Vector2 offset, float fontSize, Color color, std::string text) {
    return LabelOn(Rect(name, parent, anchor, size, offset), fontSize, color, std::move(text));
}

UiText& UiFactory::LabelOn(SceneObject& object, float fontSize, Color color, std::string text) {
    auto& label = object.AddBehaviour<UiText>();
    label.SetFontSize(fontSize);
    label.SetColor(color);
    label.SetText(std::move(text));
    // Otherwise a caption lying over a button would catch the taps meant for it.
    label.SetRaycastTarget(false);
    return label;
}

Button& UiFactory::ButtonOn(SceneObject& object, Color color, const std::string& caption,
                            float fontSize, Color captionColor) {
    Image(object, BasicShapes::ROUNDED_RECT, color);
    Button& button = Pressable(object.AddBehaviour<Button>());
    // Without a caption no child is made, and the font size and caption colour go unused.
    if (!caption.empty()) {
        LabelOn(Fill("Caption", object.GetTransform()), fontSize, captionColor, caption);
    }
    return button;
}

}  // namespace slicefall
