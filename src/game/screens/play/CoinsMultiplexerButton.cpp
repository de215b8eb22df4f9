/*
 * Offers a timed earnings boost in exchange for a video. A click opens a confirmation; a yes plays
 * the video, whose success starts the boost, or leads to a notice when no video is available. The
 * boost itself lives in SystemManager, and the widgets are redrawn from its state every frame, so
 * nothing here has to track when it starts or ends.
 */
#include "game/screens/play/CoinsMultiplexerButton.h"

#include <cmath>
#include <cstdio>
#include <functional>
#include <stdexcept>

#include "engine/scene/SceneObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/UiText.h"
#include "game/ads/AdsManager.h"
#include "game/progression/SystemManager.h"
#include "game/screens/popups/NoAdsMessage.h"
#include "game/screens/popups/PopUpPanel.h"
#include "game/screens/popups/UIManager.h"

namespace slicefall {

namespace {

// The condition is a named local: g++ 12 destroys a lambda temporary inside a co_await
// expression twice, which would release the Ref it captures once too often.
Routine NoAdsOnceClosed(Ref<CoinsMultiplexerButton> host) {
    const std::function<bool()> closed = [host] {
        // A destroyed button counts as closed, so the wait ends instead of running on; the check
        // after the wait then skips the notice.
        if (!host) {
            return true;
        }
        const UIManager* manager = UIManager::Instance(host->GetEngine());
        const PopUpPanel* popUp = manager != nullptr ? manager->GetPopUpPanel() : nullptr;
        return popUp == nullptr || !popUp->Showing();
    };
    co_await Wait::Until(closed);
    if (host) {
        NoAdsMessage::Show(host->GetEngine());
    }
}

}  // namespace

void CoinsMultiplexerButton::SetWidgets(UiText* timerTxt, SceneObject* rewardEffect) {
    _timerTxt = timerTxt;
    _rewardEffect = rewardEffect;
}

void CoinsMultiplexerButton::OnCreate() {
    _button = GetBehaviour<Button>();
    if (Button* button = _button.Get()) {
        _buttonClicked = Listen(button->Clicked(), [this] { OnClick(); });
    }
}

// Rounds down to whole seconds: 75.9 gives 75, shown as "01:15".
std::string CoinsMultiplexerButton::ToTimeString(float time) {
    if (time >= 3600.0f) {
        throw std::logic_error("not implemented");
    }
    const int seconds = static_cast<int>(std::floor(time));
    char text[16];
    std::snprintf(text, sizeof text, "%02d:%02d", seconds / 60, seconds % 60);
    return text;
}

void CoinsMultiplexerButton::Refresh() {
    const bool active = SystemManager::EarningMultiplexerOfferActive(GetEngine());
    if (SceneObject* effect = _rewardEffect.Get()) {
        effect->SetActive(active);
    }
    // The text is written even while the timer is hidden, so the time left must stay below an hour
    // at all times or ToTimeString throws from the frame update.
    if (UiText* timer = _timerTxt.Get()) {
        timer->Object().SetActive(active);
        timer->SetText(ToTimeString(SystemManager::TimeLeftToEarningMultiplexerEnd(GetEngine())));
    }
    // No second offer can be clicked open while a boost runs.
    if (Button* button = _button.Get()) {
        button->SetInteractable(!active);
    }
}

void CoinsMultiplexerButton::OnClick() {
    UIManager* manager = UIManager::Instance(GetEngine());
    PopUpPanel* popUp = manager != nullptr ? manager->GetPopUpPanel() : nullptr;
    if (popUp != nullptr && !popUp->Showing()) {
        const int seconds = static_cast<int>(SystemManager::EARNINGS_MULTIPLEXER_OFFER_TIME);
        // The pop-up keeps this callback until it is answered, by which time the button may be
        // gone; the Ref turns the answer into a no-op then.
        Ref<CoinsMultiplexerButton> self = this;
        popUp->ShowAsConfirmation(
            TITLE, "Watch Video to active 2x earnings for " + std::to_string(seconds) + " seconds",
            [self](bool yes) {
                if (self) {
                    self->OnConfirmed(yes);
                }
            });
    }
    Refresh();
}

void CoinsMultiplexerButton::OnConfirmed(bool yes) {
    if (!yes) {
        return;
    }
    if (AdsManager::IsVideoAvailable(GetEngine())) {
        // Captures the engine and not the button, so a video watched to its end still starts the
        // boost if the button was destroyed meanwhile.
        AdsManager::ShowVideoAds(GetEngine(), [&engine = GetEngine()](bool success) {
            if (success) {
                SystemManager::ActivateEarningsMultiplexer(engine);
            }
        });
        return;
    }
    // The confirmation is only starting to close; the notice waits until it has.
    Ref<CoinsMultiplexerButton> self = this;
    StartRoutine(NoAdsOnceClosed(self));
}

}  // namespace slicefall
