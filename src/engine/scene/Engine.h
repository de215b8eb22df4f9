#pragma once

#include <algorithm>
#include <cstdint>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <typeindex>
#include <typeinfo>
#include <unordered_map>
#include <utility>
#include <vector>

#include "engine/core/Clock.h"
#include "engine/core/Log.h"
#include "engine/core/MainThreadQueue.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/core/UrlOpener.h"
#include "engine/input/Input.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/BehaviourTypes.h"
#include "engine/scene/EngineSystem.h"
#include "engine/scene/RoutineScheduler.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/ScheduledCalls.h"
#include "engine/scene/Template.h"
#include "engine/store/PrefStore.h"
#include "engine/store/SaveTransfer.h"

namespace slicefall {

// One running game: its scene, time, routines, random source, clock, log, input, preference
// store (in memory unless a save is given) and the systems modules above add (physics). Tests build
// one, run frames and drop it; nothing outlives it. There is no current engine: code reaches one
// through its object or a reference handed to it, so games may live side by side.
class Engine {
  public:
    explicit Engine(std::uint64_t seed = 0);
    ~Engine();
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    Time& GetTime() { return _time; }
    Random& GetRandom() { return _random; }
    Clock& GetClock() { return _clock; }
    Log& GetLog() { return _log; }
    RoutineScheduler& Routines() { return _routines; }
    ScheduledCalls& Calls() { return _calls; }
    Input& GetInput() { return _input; }
    MainThreadQueue& GetMainThreadQueue() { return _mainThreadQueue; }
    PrefStore& GetPrefs() { return *_prefs; }
    // Gives back the store it replaces, so that a save can outlive one engine and open in the next.
    std::unique_ptr<PrefStore> SetPrefs(std::unique_ptr<PrefStore> prefs) {
        std::swap(_prefs, prefs);
        return prefs;
    }
    // What opens web pages: null until the app gives one, so a test opens none.
    UrlOpener* GetUrlOpener() { return _urlOpener.get(); }
    void SetUrlOpener(std::unique_ptr<UrlOpener> opener) { _urlOpener = std::move(opener); }
    // Where the player exports and imports the save: null where the platform offers none.
    SaveTransfer* GetSaveTransfer() { return _saveTransfer.get(); }
    void SetSaveTransfer(std::unique_ptr<SaveTransfer> transfer) {
        _saveTransfer = std::move(transfer);
    }

    // One frame: work posted for the main thread, physics steps and their trigger notifications,
    // start, per-frame, routines, delayed calls, after-frame, end-of-frame routines, then
    // deferred destruction.
    void Step(float realDelta);
    void Quit();
    // What draws the frame, after the after-frame step and before end-of-frame routines.
    void SetRenderStage(std::function<void()> render) { _render = std::move(render); }

    SceneObject& CreateObject(std::string name, Transform* parent = nullptr);
    SceneObject& Instantiate(const Template& source, Transform* parent, Vector3 position);
    template <class T>
    T& Instantiate(const Template& source, Transform* parent, Vector3 position) {
        SceneObject& root = Instantiate(source, parent, position);
        if (T* component = root.GetBehaviour<T>()) {
            return *component;
        }
        throw std::logic_error("template '" + source.name + "' has no such behaviour on its root");
    }

    // At the end of the frame, or at once. Children go with their parent.
    void Destroy(SceneObject& object);
    void Destroy(Behaviour& behaviour);
    void DestroyAtOnce(SceneObject& object);
    void DestroyAtOnce(Behaviour& behaviour);
    // At the end of the frame, every root object that does not survive scene changes.
    void ClearScene();

    // Named scenes: a builder that fills a cleared scene.
    using SceneBuilder = std::function<void(Engine&)>;
    void AddScene(std::string name, SceneBuilder build);
    bool HasScene(std::string_view name) const;
    // At the end of the frame, after the frame's destruction: everything that does not survive
    // scene changes goes at once, then the named scene is built; its behaviours start on the
    // next frame. A name no scene has is logged and leaves the scene as it is.
    void LoadScene(std::string_view name);
    // The first scene, built at once (before the first frame).
    void StartScene(std::string_view name);
    const std::string& ActiveSceneName() const { return _activeScene; }

    // Frames a second the game asks for; the run loop paces itself to it.
    int TargetFrameRate() const { return _targetFrameRate; }
    void SetTargetFrameRate(int rate) { _targetFrameRate = rate; }

    // Active and enabled behaviours of a type, in creation order.
    template <class T>
    std::vector<T*> FindAll() const {
        std::vector<Behaviour*> matched;
        bool fromSeveralClasses = false;
        for (const std::vector<Behaviour*>& made : _byType) {
            if (made.empty() || !_types.Is<T>(*made.front(), made.front()->TypeId())) {
                continue;
            }
            fromSeveralClasses = fromSeveralClasses || !matched.empty();
            for (Behaviour* behaviour : made) {
                if (!behaviour->IsDestroying() && behaviour->IsActiveAndEnabled()) {
                    matched.push_back(behaviour);
                }
            }
        }
        if (fromSeveralClasses) {
            std::sort(matched.begin(), matched.end(), [](const Behaviour* a, const Behaviour* b) {
                return a->_sequence < b->_sequence;
            });
        }
        std::vector<T*> found;
        found.reserve(matched.size());
        for (Behaviour* behaviour : matched) {
            found.push_back(_types.As<T>(*behaviour, behaviour->TypeId()));
        }
        return found;
    }

    template <class T>
    T* FindFirst() const {
        const auto found = FindAll<T>();
        return found.empty() ? nullptr : found.front();
    }
    std::vector<SceneObject*> RootObjects() const;
    std::size_t ObjectCount() const { return _objects.size() - _deadObjects; }
    std::size_t BehaviourCount() const { return _behaviourCount; }

    // Per-engine state for the game's static members, made on first use and dropped with the
    // engine, so no test leaks it into the next.
    template <class T>
    T& Shared() {
        // Read many times a frame (the screen's size): a slot per class number, no hashing.
        const std::uint32_t id = BehaviourTypes::IdOf<T>();
        if (id < _sharedById.size() && _sharedById[id] != nullptr) {
            return static_cast<Holder<T>*>(_sharedById[id])->value;
        }
        auto& slot = _shared[std::type_index(typeid(T))];
        if (!slot) {
            slot = std::make_unique<Holder<T>>();
        }
        if (id >= _sharedById.size()) {
            _sharedById.resize(id + 1, nullptr);
        }
        _sharedById[id] = slot.get();
        return static_cast<Holder<T>*>(slot.get())->value;
    }

    // The system of type T (constructed from the engine), made on first use.
    template <class T>
    T& System() {
        const std::uint32_t id = BehaviourTypes::IdOf<T>();
        for (auto& [type, system] : _systems) {
            if (type == id) {
                return static_cast<T&>(*system);
            }
        }
        auto made = std::make_unique<T>(*this);
        T& system = *made;
        _systems.emplace_back(id, std::move(made));
        return system;
    }

  private:
    friend class SceneObject;
    friend class Behaviour;
    friend class Transform;

    struct HolderBase {
        virtual ~HolderBase() = default;
    };
    template <class T>
    struct Holder : HolderBase {
        T value{};
    };

    void Register(Behaviour& behaviour);
    void Create(Behaviour& behaviour);
    void RefreshEnabled(Behaviour& behaviour);
    void RefreshHierarchy(SceneObject& object);
    void OnParentChanged(SceneObject& object);
    std::vector<Transform*>& RootList() { return _roots; }

    void DestroyNow(SceneObject& object);
    void OpenRequestedScene();
    void DestroyNow(Behaviour& behaviour);
    void Retire(Behaviour& behaviour);
    void ProcessDestroyQueue();
    void FreeRetired();

    void StartPending();
    template <class Hook>
    void RunHook(std::vector<Behaviour*>& list, std::uint8_t bit, Hook hook, const char* hookName);
    void SweepLists();
    template <class Fn>
    void Guarded(const Behaviour& behaviour, const char* hookName, Fn&& fn);

    Time _time;
    Random _random;
    Clock _clock;
    Log _log;
    RoutineScheduler _routines;
    ScheduledCalls _calls;
    MainThreadQueue _mainThreadQueue;
    std::unique_ptr<PrefStore> _prefs;
    std::unique_ptr<UrlOpener> _urlOpener;
    // After the save, which it may refer to.
    std::unique_ptr<SaveTransfer> _saveTransfer;
    Input _input;
    std::function<void()> _render;
    // Before the objects, so that they outlive every body and collider.
    std::vector<std::pair<std::uint32_t, std::unique_ptr<EngineSystem>>> _systems;

    // Before the objects, which refer to it.
    mutable BehaviourTypes _types;
    std::vector<std::unique_ptr<SceneObject>> _objects;  // creation order
    std::vector<Transform*> _roots;
    // Every behaviour, and those whose class may still override OnFrame / OnAfterFrame, in
    // creation order. Retired ones stay (marked dead) until the end of the frame.
    std::vector<Behaviour*> _behaviours;
    std::vector<Behaviour*> _frameList;
    std::vector<Behaviour*> _afterFrameList;
    // Per class the behaviour was made as (by BehaviourTypes number), in creation order.
    std::vector<std::vector<Behaviour*>> _byType;
    std::vector<std::uint32_t> _typesWithRetired;
    bool _hookDropped = false;
    std::uint64_t _nextSequence = 0;
    std::vector<Ref<Behaviour>> _pendingStart;
    // Set when a behaviour may have become ready to start: inactive ones can wait in the
    // list for many frames, and a frame in which nothing came or woke need not look at them.
    bool _pendingMayStart = false;
    std::vector<Ref<Behaviour>> _underConstruction;
    std::vector<Ref<SceneObject>> _destroyObjects;
    std::vector<Ref<Behaviour>> _destroyBehaviours;
    std::vector<std::unique_ptr<Behaviour>> _retiredBehaviours;
    std::size_t _deadObjects = 0;  // destroyed, freed at the end of the frame
    std::size_t _behaviourCount = 0;
    std::size_t _retiredCount = 0;
    int _constructionDepth = 0;
    bool _quit = false;
    bool _clearScene = false;
    std::unordered_map<std::string, SceneBuilder> _scenes;
    std::string _activeScene;
    std::string _sceneToLoad;
    int _targetFrameRate = 60;
    std::unordered_map<std::type_index, std::unique_ptr<HolderBase>> _shared;
    std::vector<HolderBase*> _sharedById;
};

}  // namespace slicefall
