#include "game/tutorials/TutorialManager.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <functional>
#include <memory>
#include <stdexcept>
#include <vector>

#include "engine/core/Connection.h"
#include "engine/render/Camera.h"
#include "engine/scene/Screen.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiImage.h"
#include "game/playfield/common/CameraController.h"
#include "game/playfield/cutters/Cutter.h"
#include "game/playfield/cutters/CuttersSystem.h"
#include "game/progression/PrefKeys.h"
#include "game/progression/PrefManager.h"
#include "game/screens/buttons/CollectButton.h"
#include "game/screens/play/CutterTileUI.h"
#include "game/screens/play/GamePlayPanel.h"
#include "game/screens/popups/OfflineRewardsPopUp.h"
#include "game/screens/popups/UIManager.h"
#include "game/screens/widgets/ColliderButton.h"
#include "game/tutorials/core/GestureHighlightPanel.h"
#include "game/tutorials/core/SimpleTutorial.h"
#include "game/tutorials/core/TutorialPanel.h"
#include "game/tutorials/core/UIHighlightPanel.h"
#include "game/tutorials/core/WaitUntilEvent.h"
#include "game/util/SimpleCoroutine.h"

namespace slicefall {

namespace {

Cutter& FirstCutter(Engine& engine) {
    const CuttersSystem* roster = CuttersSystem::Instance(engine);
    const std::vector<Cutter*> cutters =
        roster != nullptr ? roster->Cutters() : std::vector<Cutter*>{};
    if (cutters.empty()) {
        throw std::out_of_range("no cutters");
    }
    return *cutters.front();
}

// How often a lesson glides the camera toward its target: the first glide aims from where the
// target was drawn last, the second from where it came to rest.
constexpr int MAX_GLIDES = 2;
// How far in from a widget's edges its corners are tried, as a share of its size.
constexpr float CORNER_INSET = 0.1f;

CameraController* MainCameraController(Engine& engine) {
    Camera* camera = Camera::Main(engine);
    return camera != nullptr ? camera->GetBehaviour<CameraController>() : nullptr;
}

// Whether a finger can reach the whole widget: it is on the screen, and a tap at its middle or
// near any of its corners lands on it rather than on something drawn over it.
bool Reachable(const SceneObject& widget) {
    const EventSystem* ui = EventSystem::Current(widget.GetEngine());
    const RectTransform* rect = widget.GetBehaviour<RectTransform>();
    if (ui == nullptr || rect == nullptr || !widget.ActiveInHierarchy()) {
        return false;
    }
    const std::array<Vector3, 4> corners = rect->GetWorldCorners();
    const float left = corners[0].x;
    const float bottom = corners[0].y;
    const float right = corners[2].x;
    const float top = corners[2].y;
    const Screen& screen = Screen::Of(widget.GetEngine());
    if (left < 0.0f || bottom < 0.0f || right > static_cast<float>(screen.width) ||
        top > static_cast<float>(screen.height)) {
        return false;
    }
    const float dx = CORNER_INSET * (right - left);
    const float dy = CORNER_INSET * (top - bottom);
    const std::array<Vector2, 5> points{{{(left + right) / 2.0f, (bottom + top) / 2.0f},
                                         {left + dx, bottom + dy},
                                         {right - dx, bottom + dy},
                                         {right - dx, top - dy},
                                         {left + dx, top - dy}}};
    return std::all_of(points.begin(), points.end(),
                       [&](Vector2 point) { return ui->ClickTargetAt(point) == &widget; });
}

// Whether the main camera shows the world point.
bool OnScreen(Engine& engine, Vector3 world) {
    const Camera* camera = Camera::Main(engine);
    if (camera == nullptr) {
        return false;
    }
    const Vector3 pixels = camera->WorldToScreen(world);
    const Screen& screen = Screen::Of(engine);
    return pixels.x >= 0.0f && pixels.y >= 0.0f && pixels.x <= static_cast<float>(screen.width) &&
           pixels.y <= static_cast<float>(screen.height);
}

// The world height at which the main camera shows the widget's middle.
float WorldYOf(const RectTransform& rect) {
    const Camera* camera = Camera::Main(rect.GetEngine());
    const Vector2 pixels = rect.ScreenPosition();
    return camera != nullptr ? camera->ScreenToWorld({pixels.x, pixels.y, 0.0f}).y : 0.0f;
}

// The outside fills of the overlay, which taps on the first cutter may pass through.
std::vector<RectTransform*> FillRects(Engine& engine) {
    std::vector<RectTransform*> rects;
    for (const Ref<UiImage>& fill :
         Core::TutorialManager::GetUIHighlightPanel(engine).OutSideFills()) {
        if (fill) {
            rects.push_back(fill->GetBehaviour<RectTransform>());
        }
    }
    return rects;
}

}  // namespace

UIManager* TutorialManager::GetUIManager(Engine& engine) {
    return UIManager::Instance(engine);
}

bool TutorialManager::HasBasicTutorialCompleted(Engine& engine) {
    return PrefManager::GetBool(engine, PrefKeys::HAS_BASIC_TUTORIAL_COMPLETED.name, false);
}

void TutorialManager::SetHasBasicTutorialCompleted(Engine& engine, bool completed) {
    PrefManager::SetBool(engine, PrefKeys::HAS_BASIC_TUTORIAL_COMPLETED.name, completed);
}

bool TutorialManager::HasCollectButtonTutorialCompleted(Engine& engine) {
    return PrefManager::GetBool(engine, PrefKeys::HAS_COLLECT_BUTTON_TUTORIAL_COMPLETED.name,
                                false);
}

void TutorialManager::SetHasCollectButtonTutorialCompleted(Engine& engine, bool completed) {
    PrefManager::SetBool(engine, PrefKeys::HAS_COLLECT_BUTTON_TUTORIAL_COMPLETED.name, completed);
}

void TutorialManager::Run(Routine (TutorialManager::*routine)()) {
    Ref<TutorialManager> self = this;
    ShowTutorial(std::make_shared<SimpleTutorial>([self, routine](SimpleTutorial::Action done) {
        if (self) {
            TutorialManager& host = *self;
            host.StartRoutine(SimpleCoroutine::RoutineEnumerator((host.*routine)(), done));
        }
    }));
}

void TutorialManager::OnStart() {
    Run(&TutorialManager::ShowBaseTutorial);
}

void TutorialManager::OnFrame() {
    const CuttersSystem* roster = CuttersSystem::Instance(GetEngine());
    const bool firstFull = roster != nullptr && !roster->Cutters().empty() &&
                           roster->Cutters().front()->CurrentState() == Cutter::State::Wait;
    // A lesson that could not reach its button waits for the next time the cutter fills.
    if (!firstFull) {
        _collectLessonPostponed = false;
    }
    if (!HasBasicTutorialCompleted(GetEngine()) || HasCollectButtonTutorialCompleted(GetEngine()) ||
        ShowingTutorial() || !firstFull || _collectLessonPostponed) {
        return;
    }
    const UIManager* screens = GetUIManager(GetEngine());
    if (screens == nullptr || screens->ShowingPopUp()) {
        return;
    }
    Run(&TutorialManager::ShowCollectButtonEnumerator);
}

Routine TutorialManager::ShowBaseTutorial() {
    co_await Wait::EndOfFrame();
    if (HasBasicTutorialCompleted(GetEngine())) {
        co_return;
    }
    // Conditions and wait objects are named locals throughout: g++ 12 destroys a temporary in
    // a co_await expression twice.
    const std::function<bool()> offlineClosed = [&engine = GetEngine()] {
        const UIManager* screens = UIManager::Instance(engine);
        const OfflineRewardsPopUp* offline =
            screens != nullptr ? screens->GetOfflineRewardPopUp() : nullptr;
        return offline == nullptr || !offline->Showing();
    };
    co_await Wait::Until(offlineClosed);
    const CuttersSystem* roster = CuttersSystem::Instance(GetEngine());
    if (roster == nullptr) {
        throw std::logic_error("the basic tutorial needs a cutter roster");
    }
    const std::vector<Cutter*> cutters = roster->Cutters();
    co_await Wait::Seconds(0.1f);
    if (cutters.empty()) {
        throw std::out_of_range("no cutters");
    }
    Ref<Cutter> first = cutters.front();

    TutorialPanel& panel = GetTutorialPanel(GetEngine());
    panel.SetMessage(BASIC_MESSAGE);
    panel.Show(true, nullptr);
    HighlightUI(nullptr, 0.1f, true, true);
    const auto next = std::make_shared<WaitUntilEvent<>>(panel, "ClickedNext");
    co_await Wait::For(next);

    panel.Hide(true, nullptr);
    // A drag begun before the dim went up may have carried the cutter away: its taps are all
    // that gets through the overlay below, so it must be on the screen.
    const std::function<bool()> cutterInView = [first] {
        return !first || OnScreen(first->GetEngine(), first->GetTransform().Position());
    };
    const std::function<float()> cutterY = [first] {
        return first ? first->GetTransform().Position().y : 0.0f;
    };
    Routine glide = GlideIntoView(cutterInView, cutterY);
    co_await std::move(glide);

    // Fully transparent, the overlay still keeps every control from the player's taps; only
    // the first cutter's taps pass through it.
    HighlightUI(nullptr, 0.0f, true, true);
    Ref<ColliderButton> tap = first ? dynamic_cast<ColliderButton*>(first->TapBtn()) : nullptr;
    const std::vector<RectTransform*> fills = FillRects(GetEngine());
    for (RectTransform* fill : fills) {
        if (tap) {
            tap->AddIgnoreUIRayCast(fill);
        }
    }
    GestureHighlightPanel& hand = GetGestureHighlightPanel(GetEngine());
    const Vector3 at = first ? first->GetTransform().Position() : Vector3{};
    hand.SetTargetPosition({at.x - HAND_LEFT_OF_CUTTER, at.y, at.z});
    hand.SetIsTap(true);
    if (!hand.Showing()) {
        hand.Show(true, nullptr);
    }

    auto taps = std::make_shared<int>(0);
    Connection counting =
        first ? first->Clicked().Connect([taps](Cutter&) { ++*taps; }) : Connection();
    const std::function<bool()> tapped = [taps] { return *taps >= BASIC_TAPS; };
    co_await Wait::Until(tapped);
    counting.Disconnect();
    for (RectTransform* fill : fills) {
        if (tap) {
            tap->RemoveIgnoreUIRayCast(fill);
        }
    }
    if (hand.Showing()) {
        hand.Hide(true, nullptr);
    }
    ClearHighlightUI();
    SetHasBasicTutorialCompleted(GetEngine(), true);
}

Routine TutorialManager::GlideIntoView(std::function<bool()> inView,
                                       std::function<float()> worldY) {
    // A finger already down on the playfield would go on scrolling under the dim, which keeps
    // only new touches from the camera: the lesson takes the camera over.
    if (CameraController* camera = MainCameraController(GetEngine())) {
        camera->SetDragging(false);
    }
    for (int glide = 0; glide < MAX_GLIDES && !inView(); ++glide) {
        const Ref<CameraController> camera = MainCameraController(GetEngine());
        if (!camera) {
            co_return;
        }
        camera->GlideToShow(worldY());
        const std::function<bool()> arrived = [camera] { return !camera || !camera->Gliding(); };
        co_await Wait::Until(arrived);
        // The tiles follow the camera after the frame's updates.
        co_await Wait::EndOfFrame();
    }
}

Routine TutorialManager::ShowCollectButtonEnumerator() {
    const Cutter& first = FirstCutter(GetEngine());
    const UIManager* screens = GetUIManager(GetEngine());
    const GamePlayPanel* play = screens != nullptr ? screens->GetGamePlayPanel() : nullptr;
    CollectButton* collect = nullptr;
    if (play != nullptr) {
        for (const Ref<CutterTileUI>& tile : play->Cutters()) {
            if (tile && tile->GetCutter() == &first) {
                collect = tile->CollectBtn();
                break;
            }
        }
    }
    if (collect == nullptr) {
        throw std::out_of_range("no tile for the first cutter");
    }
    const Ref<CollectButton> button = collect;
    const auto reachable = [button] { return button && Reachable(button->Object()); };

    // The player may have scrolled the button away: bring it into view before the dim, which
    // takes every touch, goes up.
    const std::function<float()> buttonY = [button] {
        return button ? WorldYOf(*button->GetBehaviour<RectTransform>()) : 0.0f;
    };
    Routine glide = GlideIntoView(reachable, buttonY);
    co_await std::move(glide);
    if (!reachable()) {
        _collectLessonPostponed = true;
        co_return;
    }

    HighlightUI(button->GetBehaviour<RectTransform>(), 0.3f, true, true);
    const auto pressed = std::make_shared<WaitUntilEvent<SimpleBtn&>>(*button, "Clicked");
    while (!pressed->IsCompleted()) {
        co_await Wait::NextFrame();
        // A dim whose button cannot be reached would lock the game: take it down instead.
        if (!pressed->IsCompleted() && !reachable()) {
            ClearHighlightUI();
            _collectLessonPostponed = true;
            co_return;
        }
    }
    ClearHighlightUI();
    SetHasCollectButtonTutorialCompleted(GetEngine(), true);
}

void TutorialManager::ShowGesture(Vector2 from, Vector2 end) {
    GestureHighlightPanel& hand = GetGestureHighlightPanel(GetEngine());
    const Vector2 way{end.x - from.x, end.y - from.y};
    const float length = std::sqrt(way.x * way.x + way.y * way.y);
    const Vector3 direction =
        length > 0.0f ? Vector3{way.x / length, way.y / length, 0.0f} : Vector3{0.0f, 0.0f, 0.0f};
    hand.SetGestureDirection(direction);
    hand.SetTargetPosition({from.x, from.y, 0.0f});
    hand.SetIsTap(false);
    hand.SetGestureDistance(length);
    if (!hand.Showing()) {
        hand.Show(true, nullptr);
    }
}

void TutorialManager::HideGesture() {
    GestureHighlightPanel& hand = GetGestureHighlightPanel(GetEngine());
    if (hand.Showing()) {
        hand.Hide(true, nullptr);
    }
}

}  // namespace slicefall
