/*
 * Runs a game's objects and behaviours: it creates them, calls their hooks frame by frame, and
 * takes them down again. Register puts a new behaviour into the lists that the passes of Step
 * walk, and the flag kept by UpdateSteps decides whether a pass calls it. Destroy only marks and
 * queues; ProcessDestroyQueue later has DestroyNow run the callbacks, and FreeRetired releases the
 * memory once the lists have let go of it. Hooks run through Guarded, so an exception is logged
 * and the pass goes on. Scene changes asked for with LoadScene wait for the end of the step.
 */
#include "engine/scene/Engine.h"

#include <algorithm>
#include <exception>
#include <limits>
#include <utility>

#include "engine/store/MemoryPrefStore.h"

namespace slicefall {

namespace {
// Destruction callbacks may destroy further objects; this bounds the rounds of one frame.
constexpr int kMaxDestroyRounds = 64;

// Parents come before their children in `out`; RefreshHierarchy relies on that order when it works
// out the active flags.
void CollectSubtree(SceneObject& object, std::vector<SceneObject*>& out) {
    out.push_back(&object);
    for (Transform* child : object.GetTransform().Children()) {
        CollectSubtree(child->Object(), out);
    }
}
}  // namespace

Engine::Engine(std::uint64_t seed)
    : _random(seed),
      _routines(_time, _log),
      _calls(_time, _log),
      _mainThreadQueue(_log),
      _prefs(std::make_unique<MemoryPrefStore>()) {}

// Quit comes first, while the scene is still whole, so OnQuit can use it. The shared objects go
// last, because OnDestroy callbacks may still ask for them.
Engine::~Engine() {
    Quit();
    // Objects going down with the engine do not tell each other they stopped touching.
    for (auto& [type, system] : _systems) {
        system->Shutdown();
    }
    // Destruction callbacks may create objects; they go in the next round.
    for (int round = 0; round < kMaxDestroyRounds && !_roots.empty(); ++round) {
        // DestroyNow unlinks each root from its siblings, so walk a copy. A root that a callback
        // has destroyed meanwhile is still in memory until FreeRetired, and DestroyNow returns at
        // once for it.
        const std::vector<Transform*> roots = _roots;
        for (Transform* root : roots) {
            DestroyNow(root->Object());
        }
    }
    FreeRetired();
    _sharedById.clear();
    _shared.clear();
}

// One frame. Systems advance before any behaviour hook, StartPending comes before the OnFrame pass
// so a behaviour starts and gets its first OnFrame in the same step, and rendering follows
// OnAfterFrame so it shows what the hooks left. Destruction and scene changes come after that, and
// FreeRetired follows them because pointers to destroyed behaviours are still in the lists until
// then.
void Engine::Step(float realDelta) {
    // The tightest system limit goes to the clock: limits of 0.1 and 0.05 give 0.05, and with no
    // systems it stays infinite.
    float maxGameDelta = std::numeric_limits<float>::infinity();
    for (const auto& [type, system] : _systems) {
        maxGameDelta = std::min(maxGameDelta, system->MaxAdvance());
    }
    _time.BeginFrame(realDelta, maxGameDelta);
    _input.BeginFrame(_time.UnscaledTime());
    _mainThreadQueue.Drain();
    for (auto& [type, system] : _systems) {
        system->Advance(_time.DeltaTime());
    }
    StartPending();
    RunHook(
        _frameList, Behaviour::kFrameHook, [](Behaviour& b) { b.OnFrame(); }, "OnFrame");
    _routines.ResumeDue();
    _calls.RunDue();
    RunHook(
        _afterFrameList, Behaviour::kAfterFrameHook, [](Behaviour& b) { b.OnAfterFrame(); },
        "OnAfterFrame");
    if (_render) {
        _render();
    }
    _routines.ResumeEndOfFrame();
    ProcessDestroyQueue();
    OpenRequestedScene();
    FreeRetired();
    _prefs->EndFrame();
}

void Engine::Quit() {
    if (_quit) {
        return;
    }
    // Set before the hooks run, so a Quit called from an OnQuit returns at once instead of
    // starting a second round.
    _quit = true;
    // Behaviours added by an OnQuit lie beyond `count` and are not told. Those destroyed meanwhile
    // keep their place until SweepLists, so the indexes hold.
    const std::size_t count = _behaviours.size();
    for (std::size_t i = 0; i < count; ++i) {
        Behaviour* behaviour = _behaviours[i];
        if (behaviour->IsActiveAndEnabled()) {
            Guarded(*behaviour, "OnQuit", [behaviour] { behaviour->OnQuit(); });
        }
    }
    // After the hooks, so that what an OnQuit writes is flushed too.
    _prefs->Flush();
}

// Catches whatever `fn` throws and logs it with the hook and object name. The behaviour is not
// disabled by it: its flags stay as they are and later passes call it again.
template <class Fn>
void Engine::Guarded(const Behaviour& behaviour, const char* hookName, Fn&& fn) {
    try {
        fn();
    } catch (const std::exception& e) {
        _log.Error(std::string("Exception in ") + hookName + " of '" + behaviour.Object().Name() +
                   "': " + e.what());
    } catch (...) {
        _log.Error(std::string("Exception in ") + hookName + " of '" + behaviour.Object().Name() +
                   "'");
    }
}

template <class Hook>
void Engine::RunHook(std::vector<Behaviour*>& list, std::uint8_t bit, Hook hook,
                     const char* hookName) {
    // Behaviours added during the pass are first called on the next one. A hook may add to
    // the list, so index it afresh each time.
    const std::size_t count = list.size();
    // A hook that destroys behaviours does not shift the list, since entries leave it only in
    // SweepLists; the flag read below skips them. The base OnFrame clears its own bit, so a class
    // without an override is called once: `_hooks` goes from 3 to 2, and 2 & 1 is 0 from then on.
    for (std::size_t i = 0; i < count; ++i) {
        Behaviour* behaviour = list[i];
        if (behaviour->_steps && (behaviour->_hooks & bit) != 0) {
            Guarded(*behaviour, hookName, [&] { hook(*behaviour); });
            // The class does not override it: the list drops it at the end of the frame.
            _hookDropped = _hookDropped || (behaviour->_hooks & bit) == 0;
        }
    }
}

void Engine::StartPending() {
    // Compacted in place: inactive behaviours can wait here for many frames. Those created
    // during the pass were appended behind `count` and wait for the next one.
    if (!_pendingMayStart) {
        return;
    }
    // Cleared before the loop, so that a behaviour registered or enabled by an OnStart sets it
    // again and the next step scans the list. While it is false, nothing waiting can have become
    // ready.
    _pendingMayStart = false;
    const std::size_t count = _pendingStart.size();
    std::size_t kept = 0;
    for (std::size_t i = 0; i < count; ++i) {
        Ref<Behaviour> ref = std::move(_pendingStart[i]);  // OnStart may grow the vector
        Behaviour* behaviour = ref.Get();
        if (behaviour == nullptr) {
            continue;
        }
        if (behaviour->IsActiveAndEnabled() && !behaviour->IsDestroying()) {
            // Set before the hook, so an OnStart that throws is not tried again and the behaviour
            // still takes part in this step's OnFrame pass.
            behaviour->_started = true;
            behaviour->UpdateSteps();
            Guarded(*behaviour, "OnStart", [behaviour] { behaviour->OnStart(); });
        } else {
            // `kept` never passes `i`, so this writes only to slots already moved from. With four
            // waiting and the first and third started, the second and fourth move to slots 0 and
            // 1, and the erase below drops slots 2 and 3.
            _pendingStart[kept++] = std::move(ref);
        }
    }
    _pendingStart.erase(_pendingStart.begin() + static_cast<std::ptrdiff_t>(kept),
                        _pendingStart.begin() + static_cast<std::ptrdiff_t>(count));
}

// A dead parent is refused with std::logic_error. One that is only marked for destruction is
// accepted: the child takes over the mark and goes down with the parent's subtree.
SceneObject& Engine::CreateObject(std::string name, Transform* parent) {
    if (parent != nullptr && parent->Object()._dead) {
        throw std::logic_error("cannot create '" + name + "' under a destroyed object");
    }
    _objects.push_back(std::make_unique<SceneObject>(*this, std::move(name)));
    SceneObject& object = *_objects.back();
    object._destroyRequested = parent != nullptr && parent->Object().IsDestroying();
    _roots.push_back(&object.GetTransform());
    if (parent != nullptr) {
        object.GetTransform().SetParent(parent, false);
    }
    return object;
}

// Builds the whole tree before any of its behaviours gets OnCreate, so the hook finds its
// neighbours in place. Templates instantiated inside `build` raise the depth from 1 to 2, and
// their behaviours wait as well until the outermost call brings it back to 0; then Create runs in
// the order of registration.
SceneObject& Engine::Instantiate(const Template& source, Transform* parent, Vector3 position) {
    ++_constructionDepth;
    SceneObject* root = nullptr;
    try {
        root = &CreateObject(source.name, parent);
        root->GetTransform().SetPosition(position);
        if (source.build) {
            source.build(*root);
        }
    } catch (...) {
        if (--_constructionDepth == 0) {
            _underConstruction.clear();
        }
        if (root != nullptr) {
            // Behaviours that were still waiting for OnCreate get no OnDestroy either, because
            // `_created` is false.
            DestroyNow(*root);
        }
        throw;
    }
    if (--_constructionDepth == 0) {
        std::vector<Ref<Behaviour>> built;
        // An OnCreate may instantiate another template, which fills `_underConstruction` again, so
        // the loop works on a list of its own.
        built.swap(_underConstruction);
        for (const Ref<Behaviour>& ref : built) {
            if (Behaviour* behaviour = ref.Get()) {
                Create(*behaviour);
            }
        }
    }
    return *root;
}

// Puts the behaviour into the frame lists straight away; its `_steps` flag keeps the passes from
// calling it until StartPending has started it. Outside a template OnCreate runs before this
// returns, inside one it waits for Instantiate.
void Engine::Register(Behaviour& behaviour) {
    // Joining an object that is on its way out: skipped like the rest of it.
    behaviour._destroyRequested = behaviour._object->IsDestroying();
    behaviour._sequence = _nextSequence++;
    _behaviours.push_back(&behaviour);
    _frameList.push_back(&behaviour);
    _afterFrameList.push_back(&behaviour);
    // Type numbers are shared by all engines, so a new one can lie well past the end: number 5
    // with three rows grows the table to six, leaving rows 3 and 4 empty.
    if (behaviour._typeId >= _byType.size()) {
        _byType.resize(behaviour._typeId + 1);
    }
    _byType[behaviour._typeId].push_back(&behaviour);
    ++_behaviourCount;
    _pendingStart.emplace_back(&behaviour);
    _pendingMayStart = true;
    if (_constructionDepth > 0) {
        _underConstruction.emplace_back(&behaviour);
    } else {
        Create(behaviour);
    }
}

void Engine::Create(Behaviour& behaviour) {
    // An OnCreate earlier in the same batch may have destroyed this one.
    if (behaviour._dead) {
        return;
    }
    // Set first, so a behaviour whose OnCreate throws still gets its OnDestroy.
    behaviour._created = true;
    Guarded(behaviour, "OnCreate", [&behaviour] { behaviour.OnCreate(); });
    RefreshEnabled(behaviour);
}

// Compares the wanted state with the one last told to the behaviour, so repeated calls do nothing
// and OnEnable and OnDisable strictly alternate.
void Engine::RefreshEnabled(Behaviour& behaviour) {
    const bool wanted = behaviour.IsActiveAndEnabled();
    if (wanted == behaviour._enabledNotified) {
        return;
    }
    // Recorded before the callback: if OnEnable switches the behaviour off again, the nested call
    // sees a change and sends OnDisable.
    behaviour._enabledNotified = wanted;
    behaviour.UpdateSteps();
    if (wanted) {
        _pendingMayStart = _pendingMayStart || !behaviour._started;
        Guarded(behaviour, "OnEnable", [&behaviour] { behaviour.OnEnable(); });
    } else {
        // Only routines end here; scheduled calls outlast being disabled and are cancelled in
        // Retire.
        _routines.StopAll(behaviour);
        Guarded(behaviour, "OnDisable", [&behaviour] { behaviour.OnDisable(); });
    }
}

void Engine::RefreshHierarchy(SceneObject& object) {
    std::vector<SceneObject*> subtree;
    CollectSubtree(object, subtree);
    // Every flag first, so that callbacks see the whole hierarchy as it now is.
    for (SceneObject* node : subtree) {
        const Transform* parent = node->GetTransform().Parent();
        // An object that is itself active under an inactive parent comes out false, and so do all
        // its descendants, since each reads its parent's fresh flag.
        const bool parentActive = parent == nullptr || parent->Object()._activeInHierarchy;
        node->_activeInHierarchy = node->_activeSelf && parentActive;
    }
    for (SceneObject* node : subtree) {
        // A callback (a disabled hook, or a trigger exit it causes) may destroy a behaviour of
        // the list, which takes it out of the list; a destroyed one stays in memory until the
        // end of the frame, so walk a copy and skip the dead.
        std::vector<Behaviour*> behaviours;
        behaviours.reserve(node->_behaviours.size());
        for (const auto& behaviour : node->_behaviours) {
            behaviours.push_back(behaviour.get());
        }
        for (Behaviour* behaviour : behaviours) {
            if (!behaviour->_dead) {
                RefreshEnabled(*behaviour);
            }
        }
    }
}

void Engine::OnParentChanged(SceneObject& object) {
    RefreshHierarchy(object);
}

// Returns a list of its own, so callers can destroy roots while walking it.
std::vector<SceneObject*> Engine::RootObjects() const {
    std::vector<SceneObject*> roots;
    roots.reserve(_roots.size());
    for (Transform* root : _roots) {
        roots.push_back(&root->Object());
    }
    return roots;
}

void Engine::Destroy(SceneObject& object) {
    if (object.IsDestroying()) {
        return;
    }
    // Marking every behaviour lets the frame's passes skip them without visiting the objects.
    std::vector<SceneObject*> subtree;
    CollectSubtree(object, subtree);
    for (SceneObject* node : subtree) {
        node->_destroyRequested = true;
        for (auto& behaviour : node->_behaviours) {
            behaviour->_destroyRequested = true;
            behaviour->UpdateSteps();
        }
    }
    // Only the top object is queued. DestroyNow collects the subtree afresh, so children added in
    // the meantime are included.
    _destroyObjects.emplace_back(&object);
}

void Engine::Destroy(Behaviour& behaviour) {
    if (behaviour.IsDestroying()) {
        return;
    }
    behaviour._destroyRequested = true;
    behaviour.UpdateSteps();
    _destroyBehaviours.emplace_back(&behaviour);
}

// Runs the callbacks inside this call instead of at the end of the step. The memory still stays
// until FreeRetired.
void Engine::DestroyAtOnce(SceneObject& object) {
    DestroyNow(object);
}

void Engine::DestroyAtOnce(Behaviour& behaviour) {
    DestroyNow(behaviour);
}

void Engine::ClearScene() {
    _clearScene = true;
}

void Engine::AddScene(std::string name, SceneBuilder build) {
    _scenes[std::move(name)] = std::move(build);
}

bool Engine::HasScene(std::string_view name) const {
    return _scenes.find(std::string(name)) != _scenes.end();
}

// An unknown name is logged and leaves an earlier request standing; of several known names asked
// for in one frame, the last wins.
void Engine::LoadScene(std::string_view name) {
    if (!HasScene(name)) {
        _log.Error("no scene named '" + std::string(name) + "'");
        return;
    }
    _sceneToLoad = name;
}

void Engine::StartScene(std::string_view name) {
    LoadScene(name);
    OpenRequestedScene();
}

void Engine::OpenRequestedScene() {
    if (_sceneToLoad.empty()) {
        return;
    }
    // Emptied before any callback or the builder runs, so a LoadScene made by one of them is kept
    // as the next request.
    const std::string name = std::exchange(_sceneToLoad, {});
    // What the old scene wrote is on disk before the new one starts.
    _prefs->Flush();
    for (SceneObject* root : RootObjects()) {
        if (!root->SurvivesSceneChange()) {
            DestroyNow(*root);
        }
    }
    _activeScene = name;
    // A copy: the builder may add scenes.
    const SceneBuilder build = _scenes.at(name);
    build(*this);
}

// Works in passes over the whole subtree: mark, refresh the enabled state, OnDestroy, retire. Each
// callback therefore finds the other objects of the subtree still in memory and already marked.
// Setting `_dead` first also makes a nested DestroyNow on any of them return at once, which keeps
// the behaviour lists from shrinking during these loops.
void Engine::DestroyNow(SceneObject& object) {
    if (object._dead) {
        return;
    }
    std::vector<SceneObject*> subtree;
    CollectSubtree(object, subtree);
    for (SceneObject* node : subtree) {
        node->_dead = true;
        for (auto& behaviour : node->_behaviours) {
            behaviour->_destroyRequested = true;
            behaviour->UpdateSteps();
        }
    }
    _deadObjects += subtree.size();
    for (SceneObject* node : subtree) {
        for (auto& behaviour : node->_behaviours) {
            if (!behaviour->_dead) {
                RefreshEnabled(*behaviour);
            }
        }
    }
    for (SceneObject* node : subtree) {
        for (auto& behaviour : node->_behaviours) {
            if (!behaviour->_dead && behaviour->_created) {
                Guarded(*behaviour, "OnDestroy", [&behaviour] { behaviour->OnDestroy(); });
            }
        }
    }
    for (SceneObject* node : subtree) {
        for (auto& behaviour : node->_behaviours) {
            if (!behaviour->_dead) {
                Retire(*behaviour);
            }
        }
        node->_life.Expire();
    }
    // The subtree leaves the scene now; its memory goes at the end of the frame.
    std::erase(object.GetTransform().Siblings(), &object.GetTransform());
    // Only the top object is unlinked; those below keep their parent links.
    object.GetTransform()._parent = nullptr;
}

void Engine::DestroyNow(Behaviour& behaviour) {
    // On a destroyed object the object's own destruction is finishing it (and walking the list
    // this would take it out of).
    if (behaviour._dead || behaviour._object->_dead) {
        return;
    }
    behaviour._dead = true;
    behaviour._destroyRequested = true;
    behaviour.UpdateSteps();
    RefreshEnabled(behaviour);
    if (behaviour._created) {
        Guarded(behaviour, "OnDestroy", [&behaviour] { behaviour.OnDestroy(); });
    }
    Retire(behaviour);
    auto& owned = behaviour._object->_behaviours;
    const auto it = std::find_if(owned.begin(), owned.end(),
                                 [&](const auto& entry) { return entry.get() == &behaviour; });
    if (it != owned.end()) {
        // Ownership moves out of the object but the memory stays until FreeRetired, so a behaviour
        // may destroy itself from its own hook and the frame lists can still read its flags.
        _retiredBehaviours.push_back(std::move(*it));
        owned.erase(it);
        // Cached lookups may still point at the behaviour that just left.
        behaviour._object->_lookups.clear();
    }
}

// The last step of both kinds of destruction. It may be reached again for the same behaviour, so
// the counters sit behind `_retired` and change once.
void Engine::Retire(Behaviour& behaviour) {
    behaviour._dead = true;
    behaviour._destroyRequested = true;
    behaviour.UpdateSteps();
    _routines.StopAll(behaviour);
    _calls.CancelAll(behaviour);
    behaviour._life.Expire();
    // The lists keep it, skipped by its flag, until the end of the frame sweeps them.
    if (!behaviour._retired) {
        behaviour._retired = true;
        ++_retiredCount;
        --_behaviourCount;
        _typesWithRetired.push_back(behaviour._typeId);
    }
}

void Engine::ProcessDestroyQueue() {
    if (_clearScene) {
        _clearScene = false;
        for (SceneObject* root : RootObjects()) {
            if (!root->SurvivesSceneChange()) {
                Destroy(*root);
            }
        }
    }
    for (int round = 0; round < kMaxDestroyRounds; ++round) {
        if (_destroyObjects.empty() && _destroyBehaviours.empty()) {
            return;
        }
        // Swapped out, so whatever the callbacks destroy lands in the emptied queues and is
        // handled in the next round.
        std::vector<Ref<SceneObject>> objects;
        objects.swap(_destroyObjects);
        std::vector<Ref<Behaviour>> behaviours;
        behaviours.swap(_destroyBehaviours);
        for (const auto& ref : objects) {
            if (SceneObject* object = ref.Get()) {
                DestroyNow(*object);
            }
        }
        // Objects went first; a behaviour that went down with its object has had its life token
        // expired and is passed over here.
        for (const auto& ref : behaviours) {
            if (Behaviour* behaviour = ref.Get()) {
                DestroyNow(*behaviour);
            }
        }
    }
    _log.Error("destruction kept scheduling more destruction; the rest waits a frame");
}

void Engine::SweepLists() {
    if (_retiredCount > 0) {
        const auto retired = [](const Behaviour* behaviour) { return behaviour->_retired; };
        std::erase_if(_behaviours, retired);
        std::erase_if(_frameList, retired);
        std::erase_if(_afterFrameList, retired);
        // std::unique drops only neighbouring duplicates, hence the sort: types 7, 3, 7 become 3,
        // 7 and each row is swept once.
        std::sort(_typesWithRetired.begin(), _typesWithRetired.end());
        _typesWithRetired.erase(std::unique(_typesWithRetired.begin(), _typesWithRetired.end()),
                                _typesWithRetired.end());
        for (const std::uint32_t type : _typesWithRetired) {
            std::erase_if(_byType[type], retired);
        }
        _typesWithRetired.clear();
        _retiredCount = 0;
    }
    if (_hookDropped) {
        _hookDropped = false;
        // The behaviour leaves only this list and can still be found through `_behaviours` and
        // `_byType`.
        std::erase_if(_frameList, [](const Behaviour* behaviour) {
            return (behaviour->_hooks & Behaviour::kFrameHook) == 0;
        });
        std::erase_if(_afterFrameList, [](const Behaviour* behaviour) {
            return (behaviour->_hooks & Behaviour::kAfterFrameHook) == 0;
        });
    }
}

void Engine::FreeRetired() {
    // The lists let go of retired behaviours while their memory is still there to read.
    SweepLists();
    _retiredBehaviours.clear();
    if (_deadObjects > 0) {
        // Frees the objects together with the behaviours they still own; those destroyed singly
        // were released just above. The counter spares this scan in frames where no object died.
        std::erase_if(_objects, [](const auto& object) { return object->_dead; });
        _deadObjects = 0;
    }
}

}  // namespace slicefall
