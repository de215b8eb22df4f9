/*
 * Runs one blade: fruit entering the zone is listed, examined for where it will cross the blade's
 * height, and one becomes the target whose crossing sets the velocity that each frame's step
 * applies. A cut comes back through two events: the handle's books the earnings, the fruit's own
 * frees the target. Wait holds the blade while the balance is full, Idle looks for a target and
 * Cut pursues it. The balance goes to the preferences at the frame's end or on disable, under a
 * key made from the index, so the index must be set before creation.
 */
#include "game/playfield/cutters/Cutter.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <stdexcept>

#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsBody.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/scene/Engine.h"
#include "game/playfield/cutters/CutterHandle.h"
#include "game/playfield/cutters/PartMoneyEarner.h"
#include "game/playfield/fruit/Fruit.h"
#include "game/progression/CutterUpgrades.h"
#include "game/progression/PrefManager.h"
#include "game/progression/Rounding.h"
#include "game/progression/SystemManager.h"
#include "game/util/AdvMath.h"
#include "game/util/NoSolutionException.h"

namespace slicefall {

namespace {
// Zero counts as positive, so a blade whose velocity is still 0 gets a direction too.
float SignOf(float value) {
    return value >= 0.0f ? 1.0f : -1.0f;
}

// Truncated toward zero and held to 32 bits: a value past them must not wrap (or worse).
std::int32_t WholePart(float value) {
    // NaN would pass through the clamp below, as every comparison with it is false, and converting
    // it to an integer is undefined.
    if (std::isnan(value)) {
        return 0;
    }
    // A double holds both 32-bit limits exactly; a float would round the upper one to 2147483648,
    // which no longer fits.
    const double whole = std::trunc(static_cast<double>(value));
    return static_cast<std::int32_t>(
        std::clamp(whole, static_cast<double>(std::numeric_limits<std::int32_t>::min()),
                   static_cast<double>(std::numeric_limits<std::int32_t>::max())));
}

// Prices stay multiples of 50.
int ScalePrice(float factor, int price) {
    // Factor 1.5 on a price of 130 gives 195, or 3.9 fifties, so 4 of them and a price of 200. A
    // product under 25 becomes 0.
    return 50 * static_cast<int>(RoundHalfEven(factor * static_cast<float>(price) / 50.0f));
}
}  // namespace

void Cutter::SetIndex(std::int32_t index) {
    _index = index;
    // The save key depends on the index, so the set is rebuilt under the new key; only the tables
    // are handed over.
    _properties =
        PropertySet(PrefKey::CutterProperties(index), _properties.PropertiesAndUpgrades());
}

void Cutter::SetHandle(CutterHandle* handle) {
    _handle = handle;
}

void Cutter::SetMoneyEarner(PartMoneyEarner* earner) {
    _moneyEarner = earner;
}

void Cutter::SetBackground(SpriteRenderer* background) {
    _background = background;
}

void Cutter::SetTargetPoints(Transform* bottom, Transform* top) {
    // The references are to the owning objects, and the getters fetch the transform from them on
    // each call, giving null when the reference is empty.
    _bottomTargetPoint = bottom != nullptr ? &bottom->Object() : nullptr;
    _topTargetPoint = top != nullptr ? &top->Object() : nullptr;
}

CutterHandle* Cutter::Handle() const {
    return _handle.Get();
}

Transform* Cutter::BottomTargetPoint() const {
    return _bottomTargetPoint ? &_bottomTargetPoint->GetTransform() : nullptr;
}

Transform* Cutter::TopTargetPoint() const {
    return _topTargetPoint ? &_topTargetPoint->GetTransform() : nullptr;
}

void Cutter::SetCurrentState(State state) {
    _currentState = state;
    if (CutterHandle* handle = _handle.Get()) {
        handle->SetActive(state != State::Wait);
    }
}

Fruit* Cutter::TargetFruit() const {
    return _targetFruit.Get();
}

void Cutter::SetTargetFruit(Fruit* fruit) {
    _targetFruit = fruit;
}

bool Cutter::Active() const {
    return Object().ActiveSelf();
}

void Cutter::SetActive(bool active) {
    Object().SetActive(active);
    // Raised after the switch and on every call, even one that changes nothing.
    _activeStateChanged.Raise(*this, active);
}

std::int32_t Cutter::Collect() {
    const std::int32_t balance = _collectedBalance;
    // Only memory changes here; the zero is stored with the next balance check.
    _collectedBalance = 0;
    return balance;
}

void Cutter::OnClick() {
    GetEngine().GetLog().Info("Clicked");
    // OnFrame turns this time into extra speed at the end of its step. Another tap restarts the
    // 0.2 and does not add to it.
    _extraSpeedTimeLeft = 0.2f;
    _clicked.Raise(*this);
}

void Cutter::OnCreate() {
    if (CutterHandle* handle = _handle.Get()) {
        handle->SetCutter(this);
        _cutFruitConnection =
            Listen(handle->CutFruit(), [this](Fruit& fruit) { HandleOnCutFruit(fruit); });
    }
    if (SpriteRenderer* background = _background.Get()) {
        // Steps of 20 give each cutter its own band of sorting orders: index 3 starts at 60.
        background->SetSortingOrder(_index * 20);
    }
    // Coins left waiting when the game last closed; a save from before they were kept has none.
    // A damaged negative one would eat into the next cuts.
    _collectedBalance = PrefManager::GetIntIn(GetEngine(), PrefKey::CutterBalance(_index), 0, 0,
                                              std::numeric_limits<std::int32_t>::max());
    // Equal to what was just loaded, so the first check writes nothing unless the balance has
    // moved since.
    _storedBalance = _collectedBalance;
}

void Cutter::OnEnable() {
    StartRoutine(KeepBalanceStored(this));
}

void Cutter::OnDisable() {
    // A change made earlier in this frame is stored now, without waiting for the frame's end.
    StoreBalanceIfChanged();
}

Routine Cutter::KeepBalanceStored(Ref<Cutter> self) {
    while (self) {
        // After every stage of the frame: cuts, collects by tap and by the bot alike.
        co_await Wait::EndOfFrame();
        // The cutter may have gone during the wait, so the reference is tested again before use.
        if (self) {
            self->StoreBalanceIfChanged();
        }
    }
}

void Cutter::StoreBalanceIfChanged() {
    if (_collectedBalance != _storedBalance) {
        PrefManager::SetInt(GetEngine(), PrefKey::CutterBalance(_index), _collectedBalance);
        _storedBalance = _collectedBalance;
    }
}

void Cutter::OnFrame() {
    const float dt = GetEngine().GetTime().DeltaTime();
    // Checked ahead of the switch, so a cutter that has just filled up drops its target and stands
    // still in this same frame.
    if (_collectedBalance >= MaxBalance()) {
        SetTargetFruit(nullptr);
        SetCurrentState(State::Wait);
    }
    switch (_currentState) {
        case State::Wait:
            if (_collectedBalance < MaxBalance()) {
                SetCurrentState(State::Idle);
            }
            // A cutter just made Idle moves from the next frame on. The boost countdown is skipped
            // too, so a tap during Wait keeps its time until the blade runs again.
            return;
        case State::Idle:
            // Only the direction is kept from the last target; the pace is taken anew each frame,
            // so a boost counts while idling.
            _velocity = SignOf(_velocity) * IdleSpeed();
            try {
                // A target found here sets the velocity for the movement below, in this same
                // frame.
                UpdateTheTargetFruitIfCan();
            } catch (const NoSolutionException&) {
                // A fruit that never reaches this height: the rest of this frame's step waits.
                return;
            }
            break;
        // The velocity fixed when the target was picked stays in force, so a boost that starts or
        // ends on the way does not alter it; only a turn at the track's end does.
        case State::Cut:
            break;
    }
    CutterHandle* handle = _handle.Get();
    if (handle != nullptr) {
        Transform& blade = handle->GetTransform();
        Vector3 bladePosition = blade.Position();
        const float centre = GetTransform().Position().x;
        const float left = centre - _width * 0.5f;
        const float right = centre + _width * 0.5f;
        // The turn comes before the move: with the right end at 2, the blade at 1.95, velocity 5
        // and a frame of 0.02, the next x would be 2.05, so the velocity becomes -5 and the blade
        // goes to 1.85. When a long frame overshoots both ends, the second test turns it back and
        // the clamp holds it on the track.
        if (_velocity > 0.0f && bladePosition.x + _velocity * dt > right) {
            _velocity = -_velocity;
        }
        if (_velocity < 0.0f && bladePosition.x + _velocity * dt < left) {
            _velocity = -_velocity;
        }
        bladePosition.x = std::clamp(bladePosition.x + _velocity * dt, left, right);
        blade.SetPosition(bladePosition);
        // Spin grows evenly with speed, whichever way the blade travels: 400 at rest, 700 at speed
        // 5, 1000 from speed 10 up.
        const float spin =
            400.0f + (1000.0f - 400.0f) * std::clamp(std::fabs(_velocity) / 10.0f, 0.0f, 1.0f);
        blade.SetLocalRotation(blade.LocalRotation() *
                               Quaternion::AngleAxis(spin * dt, {0.0f, 0.0f, -1.0f}));
    }
    // The floor keeps the countdown from running ever further below zero between taps.
    _extraSpeedTimeLeft = std::max(-0.1f, _extraSpeedTimeLeft - dt);
    _extraSpeed = _extraSpeedTimeLeft > 0.0f ? 8.0f : 0.0f;
}

bool Cutter::TargetToFruit(Fruit& fruit, float& velocity, float& distance) {
    PhysicsBody* body = fruit.Rigid();
    const Vector2 p = body->Position();
    const Vector2 v = body->Velocity();
    const float g = PhysicsWorld::Of(GetEngine()).Gravity().y;
    const float bladeX =
        _handle ? _handle->GetTransform().Position().x : GetTransform().Position().x;
    float t1 = 0.0f;
    float t2 = 0.0f;
    // Solves for the times at which the fruit's height equals the cutter's. With the cutter 2
    // above the fruit, upward speed 10 and gravity -10, the roots are about 0.23 and 1.77. A fruit
    // that never gets there ends in NoSolutionException, which both users of the search below
    // catch.
    AdvMath::SolveQuadratic(0.5f * g * body->GravityScale(), v.y,
                            -(GetTransform().Position().y - p.y), t1, t2);
    // The first root is used if it lies ahead, otherwise the second, so which crossing is met
    // depends on the order SolveQuadratic fills them in.
    const float t = t1 > 0.0f ? t1 : t2;
    // Sideways the fruit is taken to keep its velocity, as only gravity's y enters. The result is
    // signed: positive means the crossing is right of the blade.
    const float offset = (p.x - bladeX) + t * v.x;
    distance = std::fabs(offset);
    // A distance of 3 at speed 6 takes 0.5. With t at 0.4 the blade comes too late and gets the
    // full 6; with t at 0.75 it gets exactly 4 and arrives together with the fruit.
    if (t < distance / Speed()) {
        velocity = SignOf(offset) * Speed();
        return false;
    }
    velocity = offset / t;
    return true;
}

void Cutter::UpdateTheTargetFruitIfCan() {
    // A held target is not replaced: fruit entering meanwhile stays listed until the target is cut
    // or leaves.
    if (_targetFruit || _fieldFruits.empty()) {
        return;
    }
    struct Candidate {
        float distance;
        float velocity;
        Ref<Fruit> fruit;
    };
    std::vector<Candidate> candidates;
    while (!_fieldFruits.empty()) {
        Ref<Fruit> fruit = _fieldFruits.front();
        // Taken off before it is examined, because TargetToFruit may throw: a fruit still at the
        // front would throw again in every frame and block those behind it.
        _fieldFruits.erase(_fieldFruits.begin());
        if (!fruit) {
            continue;
        }
        float velocity = 0.0f;
        float distance = 0.0f;
        // The first fruit that can be met wins, even if a later one is nearer; those behind it
        // stay listed for the next search.
        if (TargetToFruit(*fruit, velocity, distance)) {
            _targetFruit = fruit;
            _velocity = velocity;
            break;
        }
        candidates.push_back({distance, velocity, fruit});
    }
    if (!_targetFruit && !candidates.empty()) {
        // The earliest examined wins among equals.
        const auto nearest = std::min_element(
            candidates.begin(), candidates.end(),
            [](const Candidate& a, const Candidate& b) { return a.distance < b.distance; });
        // With nothing in reach the blade still chases the nearest crossing at full speed: of
        // distances 5, 2 and 3, the second is taken.
        _velocity = nearest->velocity;
        _targetFruit = nearest->fruit;
    }
    SetCurrentState(_targetFruit ? State::Cut : State::Idle);
}

void Cutter::OnTriggerEntered(Collider& other) {
    if (other.Object().HasTag("Fruit")) {
        if (Fruit* fruit = other.Object().GetBehaviour<Fruit>()) {
            FruitEnteredZone(*fruit);
        }
    }
}

void Cutter::OnTriggerLeft(Collider& other) {
    if (other.Object().HasTag("Fruit")) {
        if (const Fruit* fruit = other.Object().GetBehaviour<Fruit>()) {
            FruitLeftZone(*fruit);
        }
    }
}

void Cutter::FruitEnteredZone(Fruit& fruit) {
    std::erase_if(_fruitCutConnections, [](const Connection& c) { return !c.Connected(); });
    _fruitCutConnections.push_back(Listen(fruit.Cut(), [this](Fruit& cut) { FruitOnCut(cut); }));
    _fieldFruits.emplace_back(&fruit);
    try {
        // Searching at once lets a blade without a target set off before its next frame. The
        // exception is stopped here so that it does not escape into the trigger callback.
        UpdateTheTargetFruitIfCan();
    } catch (const NoSolutionException&) {
        // That fruit is already off the list; nothing else changes.
    }
}

void Cutter::FruitLeftZone(const Fruit& fruit) {
    ForgetFruit(fruit);
    ClearTargetIfItIs(fruit);
}

void Cutter::FruitOnCut(Fruit& fruit) {
    ClearTargetIfItIs(fruit);
    ForgetFruit(fruit);
}

// Cuts are heard from every fruit that entered, not just the target, so any other fruit must leave
// the target alone. Going back to Idle makes the next frame search the list again.
void Cutter::ClearTargetIfItIs(const Fruit& fruit) {
    if (_targetFruit.Is(&fruit)) {
        _targetFruit.Reset();
        SetCurrentState(State::Idle);
    }
}

void Cutter::ForgetFruit(const Fruit& fruit) {
    std::erase_if(_fieldFruits, [&](const Ref<Fruit>& entry) { return entry.Is(&fruit); });
}

void Cutter::HandleOnCutFruit(Fruit& fruit) {
    // The subtraction is done in 64 bits because the setter accepts any balance, even a very
    // negative one. A balance above the cap gives 0, which keeps the bounds of the clamp below in
    // order.
    const auto room = static_cast<std::int32_t>(
        std::clamp<std::int64_t>(static_cast<std::int64_t>(MaxBalance()) - _collectedBalance, 0,
                                 std::numeric_limits<std::int32_t>::max()));
    const float earned = SystemManager::CurrentTotalEarningsMultiplexer(GetEngine()) *
                         static_cast<float>(Earnings());
    // Earnings of 7 at a multiplier of 1.5 make 10.5, floored to 10; with a cap of 100 and a
    // balance of 95, only 5 are booked and the rest is lost.
    const std::int32_t booked = std::clamp(WholePart(std::floor(earned)), 0, room);
    _collectedBalance += booked;
    if (PartMoneyEarner* earner = _moneyEarner.Get()) {
        // The earner is told the amount booked, not the amount earned, so a full cutter passes 0.
        earner->EarnMoney(booked, fruit.Rigid()->Position());
    }
}

void Cutter::SetPropertiesAndUpgrades(std::vector<PropertyAndUpgrade> tables) {
    _properties.SetPropertiesAndUpgrades(std::move(tables));
}

const std::vector<PropertyAndUpgrade>& Cutter::PropertiesAndUpgrades() const {
    return _properties.PropertiesAndUpgrades();
}

std::vector<SimpleSystemProperty> Cutter::GetInitialProperties() const {
    return _properties.GetInitialProperties();
}

const std::vector<SimpleSystemProperty>& Cutter::Properties() {
    return _properties.Properties(GetEngine());
}

void Cutter::SetProperties(std::vector<SimpleSystemProperty> records) {
    _properties.SetProperties(GetEngine(), std::move(records));
}

SimpleSystemProperty Cutter::GetUpgradeProperty(const std::string& id, LockDetails& lockDetails) {
    return _properties.GetUpgradeProperty(GetEngine(), id, lockDetails);
}

SimpleSystemProperty Cutter::GetUpgradeProperty(const std::string& id) {
    return _properties.GetUpgradeProperty(GetEngine(), id);
}

LockDetails Cutter::GetLockDetailsForUpgrade(const std::string& id) {
    return _properties.GetLockDetailsForUpgrade(GetEngine(), id);
}

void Cutter::UpdateProperty(const ISystemProperty& property) {
    const SimpleSystemProperty installed(property);
    // Installed before the event is raised, so listeners run after the change, and they receive
    // the same record that was installed.
    _properties.Install(GetEngine(), installed);
    _propertyUpgraded.Raise(*this, installed);
}

float Cutter::ValueOf(CutterUpgrade::Effect effect) {
    // The cutter keeps no copy of the value: speed, earnings and cap each ask the set again on
    // every call.
    return _properties.ValueOf(GetEngine(), CutterUpgrades::With(effect).id);
}

float Cutter::Speed() {
    return ValueOf(CutterUpgrade::Effect::BladeSpeed) + _extraSpeed;
}

std::int32_t Cutter::Earnings() {
    return WholePart(ValueOf(CutterUpgrade::Effect::CutEarnings));
}

std::int32_t Cutter::MaxBalance() {
    return WholePart(ValueOf(CutterUpgrade::Effect::BalanceCap));
}

// The three counting checks log a line for each table, even when the count is 0; the two increment
// checks log only the levels that break the order.
void Cutter::CheckForWatchVideo() {
    for (const PropertyAndUpgrade& table : PropertiesAndUpgrades()) {
        const auto count =
            std::count_if(table.valueAndLockDetailses.begin(), table.valueAndLockDetailses.end(),
                          [](const auto& level) { return level.lockDetails.hasVideoUnLock; });
        GetEngine().GetLog().Info("Upgrade:" + table.name +
                                  " Watch Video Count:" + std::to_string(count));
    }
}

void Cutter::CheckForBothLock() {
    for (const PropertyAndUpgrade& table : PropertiesAndUpgrades()) {
        const auto count =
            std::count_if(table.valueAndLockDetailses.begin(), table.valueAndLockDetailses.end(),
                          [](const auto& level) {
                              return level.lockDetails.hasVideoUnLock && level.lockDetails.useCoins;
                          });
        GetEngine().GetLog().Info("Upgrade:" + table.name + " Both Count:" + std::to_string(count));
    }
}

void Cutter::CheckForNoLock() {
    for (const PropertyAndUpgrade& table : PropertiesAndUpgrades()) {
        const auto count = std::count_if(table.valueAndLockDetailses.begin(),
                                         table.valueAndLockDetailses.end(), [](const auto& level) {
                                             return !level.lockDetails.hasVideoUnLock &&
                                                    !level.lockDetails.useCoins;
                                         });
        GetEngine().GetLog().Info("Upgrade:" + table.name +
                                  " No LogsCount:" + std::to_string(count));
    }
}

void Cutter::CheckForInvalidIncrementValue() {
    for (const PropertyAndUpgrade& table : PropertiesAndUpgrades()) {
        const auto& levels = table.valueAndLockDetailses;
        for (std::size_t i = 1; i < levels.size(); ++i) {
            // Equal neighbours pass. The number logged is the later level's, counted from 0:
            // values 10, 30, 20 report 2.
            if (levels[i - 1].value > levels[i].value) {
                GetEngine().GetLog().Info(table.name + " Has Invalid Increment Value At " +
                                          std::to_string(i));
            }
        }
    }
}

void Cutter::CheckForInvalidIncrementMoney() {
    for (const PropertyAndUpgrade& table : PropertiesAndUpgrades()) {
        const auto& levels = table.valueAndLockDetailses;
        for (std::size_t i = 1; i < levels.size(); ++i) {
            // Prices are compared whether or not the level uses coins, so a level priced 0 after a
            // dearer one is reported as well.
            if (levels[i - 1].lockDetails.unlockCoins > levels[i].lockDetails.unlockCoins) {
                GetEngine().GetLog().Info(table.name + " Has Invalid Increment Money At " +
                                          std::to_string(i));
            }
        }
    }
}

void Cutter::ApplyMultiplexer() {
    const float m = _applyMultiplexer;
    // Written as a negation so that NaN, which is not above 0 either, is refused too.
    if (!(m > 0.0f)) {
        GetEngine().GetLog().Error("Multiplexer Should above 0");
        return;
    }
    // The work is done on a copy that is installed at the end, so the throw below leaves the
    // cutter's tables as they were.
    std::vector<PropertyAndUpgrade> tables = PropertiesAndUpgrades();
    for (const CutterUpgrade& row : CutterUpgrades::ALL) {
        if (std::none_of(tables.begin(), tables.end(),
                         [&](const auto& t) { return t.id == row.id; })) {
            throw std::invalid_argument("no table with id " + std::string(row.id));
        }
    }
    for (PropertyAndUpgrade& table : tables) {
        const CutterUpgrade* row = CutterUpgrades::Find(table.id);
        if (row == nullptr) {
            continue;
        }
        for (auto& level : table.valueAndLockDetailses) {
            // The factor is not reset afterwards, so a second run compounds: 2 applied twice makes
            // prices about four times as high.
            level.lockDetails.unlockCoins = ScalePrice(m, level.lockDetails.unlockCoins);
            if (row->scaledValues) {
                // Halves go to the even neighbour: 3 at a factor of 1.5 is 4.5 and becomes 4.
                level.value = RoundHalfEven(m * level.value);
            }
        }
    }
    SetPropertiesAndUpgrades(std::move(tables));
}

}  // namespace slicefall
