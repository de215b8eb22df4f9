#include "game/startup/AutoPlayer.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <vector>

#include "engine/scene/Engine.h"
#include "engine/scene/Screen.h"
#include "engine/ui/Button.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/RectTransform.h"
#include "game/ads/AdsManager.h"
#include "game/playfield/cutters/Cutter.h"
#include "game/playfield/cutters/CuttersSystem.h"
#include "game/progression/CutterUpgrades.h"
#include "game/progression/GlobalUpgrades.h"
#include "game/progression/ResourceManager.h"
#include "game/progression/SystemManager.h"
#include "game/screens/buttons/CollectButton.h"
#include "game/screens/buttons/MainUpgradeBtn.h"
#include "game/screens/buttons/PartUpgradeBtn.h"
#include "game/screens/play/CoinsMultiplexerButton.h"
#include "game/screens/play/CutterTileUI.h"
#include "game/screens/play/GamePlayPanel.h"
#include "game/screens/play/RewardTile.h"
#include "game/screens/popups/ConsentPanel.h"
#include "game/screens/popups/LevelCompletePopUp.h"
#include "game/screens/popups/OfflineRewardsPopUp.h"
#include "game/screens/popups/PopUpPanel.h"
#include "game/screens/popups/RewardPopUp.h"
#include "game/screens/widgets/ExpandButton.h"
#include "game/tutorials/core/GestureHighlightPanel.h"
#include "game/tutorials/core/TutorialPanel.h"
#include "game/tutorials/core/UIHighlightPanel.h"

namespace slicefall {

namespace {

// A drag scrolls at most this share of the screen height, over this many frames.
constexpr float kMaxScrollShare = 0.35f;
constexpr int kScrollFrames = 12;
// A visiting player stays at least this long (real seconds), then leaves after this many looks
// in a row found nothing to do.
constexpr double kLeastVisitSeconds = 5.0;
constexpr int kIdleLooksBeforeLeaving = 4;

// Depth first: a child's own name is tested before its descendants, and the first match wins. The
// parent itself is not tested, and neither is whether the match is active; TapOn sees to that.
SceneObject* FindChild(const SceneObject& parent, std::string_view name) {
    for (const Transform* child : parent.GetTransform().Children()) {
        if (child->Object().Name() == name) {
            return &child->Object();
        }
        if (SceneObject* deeper = FindChild(child->Object(), name)) {
            return deeper;
        }
    }
    return nullptr;
}

bool Shown(const SceneObject* object) {
    return object != nullptr && object->ActiveInHierarchy();
}

// A widget without a Button passes once it is shown, so a tutorial target need not be a button.
bool Pressable(const SceneObject* object) {
    if (!Shown(object)) {
        return false;
    }
    const auto* button = object->GetBehaviour<Button>();
    return button == nullptr || button->Interactable();
}

// The mean of all four corners is the centre of a turned rectangle too.
Vector2 CentreOf(const RectTransform& rect) {
    const auto corners = rect.GetWorldCorners();
    return {0.25f * (corners[0].x + corners[1].x + corners[2].x + corners[3].x),
            0.25f * (corners[0].y + corners[1].y + corners[2].y + corners[3].y)};
}

// Only a pop-up that has finished arriving is read and answered.
bool Settled(const ShowHidable& popUp) {
    return popUp.CurrentShowState() == ShowState::Show;
}

float ValueOf(const std::vector<SimpleSystemProperty>& properties, std::string_view id) {
    for (const SimpleSystemProperty& property : properties) {
        if (property.Id() == id) {
            return property.Value();
        }
    }
    return 0.0f;
}

// How much a level is worth to the best-value buyer, against the income it multiplies.
template <class Row>
double BotWeight(const Row* row) {
    return row != nullptr ? row->botWeight : 1.0;
}

// A cutter's income a second up to a common factor: coins a cut times how fast its blade
// reaches the next fruit.
double CutterIncome(Cutter& cutter) {
    const auto& properties = cutter.Properties();
    const auto value = [&](CutterUpgrade::Effect effect) {
        return ValueOf(properties, CutterUpgrades::With(effect).id);
    };
    return static_cast<double>(value(CutterUpgrade::Effect::CutEarnings)) *
           value(CutterUpgrade::Effect::BladeSpeed);
}

// Income gained for each coin: the share of the present income the level adds, over its price.
// A level that adds nothing (past the end of its table) is worth nothing.
double ValuePerCoin(double income, float now, float offered, double weight, long long price) {
    if (!(now > 0.0f) || !(offered > now)) {
        return 0.0;
    }
    const double gained = income * (static_cast<double>(offered) / now - 1.0) * weight;
    return price > 0 ? gained / static_cast<double>(price) : std::numeric_limits<double>::max();
}

const CutterTileUI* TileOf(const Engine& engine, const PartUpgradeBtn& button) {
    for (const CutterTileUI* tile : engine.FindAll<CutterTileUI>()) {
        const auto buttons = tile->UpgradeButtons();
        if (std::find(buttons.begin(), buttons.end(), &button) != buttons.end()) {
            return tile;
        }
    }
    return nullptr;
}

}  // namespace

void AutoPlayer::Poll(Input& input, double realTime) {
    if (_gesture) {
        Gesture& gesture = *_gesture;
        ++gesture.frame;
        if (gesture.frame < gesture.frames) {
            const float t = static_cast<float>(gesture.frame) / static_cast<float>(gesture.frames);
            input.Move({gesture.from.x + (gesture.to.x - gesture.from.x) * t,
                        gesture.from.y + (gesture.to.y - gesture.from.y) * t});
            return;
        }
        input.Release(gesture.to);
        _gesture.reset();
        _readyAt = realTime + PAUSE_SECONDS;
        return;
    }
    if (realTime < _readyAt || _left) {
        return;
    }
    if (!_arrivedAt) {
        _arrivedAt = realTime;
    }
    _gesture = NextGesture();
    // Looking again every frame would cost more than it finds; a player glances too.
    _readyAt = realTime + PAUSE_SECONDS;
    if (_gesture) {
        _idleLooks = 0;
        input.Press(_gesture->from);
        ++(_gesture->frames > 1 ? _scrolls : _taps);
        return;
    }
    _idleLooks = Idle() ? _idleLooks + 1 : 0;
    _left = _policy.Visits() && realTime - *_arrivedAt >= kLeastVisitSeconds &&
            _idleLooks >= kIdleLooksBeforeLeaving;
}

bool AutoPlayer::VideosWatched() const {
    return _policy.watchesVideos && AdsManager::IsVideoAvailable(_engine);
}

bool AutoPlayer::Idle() const {
    if (_videoOnScreen && _videoOnScreen()) {
        return false;
    }
    return _engine.FindFirst<GamePlayPanel>() != nullptr &&
           _engine.FindFirst<ConsentPanel>() == nullptr &&
           _engine.FindFirst<TutorialPanel>() == nullptr &&
           _engine.FindFirst<UIHighlightPanel>() == nullptr &&
           _engine.FindFirst<GestureHighlightPanel>() == nullptr &&
           _engine.FindFirst<PopUpPanel>() == nullptr &&
           _engine.FindFirst<LevelCompletePopUp>() == nullptr &&
           _engine.FindFirst<OfflineRewardsPopUp>() == nullptr &&
           _engine.FindFirst<RewardPopUp>() == nullptr;
}

std::optional<AutoPlayer::Gesture> AutoPlayer::NextGesture() {
    if (_videoOnScreen && _videoOnScreen()) {
        return std::nullopt;  // sit through the video: only a watched one pays
    }
    if (const auto* consent = _engine.FindFirst<ConsentPanel>()) {
        // Yes: a player who wants the video rewards.
        return Settled(*consent) ? TapOn(FindChild(consent->Object(), "Yes Button")) : std::nullopt;
    }
    if (_engine.FindFirst<TutorialPanel>() != nullptr ||
        _engine.FindFirst<UIHighlightPanel>() != nullptr) {
        return FollowTutorial();
    }
    const ShowHidable* popUps[] = {
        _engine.FindFirst<PopUpPanel>(), _engine.FindFirst<LevelCompletePopUp>(),
        _engine.FindFirst<OfflineRewardsPopUp>(), _engine.FindFirst<RewardPopUp>()};
    if (std::any_of(std::begin(popUps), std::end(popUps),
                    [](const ShowHidable* p) { return p != nullptr; })) {
        return AnswerPopUp();
    }
    if (const auto* panel = _engine.FindFirst<GamePlayPanel>()) {
        if (auto tap = TapOn(FindChild(panel->Object(), "Level Complete Button"))) {
            return tap;
        }
    }
    // Collecting and buying take turns: late in the game full cutters come faster than one
    // player's taps, and coins only work once spent.
    if (_collectedLast) {
        if (auto gesture = BuyUpgrade()) {
            _collectedLast = false;
            return gesture;
        }
    }
    if (auto gesture = CollectFullCutter()) {
        _collectedLast = true;
        return gesture;
    }
    if (auto tap = TakeVideoOffer()) {
        return tap;
    }
    if (auto gesture = BuyUpgrade()) {
        _collectedLast = false;
        return gesture;
    }
    // A visit takes every coin along; one who stays lets the cutters fill.
    return _policy.Visits() ? CollectAnyCutter() : std::nullopt;
}

std::optional<AutoPlayer::Gesture> AutoPlayer::TapOn(const SceneObject* widget) const {
    if (!Pressable(widget)) {
        return std::nullopt;
    }
    const auto* rect = widget->GetBehaviour<RectTransform>();
    const EventSystem* events = EventSystem::Current(_engine);
    if (rect == nullptr || events == nullptr) {
        return std::nullopt;
    }
    const Vector2 at = CentreOf(*rect);
    const Screen& screen = Screen::Of(_engine);
    if (at.x < 1.0f || at.y < 1.0f || at.x > static_cast<float>(screen.width) - 1.0f ||
        at.y > static_cast<float>(screen.height) - 1.0f) {
        return std::nullopt;
    }
    // Something drawn over it would take the tap instead.
    if (events->ClickTargetAt(at) != widget) {
        return std::nullopt;
    }
    return Gesture{at, at, 0, 1};
}

// A tutorial panel comes before an overlay's target, and the target before the pointing hand. The
// first two return even without a tap; only an overlay that has no target lets the search go on to
// the hand.
std::optional<AutoPlayer::Gesture> AutoPlayer::FollowTutorial() const {
    if (const auto* panel = _engine.FindFirst<TutorialPanel>()) {
        return Settled(*panel) ? TapOn(FindChild(panel->Object(), "Next Button")) : std::nullopt;
    }
    if (const auto* overlay = _engine.FindFirst<UIHighlightPanel>()) {
        if (const RectTransform* target = overlay->Target()) {
            return TapOn(&target->Object());
        }
    }
    if (const auto* hand = _engine.FindFirst<GestureHighlightPanel>()) {
        // Where the fingertip points, through the overlay, which lets that tap by.
        const Transform& panel = hand->Object().GetTransform();
        const auto* finger = panel.ChildCount() > 0
                                 ? panel.GetChild(0).Object().GetBehaviour<RectTransform>()
                                 : nullptr;
        if (finger != nullptr && Settled(*hand)) {
            const Vector2 at = finger->ScreenPosition();
            // Built directly because there is only a point here, no widget for TapOn to compare
            // with the click target.
            return Gesture{at, at, 0, 1};
        }
    }
    return std::nullopt;
}

std::optional<AutoPlayer::Gesture> AutoPlayer::AnswerPopUp() const {
    const bool video = VideosWatched();
    if (const auto* message = _engine.FindFirst<PopUpPanel>()) {
        if (!Settled(*message)) {
            return std::nullopt;
        }
        // A confirmation offers "No" then "Yes"; an information box has one button.
        const bool confirmation = message->MViewModel().Buttons.size() > 1;
        const bool yes =
            confirmation && video && message->MViewModel().Title == CoinsMultiplexerButton::TITLE;
        return TapOn(FindChild(message->Object(), yes ? "Second Button" : "First Button"));
    }
    const ShowHidable* rewards[] = {_engine.FindFirst<LevelCompletePopUp>(),
                                    _engine.FindFirst<OfflineRewardsPopUp>()};
    for (const ShowHidable* popUp : rewards) {
        if (popUp == nullptr) {
            continue;
        }
        if (!Settled(*popUp)) {
            return std::nullopt;
        }
        if (video) {
            if (auto tap = TapOn(FindChild(popUp->Object(), "Video Button"))) {
                return tap;
            }
        }
        return TapOn(FindChild(popUp->Object(), "Claim Button"));
    }
    if (const auto* reward = _engine.FindFirst<RewardPopUp>()) {
        if (!Settled(*reward)) {
            return std::nullopt;
        }
        if (video) {
            if (auto tap = TapOn(FindChild(reward->Object(), "Video Button"))) {
                return tap;
            }
        }
        return TapOn(FindChild(reward->Object(), "Decline Button"));
    }
    return std::nullopt;
}

std::optional<AutoPlayer::Gesture> AutoPlayer::CollectFullCutter() {
    return Collect([](const CollectButton& collect) { return collect.Highlighting(); });
}

std::optional<AutoPlayer::Gesture> AutoPlayer::CollectAnyCutter() {
    return Collect([](const CollectButton& collect) { return collect.Money() > 0; });
}

std::optional<AutoPlayer::Gesture> AutoPlayer::Collect(
    const std::function<bool(const CollectButton&)>& wanted) {
    std::vector<const CollectButton*> buttons;
    for (const CollectButton* collect : _engine.FindAll<CollectButton>()) {
        // A visit collects each cutter once; what fills after is there at the next visit.
        const bool collected =
            _policy.Visits() && std::find(_collectedThisVisit.begin(), _collectedThisVisit.end(),
                                          collect) != _collectedThisVisit.end();
        if (collect->Intractable() && wanted(*collect) && !collected) {
            buttons.push_back(collect);
        }
    }
    for (const CollectButton* collect : buttons) {
        if (auto tap = TapOn(&collect->Object())) {
            _collectedThisVisit.push_back(collect);
            return tap;
        }
    }
    // Out of sight or under the bars: drag the playfield until one comes to the middle, the
    // nearest first, so that two at either end do not pull the playfield to and fro.
    const float middle = 0.5f * static_cast<float>(Screen::Of(_engine).height);
    const auto distance = [this, middle](const CollectButton* collect) {
        const auto* rect = collect->GetBehaviour<RectTransform>();
        if (rect == nullptr) {
            return std::numeric_limits<float>::max();
        }
        // The one the last drag went for is followed until it is reached.
        return rect == _lastDragTarget ? -1.0f : std::abs(CentreOf(*rect).y - middle);
    };
    std::stable_sort(
        buttons.begin(), buttons.end(),
        [&](const CollectButton* a, const CollectButton* b) { return distance(a) < distance(b); });
    for (const CollectButton* collect : buttons) {
        if (const auto* rect = collect->GetBehaviour<RectTransform>()) {
            if (auto drag = ScrollTowards(*rect)) {
                return drag;
            }
        }
    }
    return std::nullopt;
}

std::optional<AutoPlayer::Gesture> AutoPlayer::ScrollTowards(const RectTransform& rect) const {
    const Screen& screen = Screen::Of(_engine);
    const float height = static_cast<float>(screen.height);
    const float distance = 0.5f * height - CentreOf(rect).y;
    const float limit = kMaxScrollShare * height;
    const float drag = std::clamp(distance, -limit, limit);
    if (std::abs(drag) < 1.0f) {
        return std::nullopt;
    }
    const float y = CentreOf(rect).y;
    const auto seen = std::find_if(_draggedTowards.begin(), _draggedTowards.end(),
                                   [&](const Dragged& entry) { return entry.target == &rect; });
    if (seen != _draggedTowards.end()) {
        if (std::abs(y - seen->y) < 0.5f * std::abs(seen->drag)) {
            return std::nullopt;
        }
        *seen = {&rect, y, drag};
    } else {
        _draggedTowards.push_back({&rect, y, drag});
    }
    _lastDragTarget = &rect;
    const Vector2 from{0.5f * static_cast<float>(screen.width), 0.5f * height};
    return Gesture{from, {from.x, from.y + drag}, 0, kScrollFrames};
}

std::optional<AutoPlayer::Gesture> AutoPlayer::TakeVideoOffer() const {
    if (!VideosWatched()) {
        return std::nullopt;
    }
    if (const auto* tile = _engine.FindFirst<RewardTile>()) {
        if (auto tap = TapOn(&tile->Object())) {
            return tap;
        }
    }
    if (const auto* boost = _engine.FindFirst<CoinsMultiplexerButton>()) {
        return TapOn(&boost->Object());
    }
    return std::nullopt;
}

std::optional<AutoPlayer::Gesture> AutoPlayer::BuyUpgrade() const {
    const bool video = VideosWatched();
    const long long money = ResourceManager::Money(_engine);
    struct Offer {
        const UpgradeBtn* button;
        long long price;
        double value;  // income gained a coin, for the best-value buyer
    };
    std::vector<Offer> offers;
    // Offers are read off the buttons' own terms, so that a folded tile or one out of sight
    // still counts; a video upgrade costs nothing but the watching.
    const auto consider = [&](const UpgradeBtn& button, const LockDetails& terms, double income,
                              float now, float offered, double weight) {
        const bool payable = terms.useCoins ? terms.unlockCoins <= money : video;
        if (!payable) {
            return;
        }
        const long long price = terms.useCoins ? terms.unlockCoins : 0;
        offers.push_back({&button, price, ValuePerCoin(income, now, offered, weight, price)});
    };
    double totalIncome = 0.0;
    for (const PartUpgradeBtn* button : _engine.FindAll<PartUpgradeBtn>()) {
        const CutterTileUI* tile = TileOf(_engine, *button);
        Cutter* cutter = tile != nullptr ? tile->GetCutter() : nullptr;
        if (cutter == nullptr) {
            continue;
        }
        const auto& viewModel = button->MViewModel();
        const std::string& id = viewModel.systemProperty.Id();
        const double income = CutterIncome(*cutter);
        consider(*button, viewModel.lockDetails, income, ValueOf(cutter->Properties(), id),
                 viewModel.systemProperty.Value(), BotWeight(CutterUpgrades::Find(id)));
    }
    for (Cutter* cutter : CuttersSystem::Instance(_engine) != nullptr
                              ? CuttersSystem::Instance(_engine)->ActiveCutters()
                              : std::vector<Cutter*>{}) {
        totalIncome += CutterIncome(*cutter);
    }
    for (const MainUpgradeBtn* button : _engine.FindAll<MainUpgradeBtn>()) {
        const auto& viewModel = button->MViewModel();
        const std::string& id = viewModel.systemProperty.Id();
        consider(*button, viewModel.lockDetails, totalIncome,
                 ValueOf(SystemManager::Properties(_engine), id), viewModel.systemProperty.Value(),
                 BotWeight(GlobalUpgrades::Find(id)));
    }
    // Ties keep the order the buttons were found in, so a seed plays one game.
    if (_policy.buying == PlayerPolicy::Buying::BestValue) {
        std::erase_if(offers, [](const Offer& offer) { return offer.value <= 0.0; });
        std::stable_sort(offers.begin(), offers.end(),
                         [](const Offer& a, const Offer& b) { return a.value > b.value; });
    } else {
        std::stable_sort(offers.begin(), offers.end(),
                         [](const Offer& a, const Offer& b) { return a.price < b.price; });
    }
    for (const Offer& offer : offers) {
        auto gesture = Reach(*offer.button);
        if (gesture) {
            return gesture;
        }
    }
    return std::nullopt;
}

std::optional<AutoPlayer::Gesture> AutoPlayer::Reach(const UpgradeBtn& button) const {
    if (auto tap = TapOn(&button.Object())) {
        return tap;
    }
    const auto* part = dynamic_cast<const PartUpgradeBtn*>(&button);
    const CutterTileUI* tile = part != nullptr ? TileOf(_engine, *part) : nullptr;
    if (tile == nullptr) {
        return std::nullopt;  // a global upgrade sits on the bar, always in reach when shown
    }
    // A folded tile opens first: its plus sign is in reach where the tile is.
    if (const ExpandButton* expand = tile->ExpandBtn(); expand != nullptr && !expand->Expand()) {
        if (auto tap = TapOn(&expand->Object())) {
            return tap;
        }
        if (const auto* rect = expand->GetBehaviour<RectTransform>()) {
            return ScrollTowards(*rect);
        }
        return std::nullopt;
    }
    if (!button.Object().ActiveInHierarchy()) {
        return std::nullopt;
    }
    if (const auto* rect = button.GetBehaviour<RectTransform>()) {
        return ScrollTowards(*rect);
    }
    return std::nullopt;
}

}  // namespace slicefall
