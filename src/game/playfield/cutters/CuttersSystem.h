#pragma once

#include <cstdint>
#include <vector>

#include "engine/core/Connection.h"
#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "engine/scene/Template.h"
#include "game/progression/SceneInstance.h"

namespace slicefall {

class Engine;

class Cutter;
class PartLockEffect;

// The roster: all cutters in unlock order. It switches on the unlocked ones, marks the next
// locked one with the lock marker and unlocks it when a completed level reaches its level.
class CuttersSystem : public SceneInstance<CuttersSystem> {
  public:
    static constexpr const char* ACTIVE_CUTTER_COUNT_KEY = "ActiveCutterCount";

    using SceneInstance<CuttersSystem>::SetInstance;
    static Event<Cutter&>& CutterActivated(Engine& engine);

    // Scene wiring, set by the builder before creation. unlockLevels[k] is the level from which
    // the cutter at position k + 1 unlocks.
    void SetCutters(std::vector<Cutter*> cutters);
    void SetCutterUnlockLevels(std::vector<std::int32_t> unlockLevels);
    void SetLockEffect(PartLockEffect* lockEffect);
    void SetUnlockParticleEffect(Template effect) { _unlockParticleEffect = std::move(effect); }

    std::vector<Cutter*> Cutters() const;
    std::vector<Cutter*> ActiveCutters() const;
    static std::int32_t ActiveCutterCount(Engine& engine);
    static void SetActiveCutterCount(Engine& engine, std::int32_t count);
    Cutter* NextUnlockPart() const { return _nextUnlockPart.Get(); }
    void SetNextUnlockPart(Cutter* cutter);

    void SystemManagerOnLevelCompleted(std::int32_t level);
    void UnlockCutter();

  protected:
    void OnCreate() override;
    void OnEnable() override;
    void OnDisable() override;

  private:
    int PositionOf(const Cutter* cutter) const;
    // The stored count, kept within the roster (a foreign save could hold more).
    std::int32_t UnlockedCount() const;

    std::vector<Ref<Cutter>> _cutters;
    std::vector<std::int32_t> _cutterUnlockLevels;
    Ref<PartLockEffect> _lockEffect;
    Template _unlockParticleEffect;
    Ref<Cutter> _nextUnlockPart;
    Connection _levelCompleted;
};

}  // namespace slicefall
