/*
 * Runs the play screen: it makes a tile for each cutter that becomes active, sells the main
 * upgrades, shows level progress and offers a timed reward. Upgrades and new cutters arrive as
 * events, listened to only while the panel is enabled, whereas level state and the reward
 * countdown are polled every frame. The widgets must be set before the panel starts, because that
 * is when the button clicks are hooked up. Callbacks that can outlive the panel hold a Ref to it
 * and do nothing once it is gone.
 */
#include "game/screens/play/GamePlayPanel.h"

#include <algorithm>
#include <cmath>

#include "engine/audio/Audio.h"
#include "engine/render/Camera.h"
#include "engine/scene/Engine.h"
#include "engine/scene/Screen.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"
#include "engine/ui/UiText.h"
#include "game/look/GameSounds.h"
#include "game/look/Juice.h"
#include "game/playfield/cutters/Cutter.h"
#include "game/playfield/cutters/CuttersSystem.h"
#include "game/progression/SystemManager.h"
#include "game/progression/UpgradePurchase.h"
#include "game/screens/buttons/MainUpgradeBtn.h"
#include "game/screens/play/CutterTileUI.h"
#include "game/screens/play/RewardTile.h"
#include "game/screens/popups/AdsVideoPayment.h"
#include "game/screens/popups/LevelCompletePopUp.h"
#include "game/screens/popups/RewardPopUp.h"
#include "game/screens/popups/UIManager.h"
#include "game/util/SimpleCoroutine.h"

namespace slicefall {

namespace {

constexpr float kCoinLerpSpeed = 3.5f;
constexpr float kCoinLerpTarget = 1.5f;
constexpr float kCoinInterval = 0.03f;
constexpr int kCoinsPerFlyingCoin = 50;

std::string LevelCaption(std::int32_t level) {
    return "Level " + std::to_string(level);
}

// One flight: a coin each 0.03 s, each on its own lerp. Parameters by value: the routine
// outlives the call that started it.
Routine FlyCoins(Ref<GamePlayPanel> panel, Template coin, Ref<RectTransform> container, int count,
                 Vector2 from, std::function<void(RectTransform&, float)> place) {
    for (int i = 0; i < count; ++i) {
        // Checked again for each coin, as either object may have been destroyed during the wait
        // that ended the previous round.
        if (!panel || !container) {
            co_return;
        }
        SceneObject& copy = panel->GetEngine().Instantiate(coin, &container->GetTransform(),
                                                           {from.x, from.y, 0.0f});
        Ref<RectTransform> rect = copy.GetBehaviour<RectTransform>();
        if (rect) {
            rect->SetScreenPosition(from);
            // Each coin moves in a routine of its own, so the next one can set off while earlier
            // ones are still in the air.
            panel->StartRoutine(SimpleCoroutine::LerpNormalizedEnumerator(
                [rect, place](float n) {
                    if (rect) {
                        place(*rect, n);
                    }
                },
                [rect] {
                    // The landing sound comes before the destruction, while the coin can still
                    // supply the engine.
                    if (rect) {
                        Audio::Of(rect->GetEngine())
                            .Play(GameSounds::COINS_LANDING, rect->GetEngine());
                        rect->GetEngine().Destroy(rect->Object());
                    }
                },
                kCoinLerpSpeed, 0.0f, kCoinLerpTarget));
        }
        co_await Wait::Seconds(kCoinInterval);
    }
}

}  // namespace

void GamePlayPanel::SetWidgets(Widgets widgets) {
    _cutterTileTemplate = std::move(widgets.cutterTileTemplate);
    _cutterContent = widgets.cutterContent;
    // Setting the widgets again replaces the held buttons instead of adding to them.
    _upgradeBtns.clear();
    for (GamePlayPanel::UpgradeButton& slot : widgets.upgradeBtns) {
        _upgradeBtns.push_back({std::move(slot.id), slot.button});
    }
    _levelProgressGroup = widgets.levelProgressGroup;
    _levelCompleteBtn = widgets.levelCompleteBtn;
    _levelTxt = widgets.levelTxt;
    // A new label has no caption yet; 0 differs from level 1 and up, so the next frame writes it.
    _captionLevel = 0;
    _levelProgressSlider = widgets.levelProgressSlider;
    _rewardTile = widgets.rewardTile;
    _rewardContainer = widgets.rewardContainer;
    _coinPoint = widgets.coinPoint;
    _coinTemplate = std::move(widgets.coinTemplate);
    _coinContainer = widgets.coinContainer;
}

int GamePlayPanel::CoinCountFor(std::int32_t coins) {
    // One coin for each full 50, within 2 to 10: 30 coins give 0, raised to 2; 230 give 4; 5000
    // give 100, cut to 10.
    return std::clamp(coins / kCoinsPerFlyingCoin, 2, 10);
}

// Only the show: the money has to be added by the caller, as CutterTileUI does before calling.
// Without a container no coin flies.
void GamePlayPanel::CollectCoins(std::int32_t coins, Vector2 screenPoint) {
    if (!_coinContainer) {
        return;
    }
    Ref<GamePlayPanel> self = this;
    StartRoutine(FlyCoins(self, _coinTemplate, _coinContainer, CoinCountFor(coins), screenPoint,
                          [self, screenPoint](RectTransform& coin, float n) {
                              if (self) {
                                  self->PlaceCoin(coin, screenPoint, n);
                              }
                          }));
}

void GamePlayPanel::PlaceCoin(RectTransform& coin, Vector2 from, float progress) const {
    // Looked up on every step, so the coins follow a target that moves. Without one they end where
    // they began.
    const Vector2 to = _coinPoint ? _coinPoint->ScreenPosition() : from;
    // The straight part of the path uses the clamped progress, so it does not run past the target.
    // The sideways bow is a sixth of the screen width at half way: on a width of 1080 that is 180
    // pixels at 0.5, 90 at 0.25 and none at 0 or 1.
    const float t = std::clamp(progress, 0.0f, 1.0f);
    Vector2 point{from.x + (to.x - from.x) * t, from.y + (to.y - from.y) * t};
    // The coins bow to the right, most at half way.
    point.x += (0.5f - std::abs(progress - 0.5f)) * 2.0f *
               (static_cast<float>(Screen::Of(GetEngine()).width) / 6.0f);
    coin.SetScreenPosition(point);
}

// Rebuilds the view models of the named upgrades, or of all of them for an empty list. Ids without
// a button here are passed over, so an event for some other property does no harm.
void GamePlayPanel::RefreshMainProperties(const std::vector<std::string>& properties) {
    const auto refresh = [&engine = GetEngine()](const HeldUpgradeButton& held) {
        MainUpgradeBtn* target = held.button.Get();
        if (target == nullptr) {
            return;
        }
        LockDetails lockDetails;
        SimpleSystemProperty property =
            SystemManager::GetUpgradeProperty(engine, held.id, lockDetails);
        // Made while the property still holds its data; the next statement moves it into the view
        // model.
        std::string subTitle = LevelCaption(property.Index());
        target->SetMViewModel({std::move(subTitle), lockDetails, std::move(property)});
    };
    if (properties.empty()) {
        std::for_each(_upgradeBtns.begin(), _upgradeBtns.end(), refresh);
        return;
    }
    for (const std::string& id : properties) {
        const auto held = std::find_if(_upgradeBtns.begin(), _upgradeBtns.end(),
                                       [&](const HeldUpgradeButton& h) { return h.id == id; });
        if (held != _upgradeBtns.end()) {
            refresh(*held);
        }
    }
}

void GamePlayPanel::OnClickLevelUp() {
    UIManager* manager = UIManager::Instance(GetEngine());
    LevelCompletePopUp* popUp = manager != nullptr ? manager->GetLevelCompletePopUp() : nullptr;
    // A second click while the pop-up is open must not set its level or show it again.
    if (popUp == nullptr || popUp->Showing()) {
        return;
    }
    // The level being finished is one past the last completed: with 4 completed, the pop-up gets
    // 5, the same number the caption shows.
    popUp->SetLevel(SystemManager::CompletedLevel(GetEngine()) + 1);
    popUp->Show(true, nullptr);
}

void GamePlayPanel::ShowReward() {
    if (RectTransform* container = _rewardContainer.Get()) {
        if (!container->Object().ActiveSelf()) {
            container->Object().SetActive(true);
        }
    }
    // Drops a hide call left from an earlier offer, which would otherwise cut this one short.
    CancelScheduledCall(HIDE_REWARD_CALL);
    Ref<GamePlayPanel> self = this;
    ScheduleCall(HIDE_REWARD_CALL, REWARD_OFFER_SECONDS, [self] {
        if (self) {
            self->HideReward();
        }
    });
}

void GamePlayPanel::HideReward() {
    RectTransform* container = _rewardContainer.Get();
    // An offer already hidden returns here, so a late call does not restart the countdown.
    if (container == nullptr || !container->Object().ActiveSelf()) {
        return;
    }
    container->Object().SetActive(false);
    // The wait for the next offer counts from the moment this one disappears, not from when it was
    // shown.
    _timeLeftForReward = static_cast<float>(SystemManager::GetRewardTimeInterval(GetEngine()));
}

void GamePlayPanel::MainUpgradeBtnOnClicked(SimpleBtn& button) {
    auto* upgrade = dynamic_cast<MainUpgradeBtn*>(&button);
    if (upgrade == nullptr) {
        return;
    }
    AdsVideoPayment video(GetEngine());
    // Captures the engine alone; unlike a cutter's tile, the main upgrades are stored by
    // SystemManager and need no object to survive.
    const auto install = [&engine = GetEngine()](const ISystemProperty& property) {
        SystemManager::UpdateProperty(engine, property);
    };
    if (UpgradePurchase::Buy(GetEngine(), upgrade->Offer(), install, video) ==
        UpgradePurchase::Outcome::Bought) {
        upgrade->ShowBought();
    }
}

void GamePlayPanel::Celebrate(SceneObject& levelButton) {
    Audio::Of(GetEngine()).Play(GameSounds::LEVEL_COMPLETE, GetEngine());
    const RectTransform* rect = levelButton.GetBehaviour<RectTransform>();
    const Canvas* canvas = Canvas::Of(levelButton);
    if (rect != nullptr && canvas != nullptr) {
        // Corners 0 and 2 lie diagonally opposite, so their mean is the centre: (100, 200) and
        // (300, 260) give (200, 230). The sound above plays even when there is no rectangle or
        // canvas to aim at.
        const auto corners = rect->GetWorldCorners();
        const Vector3 centre = (corners[0] + corners[2]) * 0.5f;
        Juice::Of(GetEngine()).Celebrate({centre.x, centre.y}, canvas->ScaleFactor());
    }
}

void GamePlayPanel::RewardTileOnClicked(RewardTile&) {
    // The tap ends the offer ahead of its scheduled hide. Hiding comes before the pop-up lookup,
    // so the next countdown starts even if no pop-up can be shown.
    CancelScheduledCall(HIDE_REWARD_CALL);
    HideReward();
    UIManager* manager = UIManager::Instance(GetEngine());
    RewardPopUp* popUp = manager != nullptr ? manager->GetRewardPopUp() : nullptr;
    if (popUp != nullptr && !popUp->Showing()) {
        popUp->Show(true, nullptr);
    }
}

void GamePlayPanel::SystemManagerOnPropertyUpgraded(const ISystemProperty& property) {
    // Refreshes just the button of the changed property; the event is what updates a button after
    // its own purchase too.
    RefreshMainProperties({property.Id()});
}

void GamePlayPanel::CuttersSystemOnCutterActivated(Cutter& cutter) {
    CreateTile(cutter);
}

void GamePlayPanel::CreateTile(Cutter& cutter) {
    RectTransform* content = _cutterContent.Get();
    Camera* camera = Camera::Main(GetEngine());
    // An empty build function marks a template that was never set, and then no tile can be made.
    if (content == nullptr || !_cutterTileTemplate.build) {
        return;
    }
    // Without a main camera the tile starts at the origin; its followers are given their targets
    // once the cutter is bound.
    const Vector3 screen =
        camera != nullptr ? camera->WorldToScreen(cutter.GetTransform().Position()) : Vector3{};
    auto& tile = GetEngine().Instantiate<CutterTileUI>(_cutterTileTemplate,
                                                       &content->GetTransform(), screen);
    if (auto* rect = tile.GetBehaviour<RectTransform>()) {
        rect->SetScreenPosition({screen.x, screen.y});
    }
    // Binding needs the tile's widgets in place, so the template has to set them while it builds
    // the copy.
    tile.SetCutter(&cutter);
    tile.SetGamePlayPanel(this);
    _cutters.emplace_back(&tile);
}

void GamePlayPanel::OnStart() {
    // Cutters that were active before the panel started sent their event too early to be heard, so
    // their tiles are made from the roster.
    if (const CuttersSystem* roster = CuttersSystem::Instance(GetEngine())) {
        for (Cutter* cutter : roster->ActiveCutters()) {
            CreateTile(*cutter);
        }
    }
    for (const HeldUpgradeButton& held : _upgradeBtns) {
        if (MainUpgradeBtn* button = held.button.Get()) {
            _buttonClicks.push_back(
                Listen(button->Clicked(), [this](SimpleBtn& b) { MainUpgradeBtnOnClicked(b); }));
        }
    }
    if (RewardTile* tile = _rewardTile.Get()) {
        _buttonClicks.push_back(
            Listen(tile->Clicked(), [this](RewardTile& t) { RewardTileOnClicked(t); }));
    }
    RefreshMainProperties({});
    // The first offer comes after a full interval, not at once.
    _timeLeftForReward = static_cast<float>(SystemManager::GetRewardTimeInterval(GetEngine()));
}

void GamePlayPanel::OnEnable() {
    _propertyUpgraded =
        Listen(SystemManager::PropertyUpgraded(GetEngine()),
               [this](const ISystemProperty& p) { SystemManagerOnPropertyUpgraded(p); });
    _cutterActivated = Listen(CuttersSystem::CutterActivated(GetEngine()),
                              [this](Cutter& cutter) { CuttersSystemOnCutterActivated(cutter); });
}

void GamePlayPanel::OnDisable() {
    // Each enabling listens anew, so the old connections end here.
    _propertyUpgraded.Disconnect();
    _cutterActivated.Disconnect();
}

void GamePlayPanel::OnFrame() {
    // The countdown runs on below zero while the offer is up; the check for a hidden container
    // keeps it from being shown again, and HideReward sets a fresh interval.
    _timeLeftForReward -= GetEngine().GetTime().DeltaTime();
    if (_timeLeftForReward <= 0.0f && _rewardContainer &&
        !_rewardContainer->Object().ActiveSelf()) {
        ShowReward();
    }
    const bool completed = SystemManager::CurrentLevelCompleted(GetEngine());
    if (SceneObject* group = _levelProgressGroup.Get()) {
        group->SetActive(!completed);
    }
    if (SceneObject* button = _levelCompleteBtn.Get()) {
        // Activated before the celebration, which takes its position from this button.
        button->SetActive(completed);
        // Fires only on the step from not completed to completed. Once true is stored below, later
        // frames of the same completed level stay quiet.
        if (completed && _shownCompleted == false) {
            Celebrate(*button);
        }
    }
    _shownCompleted = completed;
    if (UiText* caption = _levelTxt.Get()) {
        // Written when the level moves, not every frame.
        const std::int32_t level = SystemManager::CompletedLevel(GetEngine()) + 1;
        if (level != _captionLevel) {
            caption->SetText(LevelCaption(level));
            _captionLevel = level;
        }
    }
    // A completed level hides the progress group, so the slider is left alone until the next level
    // runs.
    if (!completed) {
        if (Slider* slider = _levelProgressSlider.Get()) {
            slider->SetNormalizedValue(SystemManager::LevelProgress(GetEngine()));
        }
    }
}

}  // namespace slicefall
