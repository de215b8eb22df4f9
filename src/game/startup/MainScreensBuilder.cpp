/*
 * Assembles the screens of "Main" under one canvas object. A template creates that object, each
 * builder adds its part below it, and the collected pointers go to the UIManager in a single call
 * at the end. The play panel has to come first, because the effect layer is built from its two bar
 * heights. Once the tree stands, the pop-ups and the reward container are switched off and the
 * camera controller learns how much the bars cover.
 */
#include "game/startup/MainScreensBuilder.h"

#include "engine/render/Camera.h"
#include "engine/scene/Engine.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "game/playfield/common/CameraController.h"
#include "game/screens/popups/UIManager.h"
#include "game/startup/GameScenes.h"
#include "game/startup/screens/EffectLayerBuilder.h"
#include "game/startup/screens/PlayPanelBuilder.h"
#include "game/startup/screens/PopUpsBuilder.h"
#include "game/startup/screens/ScreenLayout.h"
#include "game/startup/screens/SettingsBuilder.h"

namespace slicefall {

void MainScreensBuilder::Build(Engine& engine, const DataFile::Node& root) {
    const ScreenLayout layout = ScreenLayout::Read(root);
    PlayPanelBuilder play(engine, layout, SettingsBuilder::MakeTemplate(layout, GameScenes::MAIN));
    EffectLayerBuilder effects(engine, layout);
    PopUpsBuilder popUps(engine, layout);
    // The lambda refers to the builders above by reference, so the template must not be kept or
    // instantiated after this function returns.
    const Template screens{"Screens", [&](SceneObject& object) {
                               object.AddBehaviour<Canvas>();
                               object.AddBehaviour<RectTransform>();
                               Transform& canvas = object.GetTransform();
                               UIManager::Screens managed;
                               managed.gamePlayPanel = &play.Build(canvas);
                               managed.effectPanel = &effects.Build(canvas, play.TopBarHeight(),
                                                                    play.BottomBarHeight());
                               managed.levelCompletePopUp = &popUps.BuildLevelComplete(canvas);
                               managed.offlineRewardPopUp = &popUps.BuildOfflineRewards(canvas);
                               managed.rewardPopUp = &popUps.BuildReward(canvas);
                               managed.popUpPanel = &popUps.BuildMessage(canvas);
                               object.AddBehaviour<UIManager>().SetScreens(managed);
                           }};
    engine.Instantiate(screens, nullptr, {});
    // Hidden only after instantiation, when the manager already holds its pointers to them.
    for (SceneObject* popUp : popUps.PopUps()) {
        popUp->SetActive(false);
    }
    // The play panel may have no reward container; then there is nothing to hide.
    if (SceneObject* reward = play.RewardContainer()) {
        reward->SetActive(false);
    }
    LetPlayfieldScrollClearOfBars(engine, play.TopBarHeight(), play.BottomBarHeight());
}

void MainScreensBuilder::LetPlayfieldScrollClearOfBars(Engine& engine, float topBar,
                                                       float bottomBar) {
    Camera* camera = Camera::Main(engine);
    if (auto* controller = camera != nullptr ? camera->GetBehaviour<CameraController>() : nullptr) {
        // The pair takes the bottom bar first, the reverse of this method's parameters.
        controller->SetBarHeights({bottomBar, topBar});
    }
}

}  // namespace slicefall
