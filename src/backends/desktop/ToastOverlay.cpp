/*
 * Builds a hidden notice on a root canvas of its own and shows it for a fixed stretch of unscaled
 * time. Create assembles the root, then Build adds the panel and its label. Show stores the text
 * and a deadline and wakes the panel; OnAfterFrame puts it back to sleep once the deadline has
 * passed.
 */
#include "backends/desktop/ToastOverlay.h"

#include "engine/math/Color.h"
#include "engine/render/BasicShapes.h"
#include "engine/scene/Engine.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiImage.h"
#include "engine/ui/UiText.h"

namespace slicefall {

namespace {

// A phone toast's look, in canvas units of the 1080 x 1920 reference.
constexpr Color kBackColor{0.1f, 0.1f, 0.1f, 0.85f};
constexpr Color kTextColor{1.0f, 1.0f, 1.0f, 1.0f};
constexpr Vector2 kSize{900.0f, 150.0f};
constexpr float kBottom = 240.0f;
constexpr float kFontSize = 44.0f;
constexpr Vector2 kTextInset{40.0f, 20.0f};

}  // namespace

ToastOverlay& ToastOverlay::Create(Engine& engine) {
    SceneObject& root = engine.CreateObject(CANVAS_NAME);
    root.AddBehaviour<Canvas>().SetSortingOrder(SORTING_ORDER);
    root.AddBehaviour<RectTransform>();
    auto& overlay = root.AddBehaviour<ToastOverlay>();
    overlay.Build();
    return overlay;
}

void ToastOverlay::Build() {
    Engine& engine = GetEngine();
    SceneObject& toast = engine.CreateObject(TOAST_NAME, &GetTransform());
    auto& rect = toast.AddBehaviour<RectTransform>();
    // Anchors and pivot all sit at bottom centre, so the anchored position is the gap under the
    // panel.
    rect.SetAnchorMin({0.5f, 0.0f});
    rect.SetAnchorMax({0.5f, 0.0f});
    rect.SetPivot({0.5f, 0.0f});
    rect.SetSizeDelta(kSize);
    rect.SetAnchoredPosition({0.0f, kBottom});
    auto& back = toast.AddBehaviour<UiImage>();
    back.SetShape(BasicShapes::ROUNDED_RECT);
    back.SetColor(kBackColor);
    // A notice must not take the tap meant for the game under it.
    back.SetRaycastTarget(false);
    _toast = toast;

    SceneObject& label = engine.CreateObject(TEXT_NAME, &toast.GetTransform());
    auto& labelRect = label.AddBehaviour<RectTransform>();
    labelRect.FillParent();
    // The negative delta insets the label on both sides: 900 - 2 * 40 leaves 820 wide, 150 - 2 *
    // 20 leaves 110 tall.
    labelRect.SetSizeDelta({-2.0f * kTextInset.x, -2.0f * kTextInset.y});
    auto& text = label.AddBehaviour<UiText>();
    text.SetFontSize(kFontSize);
    text.SetColor(kTextColor);
    text.SetWrap(true);
    text.SetRaycastTarget(false);
    _text = text;

    toast.SetActive(false);
}

void ToastOverlay::Show(const std::string& message) {
    _message = message;
    // A new call overwrites the deadline: shown at 10.0 and again at 11.5, the toast hides at
    // 13.5, not 12.0.
    _hideAt = GetEngine().GetTime().UnscaledTime() + SHOW_SECONDS;
    // Either reference may come back null; the message and deadline are kept even then.
    if (UiText* text = _text.Get()) {
        text->SetText(message);
    }
    if (SceneObject* toast = _toast.Get()) {
        toast->SetActive(true);
    }
}

bool ToastOverlay::IsVisible() const {
    const SceneObject* toast = _toast.Get();
    return toast != nullptr && toast->ActiveInHierarchy();
}

const std::string& ToastOverlay::Message() const {
    return _message;
}

void ToastOverlay::OnAfterFrame() {
    SceneObject* toast = _toast.Get();
    if (toast != nullptr && toast->ActiveSelf() &&
        GetEngine().GetTime().UnscaledTime() >= _hideAt) {
        toast->SetActive(false);
    }
}

}  // namespace slicefall
