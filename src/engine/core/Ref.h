#pragma once

#include <memory>

namespace slicefall {

// What a scene object or a behaviour hands out so that others can tell whether it still lives.
class LifeToken {
  public:
    LifeToken() : _alive(std::make_shared<bool>(true)) {}
    LifeToken(const LifeToken&) = delete;
    LifeToken& operator=(const LifeToken&) = delete;

    bool IsAlive() const { return _alive != nullptr; }
    std::weak_ptr<bool> Watch() const { return _alive; }
    // Every Ref to the owner reads empty from now on.
    void Expire() { _alive.reset(); }

  private:
    std::shared_ptr<bool> _alive;
};

// A weak reference to a scene object or behaviour: empty once its object is destroyed.
template <class T>
class Ref {
  public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* target) : _target(target) {
        if (target != nullptr) {
            _alive = target->Life().Watch();
        }
    }
    Ref(T& target) : Ref(&target) {}
    template <class U>
    Ref(const Ref<U>& other) : _target(other.Get()) {
        if (_target != nullptr) {
            _alive = _target->Life().Watch();
        }
    }

    T* Get() const { return _alive.expired() ? nullptr : _target; }
    T* operator->() const { return Get(); }
    T& operator*() const { return *Get(); }
    explicit operator bool() const { return Get() != nullptr; }
    bool Is(const T* other) const { return Get() == other; }
    void Reset() { *this = Ref(); }

    friend bool operator==(const Ref& a, const Ref& b) { return a.Get() == b.Get(); }

  private:
    T* _target = nullptr;
    std::weak_ptr<bool> _alive;
};

}  // namespace slicefall
