#pragma once

#include <cstdint>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/Routine.h"
#include "game/playfield/spawning/FruitSpawnner.h"
#include "game/progression/SpawnRateTarget.h"

namespace slicefall {

// Decides when fruit is launched: it measures the launch rate actually reached and, while it
// falls short of the bought target, starts one idle spawner at a time. The bigger the
// shortfall, the more spawners may run at once and the likelier a burst spawner is chosen.
class FruitSpawnManager : public Behaviour, public SpawnRateTarget {
  public:
    // Scene wiring, set by the builder before creation (later writes reach the spawners too).
    void SetSpawnners(std::vector<FruitSpawnner*> spawnners);
    const std::vector<Ref<FruitSpawnner>>& Spawnners() const { return _spawnners; }
    void SetFruitTemplates(FruitSpawnner::TemplateList templates);
    const FruitSpawnner::TemplateList& FruitTemplates() const { return _fruitTemplates; }

    float TargetSpawnRate() const { return _targetSpawnRate; }
    void SetTargetSpawnRate(float rate) override { _targetSpawnRate = rate; }
    float CurrentSpawnRate() const { return _currentSpawnRate; }
    void SetCurrentSpawnRate(float rate) { _currentSpawnRate = rate; }
    std::int32_t MaxConcurrentSpannersCount() const;

    // The spawners whose tasks are being waited on, and the current measuring window.
    const std::vector<Ref<FruitSpawnner>>& CurrentSpanners() const { return _currentSpanners; }
    float ElapsedSpawnRateTime() const { return _elapsedSpawnRateTime; }
    float ElapsedSpawnCount() const { return _elapsedSpawnCount; }

    // One scheduling attempt; its first step picks and starts a spawner.
    Routine Spawn();

  protected:
    void OnCreate() override;
    void OnFrame() override;

  private:
    static Routine SpawnRoutine(Ref<FruitSpawnManager> self);
    void WireSpawnners();
    FruitSpawnner* PickSpawnner(bool preferMultiple) const;
    void Release(const Ref<FruitSpawnner>& spawnner);

    std::vector<Ref<FruitSpawnner>> _spawnners;
    FruitSpawnner::TemplateList _fruitTemplates;
    float _targetSpawnRate = 1.0f;
    std::vector<Ref<FruitSpawnner>> _currentSpanners;
    float _currentSpawnRate = 0.0f;
    float _elapsedSpawnRateTime = 0.0f;
    float _elapsedSpawnCount = 0.0f;
    bool _wired = false;
};

}  // namespace slicefall
