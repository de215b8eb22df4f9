#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/Connection.h"
#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "engine/scene/Behaviour.h"
#include "game/progression/CutterUpgrades.h"
#include "game/progression/ISystemProperty.h"
#include "game/progression/PrefKeys.h"
#include "game/progression/PropertySet.h"

namespace slicefall {

class CutterHandle;
class Collider;
class Fruit;
class PartMoneyEarner;
class SpriteRenderer;

// One blade on its horizontal track: it predicts where fruit in its detection zone will cross
// its height, drives the blade under one of them and books each cut into its balance. It owns
// its upgradable properties (one of each of CutterUpgrades) under its own save key.
class Cutter : public Behaviour {
  public:
    enum class State : std::int32_t { Wait = 0, Idle = 1, Cut = 2 };

    // Scene wiring, set by the builder before creation.
    void SetWidth(float width) { _width = width; }
    void SetHandle(CutterHandle* handle);
    void SetMoneyEarner(PartMoneyEarner* earner);
    void SetBackground(SpriteRenderer* background);
    // The tap area's button (a collider button of the screens, which build it).
    Behaviour* TapBtn() const { return _tapBtn.Get(); }
    void SetTapBtn(Behaviour* button) { _tapBtn = button; }
    void SetTargetPoints(Transform* bottom, Transform* top);

    State CurrentState() const { return _currentState; }
    // Switches the blade's cutting trigger on exactly when the state is not Wait.
    void SetCurrentState(State state);
    Fruit* TargetFruit() const;
    void SetTargetFruit(Fruit* fruit);
    float Velocity() const { return _velocity; }
    void SetVelocity(float velocity) { _velocity = velocity; }
    std::int32_t CollectedBalance() const { return _collectedBalance; }
    void SetCollectedBalance(std::int32_t balance) { _collectedBalance = balance; }
    float IdleSpeed() { return Speed() - 3.0f; }
    float Width() const { return _width; }
    CutterHandle* Handle() const;
    Transform* BottomTargetPoint() const;
    Transform* TopTargetPoint() const;

    // Whether the cutter's scene object is itself active; writing raises ActiveStateChanged.
    bool Active() const;
    void SetActive(bool active);
    Event<Cutter&, bool>& ActiveStateChanged() { return _activeStateChanged; }

    // Takes the whole balance.
    std::int32_t Collect();
    // The tap: a short speed burst.
    void OnClick();
    Event<Cutter&>& Clicked() { return _clicked; }

    // Arrival prediction: true when the blade can be under the fruit as it crosses this height,
    // with the exact velocity to get there; false with full speed toward the crossing.
    bool TargetToFruit(Fruit& fruit, float& velocity, float& distance);
    void UpdateTheTargetFruitIfCan();
    void FruitOnCut(Fruit& fruit);
    // What the detection zone reports: a fruit came in, or went out.
    void FruitEnteredZone(Fruit& fruit);
    void FruitLeftZone(const Fruit& fruit);
    void HandleOnCutFruit(Fruit& fruit);
    // Fruit waiting in the zone to be examined, in entry order.
    std::size_t FieldFruitCount() const { return _fieldFruits.size(); }

    // Set by the scene builder before the object is created.
    void SetIndex(std::int32_t index);
    void SetPropertiesAndUpgrades(std::vector<PropertyAndUpgrade> tables);
    void SetApplyMultiplexer(float factor) { _applyMultiplexer = factor; }

    std::int32_t Index() const { return _index; }
    const std::vector<PropertyAndUpgrade>& PropertiesAndUpgrades() const;
    std::vector<SimpleSystemProperty> GetInitialProperties() const;

    const std::vector<SimpleSystemProperty>& Properties();
    void SetProperties(std::vector<SimpleSystemProperty> records);
    SimpleSystemProperty GetUpgradeProperty(const std::string& id, LockDetails& lockDetails);
    SimpleSystemProperty GetUpgradeProperty(const std::string& id);
    LockDetails GetLockDetailsForUpgrade(const std::string& id);
    void UpdateProperty(const ISystemProperty& property);
    Event<Cutter&, const ISystemProperty&>& PropertyUpgraded() { return _propertyUpgraded; }

    // The current value of the property with that effect.
    float ValueOf(CutterUpgrade::Effect effect);
    // The table speed plus the tap boost.
    float Speed();
    // Truncated toward zero.
    std::int32_t Earnings();
    std::int32_t MaxBalance();
    // The balance has reached MaxBalance: the cutter earns nothing more until it is collected.
    bool Full() { return _collectedBalance >= MaxBalance(); }

    float ExtraSpeed() const { return _extraSpeed; }
    void SetExtraSpeed(float extraSpeed) { _extraSpeed = extraSpeed; }

    // Authoring checks: findings go to the log.
    void CheckForWatchVideo();
    void CheckForBothLock();
    void CheckForNoLock();
    void CheckForInvalidIncrementValue();
    void CheckForInvalidIncrementMoney();
    // Scales this cutter's prices (and its earnings and balance values) by the factor set.
    void ApplyMultiplexer();

  protected:
    void OnCreate() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnFrame() override;
    void OnTriggerEntered(Collider& other) override;
    void OnTriggerLeft(Collider& other) override;

  private:
    // At most one write a frame, at its end, and only when the balance moved.
    static Routine KeepBalanceStored(Ref<Cutter> self);
    void StoreBalanceIfChanged();
    void ForgetFruit(const Fruit& fruit);
    void ClearTargetIfItIs(const Fruit& fruit);

    std::int32_t _index = 0;
    PropertySet _properties{PrefKey::CutterProperties(0), {}};
    float _applyMultiplexer = 1.0f;
    float _extraSpeed = 0.0f;
    Event<Cutter&, const ISystemProperty&> _propertyUpgraded;

    Event<Cutter&, bool> _activeStateChanged;
    float _width = 4.0f;
    Ref<CutterHandle> _handle;
    Ref<PartMoneyEarner> _moneyEarner;
    Ref<SpriteRenderer> _background;
    Ref<Behaviour> _tapBtn;
    Ref<SceneObject> _bottomTargetPoint;
    Ref<SceneObject> _topTargetPoint;
    std::vector<Ref<Fruit>> _fieldFruits;
    Connection _cutFruitConnection;
    // One per entry of a fruit into the zone, kept for the fruit's life like the old
    // subscriptions were; those of gone fruit are dropped at the next entry.
    std::vector<Connection> _fruitCutConnections;
    State _currentState = State::Wait;
    Ref<Fruit> _targetFruit;
    float _velocity = 0.0f;
    std::int32_t _collectedBalance = 0;
    std::int32_t _storedBalance = 0;
    Event<Cutter&> _clicked;
    float _extraSpeedTimeLeft = 0.0f;
};

}  // namespace slicefall
