/*
 * Builds the start-up scene in one pass. The scene set-up runs first, then the layout is read and
 * a short-lived builder makes the event system, the game manager, the shared panels, the title and
 * the splash. The shared panels are made inside a single template and handed to SharedUIManager,
 * through which the splash later finds the consent question. Each panel's build method also notes
 * its object in a list, and the listed objects are switched off once the template has been
 * instantiated.
 */
#include "game/startup/StartupSceneBuilder.h"

#include "engine/animation/AnimationClip.h"
#include "engine/animation/AnimationCurve.h"
#include "engine/animation/Animator.h"
#include "engine/render/BasicShapes.h"
#include "engine/scene/Engine.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiImage.h"
#include "engine/ui/UiText.h"
#include "game/look/GameShapes.h"
#include "game/look/Juice.h"
#include "game/screens/popups/ConsentPanel.h"
#include "game/startup/GameManager.h"
#include "game/startup/SceneSetUp.h"
#include "game/startup/screens/ScreenLayout.h"
#include "game/startup/screens/UiFactory.h"
#include "game/startup/Splash.h"
#include "game/tutorials/core/GestureHighlightPanel.h"
#include "game/tutorials/core/SharedUIManager.h"
#include "game/tutorials/core/TutorialPanel.h"
#include "game/tutorials/core/UIHighlightPanel.h"

namespace slicefall {

namespace {

// Above the screens of every scene, below the ad overlay.
constexpr int kSharedCanvasOrder = 100;

constexpr const char* kGameName = "Slicefall";
constexpr const char* kTagline = "Slice fruit. Stack coins.";
constexpr const char* kConsentTitle = "Your Privacy";
constexpr const char* kConsentMessage =
    "May we use your data to show you ads that suit you? Read how we use it in our privacy "
    "policy.";

// Used for a single Build call and then dropped. The panel methods each create one shared panel
// under the given parent, wire its widgets and add its object to the list of those to hide.
class Builder {
  public:
    Builder(Engine& engine, const ScreenLayout& layout)
        : _engine(engine), _layout(layout), _ui(engine) {
        // Reads the look that SceneSetUp has stored in Juice, so the set-up must run before a
        // Builder is made.
        _ui.SetPressedLook(Juice::Of(engine).Look().press);
    }

    void Build() {
        _engine.CreateObject("Event System").AddBehaviour<EventSystem>();
        _engine.CreateObject("Game Manager").AddBehaviour<MyGame::GameManager>();
        const Template shared{"Shared UI", [this](SceneObject& root) { BuildShared(root); }};
        _engine.Instantiate(shared, nullptr, {});
        // Done after the whole tree is built and the manager has its panels, so they are wired
        // while active and start out hidden.
        for (SceneObject* panel : _hidden) {
            panel->SetActive(false);
        }
        BuildTitle();
        // The splash asks SharedUIManager for the consent panel when it starts, so the shared
        // panels have to be in place before it.
        _engine.CreateObject("Splash").AddBehaviour<Splash>();
    }

  private:
    const ScreenLayout::Palette& Colors() const { return _layout.palette; }

    // The game's name over the start-up screen, under the consent question; it goes with the
    // scene.
    void BuildTitle() {
        SceneObject& root = _engine.CreateObject("Title Screen");
        root.AddBehaviour<Canvas>();
        root.AddBehaviour<RectTransform>();
        // The backdrop covers the screen but takes no touches.
        _ui.Image(root, BasicShapes::BOX, Colors().panel).SetRaycastTarget(false);
        const float width = Canvas::REFERENCE_WIDTH;
        // The box begins 12% of the reference height below the top edge; negative offsets go down
        // from a top anchor.
        _ui.Label("Title", root.GetTransform(), {0.5f, 1.0f}, {width, 2.4f * _layout.fonts.title},
                  {0.0f, -0.12f * Canvas::REFERENCE_HEIGHT}, 2.0f * _layout.fonts.title,
                  Colors().coin, kGameName);
        // The offset is the title's own offset plus the height of its box, which puts the tagline
        // directly below. With a title font of 50 the title's box is 120 high, so the tagline sits
        // 120 lower than the title.
        _ui.Label("Tagline", root.GetTransform(), {0.5f, 1.0f}, {width, 1.5f * _layout.fonts.large},
                  {0.0f, -0.12f * Canvas::REFERENCE_HEIGHT - 2.4f * _layout.fonts.title},
                  _layout.fonts.large, Colors().text, kTagline);
    }

    void BuildShared(SceneObject& root) {
        auto& canvas = root.AddBehaviour<Canvas>();
        canvas.SetSortingOrder(kSharedCanvasOrder);
        root.AddBehaviour<RectTransform>();
        SharedUIManager::Panels panels;
        // In drawing order: the dim, the hand over it, the message box, the consent question.
        panels.uiHighlightPanel = &BuildHighlight(root.GetTransform());
        panels.gestureHighlightPanel = &BuildHand(root.GetTransform());
        panels.tutorialPanel = &BuildTutorialPanel(root.GetTransform());
        panels.consentPanel = &BuildConsent(root.GetTransform());
        // Handed over last, when all four pointers are filled.
        root.AddBehaviour<SharedUIManager>().SetPanels(panels);
    }

    UIHighlightPanel& BuildHighlight(Transform& parent) {
        SceneObject& object = _ui.Fill("UI Highlight Panel", parent);
        auto& panel = object.AddBehaviour<UIHighlightPanel>();
        // Takes the palette's dim colour but makes it fully opaque.
        const Color dim{Colors().dim.r, Colors().dim.g, Colors().dim.b, 1.0f};
        // The colour is captured by value because the panel keeps the template beyond this method.
        // A piece is centred by anchors and pivot and gets no size here.
        panel.SetFillPanelTemplate({"Fill", [dim](SceneObject& fill) {
                                        auto& rect = fill.AddBehaviour<RectTransform>();
                                        rect.SetAnchorMin({0.5f, 0.5f});
                                        rect.SetAnchorMax({0.5f, 0.5f});
                                        rect.SetPivot({0.5f, 0.5f});
                                        auto& image = fill.AddBehaviour<UiImage>();
                                        image.SetColor(dim);
                                    }});
        SceneObject& arrow =
            _ui.Rect("Arrow", object.GetTransform(), {0.5f, 0.5f}, _layout.arrowSize);
        _ui.Image(arrow, BasicShapes::CIRCLE, Colors().glow).SetRaycastTarget(false);
        // Switched off by itself and not through the list, so showing the panel does not bring up
        // the arrow with it.
        arrow.SetActive(false);
        panel.SetArrowEffect(arrow.GetBehaviour<RectTransform>());
        _hidden.push_back(&object);
        return panel;
    }

    GestureHighlightPanel& BuildHand(Transform& parent) {
        SceneObject& object = _ui.Fill("Gesture Highlight Panel", parent);
        auto& panel = object.AddBehaviour<GestureHighlightPanel>();
        // The fingertip is the hand's pivot, so it is what lands on the point.
        SceneObject& hand = _ui.Rect("Hand", object.GetTransform(), {0.0f, 0.0f}, _layout.handSize);
        // The pivot lies 30% across the picture on its top edge: a hand 100 wide reaches 30 to the
        // left of the point and 70 to the right, and hangs below it.
        hand.GetBehaviour<RectTransform>()->SetPivot({0.3f, 1.0f});
        _ui.Image(hand, GameShapes::HAND, Colors().text).SetRaycastTarget(false);
        auto& animator = hand.AddBehaviour<Animator>();
        AnimationClip released;
        // The released state sets the scale to 1 explicitly, as the counterpart to the smaller or
        // larger scale of the pressed state.
        released.SetUniformScale(AnimationCurve::Constant(0.0f, released.Length(), 1.0f));
        animator.AddState("Released", released);
        AnimationClip pressed;
        pressed.SetUniformScale(
            AnimationCurve::Constant(0.0f, pressed.Length(), _layout.handPressedScale));
        animator.AddState("Pressed", pressed);
        // One flag drives both directions, so the hand's look follows "IsPressed" alone.
        animator.AddTransition("Released", "Pressed", "IsPressed", true);
        animator.AddTransition("Pressed", "Released", "IsPressed", false);
        panel.SetHand(hand.GetBehaviour<RectTransform>());
        panel.SetHandAnimator(&animator);
        // A flat curve: the sweep rate is the same over the whole movement.
        panel.SetMovementCurve(AnimationCurve::Constant(0.0f, 1.0f, _layout.sweepsPerSecond));
        _hidden.push_back(&object);
        return panel;
    }

    // Places a button at the bottom of a window, with x measured from the window's centre line.
    // The caller connects the click.
    Button& WindowButton(SceneObject& window, const std::string& name, const std::string& caption,
                         float x, Color color) {
        const Vector2 size = _layout.popUpButtonSize;
        // The vertical offset is a fifth of the button's height: a button 100 high stands 20 above
        // the window's lower edge.
        SceneObject& object =
            _ui.Rect(name, window.GetTransform(), {0.5f, 0.0f}, size, {x, 0.5f * size.y * 0.4f});
        return _ui.ButtonOn(object, color, caption, _layout.fonts.medium, Colors().text);
    }

    TutorialPanel& BuildTutorialPanel(Transform& parent) {
        SceneObject& object =
            _ui.Rect("Tutorial Panel", parent, {0.5f, 0.0f}, _layout.tutorialPanelSize,
                     {0.0f, _layout.tutorialPanelBottom});
        _ui.Image(object, BasicShapes::ROUNDED_RECT, Colors().window);
        auto& panel = object.AddBehaviour<TutorialPanel>();
        panel.SetAnim(
            &PanelAnimations::Add(object, _layout.popUpShowSeconds, _layout.popUpHideSeconds));
        const Vector2 size = _layout.tutorialPanelSize;
        // The text box starts 6% below the top and takes 55% of the height, so it ends 61% of the
        // way down and leaves the rest for the button.
        UiText& message = _ui.Label("Message", object.GetTransform(), {0.5f, 1.0f},
                                    {0.88f * size.x, 0.55f * size.y}, {0.0f, -0.06f * size.y},
                                    _layout.fonts.large, Colors().text);
        message.SetWrap(true);
        panel.SetMsgTxt(&message);
        Button& next = WindowButton(object, "Next Button", "Next", 0.0f, Colors().button);
        UiFactory::OnClick(next, panel, &TutorialPanel::OnClickNext);
        _hidden.push_back(&object);
        return panel;
    }

    ConsentPanel& BuildConsent(Transform& parent) {
        // Filled in by PopUp. The widgets below go into this window, while the clicks go to the
        // panel that PopUp returns.
        SceneObject* window = nullptr;
        const UiFactory::PopUpLook look{_layout.consentSize, Colors().dim, Colors().window,
                                        _layout.popUpShowSeconds, _layout.popUpHideSeconds};
        auto& panel = _ui.PopUp<ConsentPanel>(parent, "Consent Panel", look, window);
        const Vector2 size = _layout.consentSize;
        // Title and message are stacked by fractions of the window's height: the title spans 4% to
        // 18% from the top, the message 20% to 60%.
        _ui.Label("Title", window->GetTransform(), {0.5f, 1.0f}, {size.x, 0.14f * size.y},
                  {0.0f, -0.04f * size.y}, _layout.fonts.title, Colors().text, kConsentTitle);
        UiText& message = _ui.Label("Message", window->GetTransform(), {0.5f, 1.0f},
                                    {0.86f * size.x, 0.4f * size.y}, {0.0f, -0.2f * size.y},
                                    _layout.fonts.large, Colors().text, kConsentMessage);
        message.SetWrap(true);
        // Anchored to the bottom edge, 24% of the window's height up, which keeps it above the row
        // with the two answers.
        SceneObject& link =
            _ui.Rect("Privacy Button", window->GetTransform(), {0.5f, 0.0f},
                     {0.7f * size.x, _layout.popUpButtonSize.y}, {0.0f, 0.24f * size.y});
        Button& privacy = _ui.ButtonOn(link, Colors().panel, "Privacy Policy", _layout.fonts.medium,
                                       Colors().coin);
        UiFactory::OnClick(privacy, panel, &ConsentPanel::OnClickPrivacy);
        // A quarter of the width to each side of the centre line: in a window 800 wide the buttons
        // sit at -200 and 200. They stay apart as long as a button is narrower than half the
        // window.
        const float x = 0.25f * size.x;
        Button& no = WindowButton(*window, "No Button", "No", -x, Colors().buttonDisabled);
        Button& yes = WindowButton(*window, "Yes Button", "Yes", x, Colors().button);
        UiFactory::OnClick(no, panel, &ConsentPanel::OnClickNo);
        UiFactory::OnClick(yes, panel, &ConsentPanel::OnClickYes);
        // The panel's own object is hidden, not just the window within it.
        _hidden.push_back(&panel.Object());
        return panel;
    }

    Engine& _engine;
    // Only referred to, so the layout must outlive the builder; in StartupSceneBuilder::Build both
    // live in the same function.
    const ScreenLayout& _layout;
    UiFactory _ui;
    // Objects to switch off after instantiation. The pointers do not own them.
    std::vector<SceneObject*> _hidden;
};

}  // namespace

void StartupSceneBuilder::Build(Engine& engine, const DataFile::Node& root) {
    // Has to come first: the Builder's constructor copies the pressed look that this sets.
    SceneSetUp::Apply(engine, root);
    const ScreenLayout layout = ScreenLayout::Read(root);
    Builder(engine, layout).Build();
}

}  // namespace slicefall
