#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "engine/core/Connection.h"
#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector2Int.h"
#include "engine/math/Vector3.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/Routine.h"
#include "engine/scene/Template.h"

namespace slicefall {

class Cutter;
class Fruit;
class SpanTask;
class Transform;

// A launcher at the edge of the playfield. Asked to spawn, it creates fruit at one of its
// launch points and throws each so that, under gravity alone, it crosses a cutter's track at
// the cutter's height. It runs one task at a time.
class FruitSpawnner : public Behaviour {
  public:
    enum class CountType : std::int32_t { Single = 0, Multiple = 1 };
    enum class ActiveCondition : std::int32_t { None = 0, WithTarget = 1 };
    enum class PointPlacement : std::int32_t { Side = 0, Top = 1 };

    struct MultipleCountData {
        enum class Type : std::int32_t { Continues = 0, OneTime = 1 };

        Type type = Type::Continues;
        // Continues: seconds of game time between two fruits of a burst, both ends included.
        Vector2 _continuesTimeInterval;
        // Continues: burst size, lower bound included, upper excluded.
        Vector2Int _minAndMaxCount;
    };

    using CutterSource = std::function<std::vector<Cutter*>()>;
    using TemplateList = std::vector<std::shared_ptr<const Template>>;

    // Scene wiring, set by the builder before creation.
    void SetCountType(CountType type) { _countType = type; }
    const MultipleCountData& GetMultipleCountData() const { return _multipleCountData; }
    void SetMultipleCountData(MultipleCountData data) { _multipleCountData = data; }
    ActiveCondition GetActiveCondition() const { return _activeCondition; }
    void SetActiveCondition(ActiveCondition condition) { _activeCondition = condition; }
    // Launch points; with none, the spawner's own object is its only point.
    void SetPoints(std::vector<SceneObject*> points);
    void AddPoint(SceneObject& point) { _points.emplace_back(point); }
    std::size_t PointCount() const { return _points.size(); }
    void SetConditionTarget(Cutter* target);
    Cutter* ConditionTarget() const;

    CountType SpannerCountType() const { return _countType; }
    // Whether the spawner may be asked to spawn now; WithTarget follows its target cutter.
    bool Active() const;
    bool Running() const { return _currentSpanTask != nullptr; }
    const CutterSource& CutterProvider() const { return _cutterProvider; }
    void SetCutterProvider(CutterSource provider) { _cutterProvider = std::move(provider); }
    const std::shared_ptr<SpanTask>& CurrentSpanTask() const { return _currentSpanTask; }
    // Moves the completion handler from the old task to the new one.
    void SetCurrentSpanTask(std::shared_ptr<SpanTask> task);
    const TemplateList& FruitTemplates() const { return _fruitTemplates; }
    void SetFruitTemplates(TemplateList templates) { _fruitTemplates = std::move(templates); }

    // Starts one task and returns it after its first step: single fruit and one-time volleys
    // are complete by then.
    std::shared_ptr<SpanTask> Spawn();
    Routine SpawnEnumerator(std::shared_ptr<SpanTask> spanTask);

    Vector2 GetFruitVelocity(const Transform& spawnPoint);
    Vector2 GetVelocityForCutter(const Transform& spawnPoint, const Cutter& cutter);
    float GetFruitAngularVelocity();
    PointPlacement GetSpawnnerPlacement(const Transform& point) const;

  protected:
    void OnCreate() override;
    void OnDisable() override;
    void OnDestroy() override;

  private:
    static Routine SpawnRoutine(Ref<FruitSpawnner> self, std::shared_ptr<SpanTask> task);
    static Routine ContinuesRoutine(Ref<FruitSpawnner> self, std::shared_ptr<SpanTask> task);
    void SpawnSingle(SpanTask& task);
    void SpawnOneTime(SpanTask& task);
    // The points that still exist; the spawner's own object when none does.
    std::vector<SceneObject*> LivePoints();
    Fruit& CreateFruit(Vector3 position);
    static void Launch(Fruit& fruit, Vector2 velocity, float angularVelocity);

    CountType _countType = CountType::Single;
    MultipleCountData _multipleCountData;
    ActiveCondition _activeCondition = ActiveCondition::None;
    std::vector<Ref<SceneObject>> _points;
    Ref<Cutter> _conditionTarget;
    std::shared_ptr<SpanTask> _currentSpanTask;
    CutterSource _cutterProvider;
    TemplateList _fruitTemplates;
    Connection _completedConnection;
};

}  // namespace slicefall
