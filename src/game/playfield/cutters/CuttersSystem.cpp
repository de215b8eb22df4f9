/*
 * Keeps the stored count of unlocked cutters and the scene in step. On creation the cutters below
 * that count are switched on and the marker goes to the next one; a completed level can then move
 * the marker on and unlock one more cutter, which raises the count, switches the cutter on and
 * announces it. The count says how many cutters from the front are open, so the list must be in
 * unlock order and wired before OnCreate.
 */
#include "game/playfield/cutters/CuttersSystem.h"

#include <algorithm>
#include <limits>
#include <string>

#include "engine/render/TextMesh.h"
#include "engine/scene/Engine.h"
#include "game/playfield/cutters/Cutter.h"
#include "game/playfield/cutters/PartLockEffect.h"
#include "game/progression/PrefManager.h"
#include "game/progression/SystemManager.h"
#include "game/util/SimpleCoroutine.h"

namespace slicefall {

namespace {
// Shared through the engine and not held by the roster, so listeners can subscribe without having
// a roster at hand.
struct RosterState {
    Event<Cutter&> cutterActivated;
};
RosterState& State(Engine& engine) {
    return engine.Shared<RosterState>();
}
}  // namespace

Event<Cutter&>& CuttersSystem::CutterActivated(Engine& engine) {
    return State(engine).cutterActivated;
}

void CuttersSystem::SetCutters(std::vector<Cutter*> cutters) {
    _cutters.assign(cutters.begin(), cutters.end());
}

void CuttersSystem::SetCutterUnlockLevels(std::vector<std::int32_t> unlockLevels) {
    _cutterUnlockLevels = std::move(unlockLevels);
}

void CuttersSystem::SetLockEffect(PartLockEffect* lockEffect) {
    _lockEffect = lockEffect;
}

// An empty reference stays in the result as nullptr, so indexes here match roster positions.
// ActiveCutters leaves such entries out.
std::vector<Cutter*> CuttersSystem::Cutters() const {
    std::vector<Cutter*> cutters;
    for (const Ref<Cutter>& cutter : _cutters) {
        cutters.push_back(cutter.Get());
    }
    return cutters;
}

std::vector<Cutter*> CuttersSystem::ActiveCutters() const {
    std::vector<Cutter*> active;
    for (const Ref<Cutter>& cutter : _cutters) {
        if (cutter && cutter->Active()) {
            active.push_back(cutter.Get());
        }
    }
    return active;
}

std::int32_t CuttersSystem::ActiveCutterCount(Engine& engine) {
    return PrefManager::GetIntIn(engine, ACTIVE_CUTTER_COUNT_KEY, 1, 1,
                                 std::numeric_limits<std::int32_t>::max());
}

void CuttersSystem::SetActiveCutterCount(Engine& engine, std::int32_t count) {
    PrefManager::SetInt(engine, ACTIVE_CUTTER_COUNT_KEY, count);
}

// A stored 9 with 6 cutters gives 6, and an empty roster gives 0, so indexes below the result stay
// inside the list. The stored value is not changed.
std::int32_t CuttersSystem::UnlockedCount() const {
    const std::int32_t count = ActiveCutterCount(GetEngine());
    const auto cutters = static_cast<std::int32_t>(_cutters.size());
    if (count > cutters) {
        PrefManager::WarnOnce(GetEngine(), ACTIVE_CUTTER_COUNT_KEY,
                              "= " + std::to_string(count) + " is more than the " +
                                  std::to_string(cutters) + " cutters; using " +
                                  std::to_string(cutters));
        return cutters;
    }
    return count;
}

int CuttersSystem::PositionOf(const Cutter* cutter) const {
    for (std::size_t i = 0; i < _cutters.size(); ++i) {
        // The null test keeps a null argument from matching an empty reference; it gives -1, like
        // a cutter outside the roster.
        if (cutter != nullptr && _cutters[i].Is(cutter)) {
            return static_cast<int>(i);
        }
    }
    return -1;
}

void CuttersSystem::OnCreate() {
    SceneInstance<CuttersSystem>::OnCreate();
    const std::int32_t unlocked = UnlockedCount();
    for (std::int32_t i = 0; i < unlocked; ++i) {
        _cutters[static_cast<std::size_t>(i)]->SetActive(true);
    }
    SetNextUnlockPart(unlocked < static_cast<std::int32_t>(_cutters.size())
                          ? _cutters[static_cast<std::size_t>(unlocked)].Get()
                          : nullptr);
}

void CuttersSystem::OnEnable() {
    _levelCompleted = Listen(SystemManager::LevelCompleted(GetEngine()),
                             [this](std::int32_t level) { SystemManagerOnLevelCompleted(level); });
}

void CuttersSystem::OnDisable() {
    _levelCompleted.Disconnect();
}

void CuttersSystem::SetNextUnlockPart(Cutter* cutter) {
    const int index = PositionOf(cutter);
    if (PartLockEffect* marker = _lockEffect.Get()) {
        marker->Object().SetActive(cutter != nullptr);
        if (cutter != nullptr) {
            marker->GetTransform().SetPosition(cutter->GetTransform().Position());
            // The levels have no entry for the first cutter, so they are read one place back: the
            // cutter at position 2 uses entry 1. Without a matching entry the marker keeps the
            // level it had.
            if (index >= 1 && static_cast<std::size_t>(index - 1) < _cutterUnlockLevels.size()) {
                marker->SetUnlockLevel(_cutterUnlockLevels[static_cast<std::size_t>(index - 1)]);
            }
        }
    }
    _nextUnlockPart = cutter;
}

void CuttersSystem::SystemManagerOnLevelCompleted(std::int32_t level) {
    if (ActiveCutterCount(GetEngine()) >= static_cast<std::int32_t>(_cutters.size()) ||
        !_nextUnlockPart) {
        return;
    }
    const int index = PositionOf(_nextUnlockPart.Get());
    // Completing a level counts as reaching the one after it: a cutter with unlock level 5 opens
    // when level 4 is completed, since 5 > 4 + 1 is false.
    if (index < 1 || static_cast<std::size_t>(index - 1) >= _cutterUnlockLevels.size() ||
        _cutterUnlockLevels[static_cast<std::size_t>(index - 1)] > level + 1) {
        return;
    }
    const std::size_t next = static_cast<std::size_t>(index) + 1;
    // Moved on before the unlock, so listeners to CutterActivated already find the following
    // cutter in NextUnlockPart.
    SetNextUnlockPart(next < _cutters.size() ? _cutters[next].Get() : nullptr);
    UnlockCutter();
}

void CuttersSystem::UnlockCutter() {
    if (ActiveCutterCount(GetEngine()) >= static_cast<std::int32_t>(_cutters.size())) {
        return;
    }
    SetActiveCutterCount(GetEngine(), ActiveCutterCount(GetEngine()) + 1);
    // The count has just been raised, so the newly opened cutter is the last one below it: going
    // from 2 to 3 opens position 2.
    Cutter* cutter = _cutters[static_cast<std::size_t>(UnlockedCount() - 1)].Get();
    cutter->SetActive(true);
    CutterActivated(GetEngine()).Raise(*cutter);
    Ref<CuttersSystem> self = this;
    // The roster may be gone when the delay ends, so the callback holds a Ref and tests it. A
    // template with neither a name nor a build function counts as unset and shows nothing.
    StartRoutine(SimpleCoroutine::DelayEnumerator(0.3f, [self] {
        if (!self ||
            (self->_unlockParticleEffect.name.empty() && !self->_unlockParticleEffect.build)) {
            return;
        }
        const Cutter* unlocked =
            self->_cutters[static_cast<std::size_t>(self->UnlockedCount() - 1)].Get();
        self->GetEngine().Instantiate(self->_unlockParticleEffect, nullptr,
                                      unlocked->GetTransform().Position());
    }));
}

}  // namespace slicefall
