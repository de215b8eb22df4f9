/*
 * Builds the cover, caption, countdown and two buttons of a simulated video, then keeps them in
 * step with two ad networks. The networks own the playback state; `Refresh` reads it and switches
 * the objects on and off, while clicks go back as `PressClose` or `PressSkip`. Where both networks
 * show a video, the primary one is drawn and takes the clicks. `Create` makes the objects once,
 * and `SetNetworks` has to follow before anything can appear.
 */
#include "backends/simulated_ads/SimulatedAdOverlay.h"

#include <cmath>
#include <string>

#include "backends/simulated_ads/SimulatedFallbackAdNetwork.h"
#include "backends/simulated_ads/SimulatedPrimaryAdNetwork.h"
#include "engine/math/Color.h"
#include "engine/render/BasicShapes.h"
#include "engine/scene/Engine.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiImage.h"
#include "engine/ui/UiText.h"

namespace slicefall {

namespace {

// The look of the desktop's stand-in video, in canvas units of the 1080 x 1920 reference.
constexpr Color kCoverColor{0.05f, 0.05f, 0.08f, 1.0f};
constexpr Color kTextColor{0.92f, 0.92f, 0.95f, 1.0f};
constexpr Color kButtonColor{0.85f, 0.85f, 0.88f, 1.0f};
constexpr Color kButtonTextColor{0.08f, 0.08f, 0.1f, 1.0f};
constexpr float kCaptionFontSize = 60.0f;
constexpr Vector2 kCaptionSize{960.0f, 180.0f};
// Measured from the centre, the caption covers heights 170 to 350 and the countdown -130 to 90, so
// 80 units stay free between them.
constexpr Vector2 kCaptionPosition{0.0f, 260.0f};
constexpr float kCountdownFontSize = 160.0f;
constexpr Vector2 kCountdownSize{600.0f, 220.0f};
constexpr Vector2 kCountdownPosition{0.0f, -20.0f};
constexpr float kButtonFontSize = 54.0f;
constexpr Vector2 kCloseSize{260.0f, 120.0f};
constexpr Vector2 kCloseMargin{40.0f, 40.0f};
constexpr Vector2 kSkipSize{360.0f, 140.0f};
constexpr float kSkipBottom = 220.0f;
// A frame's float steps can leave a whole second a hair above itself.
constexpr float kCountdownSlack = 1e-3f;

constexpr const char* kPrimaryCaption = "Simulated video\n(primary network)";
constexpr const char* kFallbackCaption = "Simulated video\n(fallback network)";

// Both anchors are set to the same point, so the rectangle has a fixed size and does not stretch
// with its parent.
RectTransform& Place(SceneObject& object, Vector2 anchor, Vector2 pivot, Vector2 size,
                     Vector2 position) {
    auto& rect = object.AddBehaviour<RectTransform>();
    rect.SetAnchorMin(anchor);
    rect.SetAnchorMax(anchor);
    rect.SetPivot(pivot);
    rect.SetSizeDelta(size);
    rect.SetAnchoredPosition(position);
    return rect;
}

UiText& Label(SceneObject& object, float fontSize, Color color) {
    auto& text = object.AddBehaviour<UiText>();
    text.SetFontSize(fontSize);
    text.SetColor(color);
    return text;
}

// The label is a child that fills the button, so it follows the button's size and is hidden along
// with it. The caller still has to connect the click.
Button& MakeButton(Engine& engine, const char* name, const char* caption, Transform& parent,
                   Vector2 anchor, Vector2 pivot, Vector2 size, Vector2 position) {
    SceneObject& object = engine.CreateObject(name, &parent);
    Place(object, anchor, pivot, size, position);
    auto& image = object.AddBehaviour<UiImage>();
    image.SetShape(BasicShapes::ROUNDED_RECT);
    image.SetColor(kButtonColor);
    auto& button = object.AddBehaviour<Button>();
    SceneObject& label = engine.CreateObject(std::string(name) + " Label", &object.GetTransform());
    label.AddBehaviour<RectTransform>().FillParent();
    Label(label, kButtonFontSize, kButtonTextColor).SetText(caption);
    return button;
}

}  // namespace

// `Build` hangs the cover under this behaviour's own transform, so it can run only after the
// behaviour has been added to the root.
SimulatedAdOverlay& SimulatedAdOverlay::Create(Engine& engine) {
    SceneObject& root = engine.CreateObject(CANVAS_NAME);
    root.AddBehaviour<Canvas>().SetSortingOrder(SORTING_ORDER);
    root.AddBehaviour<RectTransform>();
    auto& overlay = root.AddBehaviour<SimulatedAdOverlay>();
    overlay.Build();
    return overlay;
}

void SimulatedAdOverlay::Build() {
    Engine& engine = GetEngine();
    SceneObject& cover = engine.CreateObject(OVERLAY_NAME, &GetTransform());
    cover.AddBehaviour<RectTransform>().FillParent();
    // An image is a raycast target, so the cover swallows every tap that misses its buttons.
    cover.AddBehaviour<UiImage>().SetColor(kCoverColor);
    _overlay = cover;

    const Vector2 centre{0.5f, 0.5f};
    SceneObject& caption = engine.CreateObject(CAPTION_NAME, &cover.GetTransform());
    Place(caption, centre, centre, kCaptionSize, kCaptionPosition);
    _caption = Label(caption, kCaptionFontSize, kTextColor);

    SceneObject& countdown = engine.CreateObject(COUNTDOWN_NAME, &cover.GetTransform());
    Place(countdown, centre, centre, kCountdownSize, kCountdownPosition);
    _countdown = Label(countdown, kCountdownFontSize, kTextColor);

    // Anchor and pivot are both the top right corner, so the negative offsets move the button 40
    // units inwards from each edge.
    Button& close =
        MakeButton(engine, CLOSE_BUTTON_NAME, "Close", cover.GetTransform(), {1.0f, 1.0f},
                   {1.0f, 1.0f}, kCloseSize, {-kCloseMargin.x, -kCloseMargin.y});
    _closeClicked = Listen(close.Clicked(), [this] { OnClickClose(); });
    _closeButton = close.Object();

    Button& skip = MakeButton(engine, SKIP_BUTTON_NAME, "Skip", cover.GetTransform(), {0.5f, 0.0f},
                              {0.5f, 0.0f}, kSkipSize, {0.0f, kSkipBottom});
    _skipClicked = Listen(skip.Clicked(), [this] { OnClickSkip(); });
    _skipButton = skip.Object();

    // Hidden until `Refresh` finds a showing video. The buttons and texts are children of the
    // cover, so this one switch hides them all.
    cover.SetActive(false);
}

void SimulatedAdOverlay::SetNetworks(const std::shared_ptr<SimulatedPrimaryAdNetwork>& primary,
                                     const std::shared_ptr<SimulatedFallbackAdNetwork>& fallback) {
    _primary = primary;
    _fallback = fallback;
    // Brings the cover in line with the new networks at once instead of at the end of the frame.
    Refresh();
}

bool SimulatedAdOverlay::IsVisible() const {
    const SceneObject* cover = _overlay.Get();
    // Asks for the state in the hierarchy, so the cover also counts as hidden when its canvas
    // object is inactive.
    return cover != nullptr && cover->ActiveInHierarchy();
}

int SimulatedAdOverlay::CountdownSeconds(float secondsLeft) {
    // Written as a negated comparison so that NaN gives 0 as well as zero and negative times.
    if (!(secondsLeft > 0.0f)) {
        return 0;
    }
    // 4.2 seconds left shows 5, and 5.0005 also shows 5 rather than 6 because the slack is taken
    // off first. With 0.0005 left the result falls below 1, and the next line lifts it to 1.
    const float rounded = std::ceil(secondsLeft - kCountdownSlack);
    return rounded < 1.0f ? 1 : static_cast<int>(rounded);
}

void SimulatedAdOverlay::OnClickClose() {
    // The primary network is asked first, as in `Refresh`, so the click closes the video that the
    // player sees.
    if (const auto primary = _primary.lock(); primary && primary->IsShowing()) {
        primary->PressClose();
    } else if (const auto fallback = _fallback.lock(); fallback && fallback->IsShowing()) {
        fallback->PressClose();
    }
    // Hides the cover within the click itself, or uncovers the fallback's video if that is still
    // running.
    Refresh();
}

void SimulatedAdOverlay::OnClickSkip() {
    // The primary network's videos cannot be skipped; its button is hidden, and a stray call
    // must not end the fallback's video while the primary one is in front of it.
    if (const auto primary = _primary.lock(); primary && primary->IsShowing()) {
        return;
    }
    if (const auto fallback = _fallback.lock(); fallback && fallback->IsShowing()) {
        fallback->PressSkip();
    }
    Refresh();
}

void SimulatedAdOverlay::Refresh() {
    SceneObject* cover = _overlay.Get();
    if (cover == nullptr) {
        return;
    }
    // The locked pointers are held to the end of the function, so neither network can go away
    // between the checks and the reads below.
    const auto primary = _primary.lock();
    const auto fallback = _fallback.lock();
    const bool primaryShowing = primary && primary->IsShowing();
    // A fallback video behind a primary one counts as not showing here. Its own countdown still
    // runs, so it may appear later with less time left.
    const bool fallbackShowing = !primaryShowing && fallback && fallback->IsShowing();
    if (cover->ActiveSelf() != (primaryShowing || fallbackShowing)) {
        cover->SetActive(primaryShowing || fallbackShowing);
    }
    if (!primaryShowing && !fallbackShowing) {
        return;
    }
    // One of the two is showing at this point, so the pointer used here is not null.
    const float secondsLeft = primaryShowing ? primary->SecondsLeft() : fallback->SecondsLeft();
    if (UiText* countdown = _countdown.Get()) {
        countdown->SetText(std::to_string(CountdownSeconds(secondsLeft)));
    }
    if (UiText* caption = _caption.Get()) {
        caption->SetText(primaryShowing ? kPrimaryCaption : kFallbackCaption);
    }
    // The skip button belongs to the fallback's videos alone; the close button stays for both
    // networks. `SetActive` is called only when the state has to change.
    if (SceneObject* skip = _skipButton.Get();
        skip != nullptr && skip->ActiveSelf() != fallbackShowing) {
        skip->SetActive(fallbackShowing);
    }
}

}  // namespace slicefall
