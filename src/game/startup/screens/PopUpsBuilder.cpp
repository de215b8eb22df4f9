/*
 * Builds the four pop-ups in the same steps. PopUpShell makes the dimmed screen and the window and
 * lists the pop-up for PopUps(), then the small helpers fill the window with texts and buttons.
 * The pop-up receives pointers to the widgets it changes, and in three of the four the buttons are
 * bound to its click methods. Places and sizes are mostly fractions of popUpSize, so the contents
 * follow when the layout's window size changes, while fonts and buttons keep sizes of their own.
 */
#include "game/startup/screens/PopUpsBuilder.h"

#include "engine/scene/Engine.h"
#include "engine/ui/Button.h"
#include "engine/ui/UiImage.h"
#include "engine/ui/UiText.h"
#include "game/ads/DisableButtonIfNoAds.h"
#include "game/look/GameShapes.h"
#include "game/screens/effects/EffectTemplates.h"
#include "game/screens/popups/LevelCompletePopUp.h"
#include "game/screens/popups/OfflineRewardsPopUp.h"
#include "game/screens/popups/PopUpPanel.h"
#include "game/screens/popups/RewardPopUp.h"

namespace slicefall {

// The height and the drop from the top edge are shares of the window: one 1000 units tall gives a
// title box of 180, offset by -40.
UiText& PopUpsBuilder::WindowTitle(SceneObject& window, const std::string& text) {
    return _ui.Label("Title", window.GetTransform(), Anchor::TOP,
                     {_layout.popUpSize.x, 0.18f * _layout.popUpSize.y},
                     {0.0f, -0.04f * _layout.popUpSize.y}, Fonts().title, Colors().text, text);
}

// `fromTop` is a share of the window's height, counted downwards, and is negated because y grows
// upwards: 0.4 in a window 1000 tall gives -400. The label returned has no text yet; the pop-up
// that receives it writes the amount.
UiText& PopUpsBuilder::MoneyLine(SceneObject& window, float fromTop) {
    const Vector2 size{0.6f * _layout.popUpSize.x, 0.16f * _layout.popUpSize.y};
    SceneObject& line = _ui.Rect("Money", window.GetTransform(), Anchor::TOP, size,
                                 {0.0f, -fromTop * _layout.popUpSize.y});
    // A square as large as the amount's font size, so that coin and digits match in height.
    SceneObject& coin =
        _ui.Rect("Coin", line.GetTransform(), Anchor::LEFT, {Fonts().title, Fonts().title});
    _ui.Image(coin, GameShapes::COIN, Colors().coin).SetRaycastTarget(false);
    return _ui.LabelOn(_ui.Fill("Amount", line.GetTransform()), Fonts().title, Colors().coin);
}

Button& PopUpsBuilder::WindowButton(SceneObject& window, const std::string& name,
                                    const std::string& caption, bool right, Color color) {
    const Vector2 size = _layout.popUpButtonSize;
    // A quarter of the window's width to either side of the middle: 800 wide gives -200 or 200.
    // The two centres are thus half a window apart, and the buttons stay clear of each other while
    // popUpButtonSize.x is at most half of popUpSize.x.
    const float x = (right ? 0.25f : -0.25f) * _layout.popUpSize.x;
    SceneObject& object = _ui.Rect(name, window.GetTransform(), Anchor::BOTTOM, size,
                                   {x, 0.06f * _layout.popUpSize.y});
    return _ui.ButtonOn(object, color, caption, Fonts().medium, Colors().text);
}

Button& PopUpsBuilder::VideoButton(SceneObject& window, const std::string& caption) {
    Button& button = WindowButton(window, "Video Button", caption, true, Colors().video);
    const Vector2 size = _layout.popUpButtonSize;
    // On a button of 300 x 100 the badge is 45 square and starts 11 from the left edge. The last
    // argument centres it up and down, from 27.5 to 72.5.
    Decoration(button.Object(), size, GameShapes::VIDEO_BADGE, 0.45f * size.y, 0.11f * size.y,
               false);
    button.Object().AddBehaviour<DisableButtonIfNoAds>();
    return button;
}

Template PopUpsBuilder::BurstTemplate() const {
    // Fields not set here keep TapBurst's defaults. Size and duration come from the money burst's
    // own settings, so changing the tap burst in the layout leaves this one alone.
    EffectTemplates::TapBurst burst;
    burst.size = _layout.moneyBurstSize;
    burst.duration = _layout.moneyBurstDuration;
    // The picture keeps its own gold; without the art it is a disc of the coin's colour.
    burst.color = Colors().coin;
    burst.shape = GameShapes::BURST;
    burst.startScale = 0.5f;
    return EffectTemplates::MakeTapBurst(burst);
}

LevelCompletePopUp& PopUpsBuilder::BuildLevelComplete(Transform& canvas) {
    // PopUpShell sets this through its reference parameter, so it has to run before anything is
    // placed in the window.
    SceneObject* window = nullptr;
    auto& popUp = PopUpShell<LevelCompletePopUp>(canvas, "Level Complete Pop-Up", window);
    WindowTitle(*window, "Level Complete");
    UiText& level = _ui.Label("Level", window->GetTransform(), Anchor::TOP,
                              {_layout.popUpSize.x, 0.1f * _layout.popUpSize.y},
                              {0.0f, -0.24f * _layout.popUpSize.y}, Fonts().large, Colors().text);
    UiText& money = MoneyLine(*window, 0.4f);
    Button& claim = WindowButton(*window, "Claim Button", "Claim", false, Colors().button);
    Button& video = VideoButton(*window, "x3 Video");
    // The video button is not handed over: here it is only bound to its click. The level and money
    // labels are, since their texts are not known while building.
    popUp.SetWidgets(&money, &claim, &level, BurstTemplate());
    UiFactory::OnClick(claim, popUp, &LevelCompletePopUp::OnClickClam);
    UiFactory::OnClick(video, popUp, &LevelCompletePopUp::OnClickReward);
    return popUp;
}

OfflineRewardsPopUp& PopUpsBuilder::BuildOfflineRewards(Transform& canvas) {
    SceneObject* window = nullptr;
    auto& popUp = PopUpShell<OfflineRewardsPopUp>(canvas, "Offline Rewards Pop-Up", window);
    WindowTitle(*window, "Welcome Back");
    _ui.Label("Message", window->GetTransform(), Anchor::TOP,
              {_layout.popUpSize.x, 0.1f * _layout.popUpSize.y},
              {0.0f, -0.24f * _layout.popUpSize.y}, Fonts().medium, Colors().text,
              "Your cutters earned while you were away");
    UiText& money = MoneyLine(*window, 0.4f);
    // Its offset of 0.58 lies just past the money line's 0.4 plus that line's height of 0.16.
    // Moving or enlarging one means checking the other.
    UiText& away = _ui.Label("Away", window->GetTransform(), Anchor::TOP,
                             {_layout.popUpSize.x, 0.08f * _layout.popUpSize.y},
                             {0.0f, -0.58f * _layout.popUpSize.y}, Fonts().medium, Colors().text);
    Button& claim = WindowButton(*window, "Claim Button", "Claim", false, Colors().button);
    Button& video = VideoButton(*window, "x3 Video");
    popUp.SetWidgets(&money, &claim, BurstTemplate(), &away);
    UiFactory::OnClick(claim, popUp, &OfflineRewardsPopUp::OnClickClam);
    UiFactory::OnClick(video, popUp, &OfflineRewardsPopUp::OnClickReward);
    return popUp;
}

RewardPopUp& PopUpsBuilder::BuildReward(Transform& canvas) {
    SceneObject* window = nullptr;
    auto& popUp = PopUpShell<RewardPopUp>(canvas, "Reward Pop-Up", window);
    WindowTitle(*window, "Free Coins");
    // Higher than the 0.4 of the two pop-ups above, as no line stands between title and amount
    // here.
    UiText& money = MoneyLine(*window, 0.35f);
    // Wears the disabled colour only to look quieter than the video button; it takes clicks like
    // the others.
    Button& decline =
        WindowButton(*window, "Decline Button", "No Thanks", false, Colors().buttonDisabled);
    Button& video = VideoButton(*window, "Watch Video");
    popUp.SetWidgets(&money, &decline, BurstTemplate());
    UiFactory::OnClick(decline, popUp, &RewardPopUp::OnClickLoose);
    UiFactory::OnClick(video, popUp, &RewardPopUp::OnClickReward);
    return popUp;
}

// A general box: title and message start empty and are handed to the pop-up with both buttons. No
// click is bound here, unlike in the other three.
PopUpPanel& PopUpsBuilder::BuildMessage(Transform& canvas) {
    SceneObject* window = nullptr;
    auto& popUp = PopUpShell<PopUpPanel>(canvas, "Message Pop-Up", window);
    UiText& title = WindowTitle(*window, "");
    UiText& message = _ui.Label("Message", window->GetTransform(), Anchor::CENTRE,
                                {0.86f * _layout.popUpSize.x, 0.4f * _layout.popUpSize.y},
                                {0.0f, 0.04f * _layout.popUpSize.y}, Fonts().large, Colors().text);
    // The message's length is not known here, so it must break into lines within 0.86 of the
    // window's width.
    message.SetWrap(true);
    Button& first = WindowButton(*window, "First Button", "Ok", false, Colors().button);
    Button& second = WindowButton(*window, "Second Button", "No", true, Colors().button);
    popUp.SetTitleTxt(&title);
    popUp.SetMessageTxt(&message);
    popUp.SetButtons({&first, &second});
    return popUp;
}

}  // namespace slicefall
