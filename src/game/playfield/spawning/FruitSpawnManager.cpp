/*
 * Keeps the launch rate near a target with a feedback loop that runs every frame. OnFrame turns
 * the fruit counted and the time passed into a measured rate, compares it with the target and
 * starts at most one scheduling routine. That routine picks an idle spawner, lists it as running
 * and adds its fruit to the count that later frames divide by. The list also limits how many run
 * at once, so a spawner has to leave it when its task ends.
 */
#include "game/playfield/spawning/FruitSpawnManager.h"

#include <algorithm>
#include <cmath>
#include <memory>

#include "engine/core/Connection.h"
#include "engine/scene/Engine.h"
#include "game/playfield/cutters/Cutter.h"
#include "game/playfield/spawning/SpanTask.h"
#include "game/util/LinqExtensions.h"

namespace slicefall {

namespace {

constexpr float kWindowSeconds = 5.0f;
constexpr float kMinWindowSeconds = 0.1f;
// Past this the spawner count no longer matters and the integer conversion stays defined.
constexpr float kLargestRate = 1.0e6f;

}  // namespace

void FruitSpawnManager::SetSpawnners(std::vector<FruitSpawnner*> spawnners) {
    _spawnners.assign(spawnners.begin(), spawnners.end());
    if (_wired) {
        WireSpawnners();
    }
}

void FruitSpawnManager::SetFruitTemplates(FruitSpawnner::TemplateList templates) {
    _fruitTemplates = std::move(templates);
    if (_wired) {
        WireSpawnners();
    }
}

std::int32_t FruitSpawnManager::MaxConcurrentSpannersCount() const {
    const float rate = _targetSpawnRate;
    // The negated comparison also catches NaN, which gets one spawner like a rate below 1.
    if (!(rate >= 1.0f)) {
        return 1;
    }
    if (rate < 3.0f) {
        return 2;
    }
    if (rate < 5.0f) {
        return 3;
    }
    // From here the limit follows the whole part of the rate: 10.9 gives 7.
    return static_cast<std::int32_t>(std::trunc(std::min(rate, kLargestRate))) - 3;
}

void FruitSpawnManager::OnCreate() {
    _wired = true;
    WireSpawnners();
}

void FruitSpawnManager::WireSpawnners() {
    // The provider below captures the engine, not this manager, so it does not depend on the
    // manager's lifetime.
    Engine* engine = &GetEngine();
    for (const Ref<FruitSpawnner>& spawnner : _spawnners) {
        if (spawnner) {
            spawnner->SetFruitTemplates(_fruitTemplates);
            // A fresh look every time: cutters unlock and switch off during play.
            spawnner->SetCutterProvider([engine] { return engine->FindAll<Cutter>(); });
        }
    }
}

void FruitSpawnManager::OnFrame() {
    _elapsedSpawnRateTime += GetEngine().GetTime().DeltaTime();
    // The window restarts after 5 seconds so that old counts stop weighing on the rate. During the
    // first 0.1 s of a new window the last rate stands, since one fruit after 0.02 s would read as
    // 50 a second.
    if (_elapsedSpawnRateTime > kWindowSeconds) {
        _currentSpawnRate = _elapsedSpawnCount / _elapsedSpawnRateTime;
        _elapsedSpawnRateTime = 0.0f;
        _elapsedSpawnCount = 0.0f;
    } else if (_elapsedSpawnRateTime > kMinWindowSeconds) {
        _currentSpawnRate = _elapsedSpawnCount / _elapsedSpawnRateTime;
    }

    const float target = _targetSpawnRate;
    const float shortfall = target - _currentSpawnRate;
    const auto running = static_cast<float>(_currentSpanners.size());
    const std::int32_t max = MaxConcurrentSpannersCount();
    const auto maxFloat = static_cast<float>(max);
    // The smaller the gap, the fewer spawners may be running for another to start. A target of 10
    // has a limit of 7: a gap above 5 starts one while at most 5 run, above 2.5 while at most 2
    // run, and above 1 when none runs.
    const bool start = (shortfall > 0.5f * target && running < 0.75f * maxFloat) ||
                       (shortfall > 0.25f * target && running < static_cast<float>(max / 2)) ||
                       (shortfall > target / 10.0f && running < 0.125f * maxFloat);
    if (start) {
        StartRoutine(Spawn());
    }
}

Routine FruitSpawnManager::Spawn() {
    return SpawnRoutine(this);
}

FruitSpawnner* FruitSpawnManager::PickSpawnner(bool preferMultiple) const {
    const FruitSpawnner::CountType wanted =
        preferMultiple ? FruitSpawnner::CountType::Multiple : FruitSpawnner::CountType::Single;
    std::vector<FruitSpawnner*> idle;
    for (const Ref<FruitSpawnner>& spawnner : _spawnners) {
        // Spawn replaces a spawner's current task, so one that is still running must not be
        // offered.
        if (spawnner && !spawnner->Running() && spawnner->Active()) {
            idle.push_back(spawnner.Get());
        }
    }
    std::vector<FruitSpawnner*> ofWantedType;
    for (FruitSpawnner* spawnner : idle) {
        if (spawnner->SpannerCountType() == wanted) {
            ofWantedType.push_back(spawnner);
        }
    }
    if (FruitSpawnner* picked =
            LinqExtensions::GetRandomOrDefault(GetEngine().GetRandom(), ofWantedType)) {
        return picked;
    }
    // If no idle spawner has the wanted type, another type will do. If none is idle, the result is
    // null and the attempt ends.
    return LinqExtensions::GetRandomOrDefault(GetEngine().GetRandom(), idle);
}

void FruitSpawnManager::Release(const Ref<FruitSpawnner>& spawnner) {
    const auto found = std::find(_currentSpanners.begin(), _currentSpanners.end(), spawnner);
    if (found != _currentSpanners.end()) {
        _currentSpanners.erase(found);
    }
}

Routine FruitSpawnManager::SpawnRoutine(Ref<FruitSpawnManager> self) {
    if (static_cast<std::int32_t>(self->_currentSpanners.size()) >=
        self->MaxConcurrentSpannersCount()) {
        co_return;
    }
    const float target = self->_targetSpawnRate;
    const float draw = self->GetEngine().GetRandom().Range(0.0f, 1.0f);
    // A large shortfall prefers bursts, a small one single fruit.
    const bool largeShortfall = target - self->_currentSpawnRate > 0.5f * target;
    const bool preferMultiple = draw <= (largeShortfall ? 0.8f : 0.1f);
    const Ref<FruitSpawnner> spawnner = self->PickSpawnner(preferMultiple);
    if (!spawnner) {
        co_return;
    }

    self->_currentSpanners.push_back(spawnner);
    const std::shared_ptr<SpanTask> task = spawnner->Spawn();
    // Single fruit and one-time volleys finish inside Spawn, and so does the empty task of a
    // switched-off spawner. There is nothing left to listen to, so the task's own count is added
    // at once.
    if (task->IsCompleted()) {
        self->_elapsedSpawnCount += static_cast<float>(task->Count());
        self->Release(spawnner);
        co_return;
    }

    // The burst's first fruit went up inside Spawn, before this subscription: it is not
    // counted. The connection ends with this routine, which ends with its host.
    Connection counted =
        task->Spawnned().Connect([self](SpanTask&, Fruit&) { self->_elapsedSpawnCount += 1.0f; });
    // A spawner also completes its task when it is switched off or its routine fails, so this wait
    // ends in those cases too. The manager may be gone by then, hence the check before the
    // release.
    co_await Wait::For(task);
    counted.Disconnect();
    if (self) {
        self->Release(spawnner);
    }
}

}  // namespace slicefall
