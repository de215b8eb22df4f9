/*
 * Launches fruit from spawn points so that it meets a cutter's track. Spawn hands out a task and
 * starts a routine that fires one fruit, a volley or a timed burst, and reports the fruit to the
 * task once it is moving. The aim picks a cutter and a spot on its track, then solves the flight
 * backwards: a drop from points within the screen's width, a throw from points beside it. The
 * current task is set when Spawn begins and cleared by its own completion, so every way out of the
 * routine has to complete it.
 */
#include "game/playfield/spawning/FruitSpawnner.h"

#include <cmath>
#include <cstddef>
#include <stdexcept>
#include <string>

#include "engine/math/Quaternion.h"
#include "engine/physics/PhysicsBody.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/render/Camera.h"
#include "engine/scene/Engine.h"
#include "engine/scene/Screen.h"
#include "game/playfield/common/AutoCameraSizer.h"
#include "game/playfield/cutters/Cutter.h"
#include "game/playfield/fruit/Fruit.h"
#include "game/playfield/spawning/SpanTask.h"
#include "game/util/AdvMath.h"
#include "game/util/LinqExtensions.h"
#include "game/util/NoSolutionException.h"

namespace slicefall {

namespace {

constexpr float kMaxAngularVelocity = 30.0f;

}  // namespace

void FruitSpawnner::SetPoints(std::vector<SceneObject*> points) {
    _points.assign(points.begin(), points.end());
}

void FruitSpawnner::SetConditionTarget(Cutter* target) {
    _conditionTarget = target;
}

Cutter* FruitSpawnner::ConditionTarget() const {
    return _conditionTarget.Get();
}

// A spawner without a condition may run at any time. One tied to a cutter may run only while that
// cutter exists, is active and is out of its Wait state.
bool FruitSpawnner::Active() const {
    switch (_activeCondition) {
        case ActiveCondition::None:
            return true;
        case ActiveCondition::WithTarget: {
            const Cutter* target = _conditionTarget.Get();
            return target != nullptr && target->Active() &&
                   target->CurrentState() != Cutter::State::Wait;
        }
    }
    throw std::out_of_range("unknown ActiveCondition " +
                            std::to_string(static_cast<std::int32_t>(_activeCondition)));
}

// Dropping the old connection first keeps a late completion of the previous task from clearing the
// new one. Completion releases the reference held here, so whoever completes a task needs one of
// their own while its event runs.
void FruitSpawnner::SetCurrentSpanTask(std::shared_ptr<SpanTask> task) {
    _completedConnection.Disconnect();
    _currentSpanTask = std::move(task);
    if (_currentSpanTask) {
        _completedConnection = Listen(_currentSpanTask->Completed(),
                                      [this](SpanTask&) { SetCurrentSpanTask(nullptr); });
    }
}

void FruitSpawnner::OnCreate() {
    if (_points.empty()) {
        _points.emplace_back(Object());
    }
}

void FruitSpawnner::OnDisable() {
    // Switching the spawner off ends its routine; the task must still end, or the scheduler
    // would wait on it for good. The copy keeps the task alive through its own event.
    if (std::shared_ptr<SpanTask> task = _currentSpanTask) {
        task->Complete();
    }
}

// The completion handler captures this object, so it is disconnected before the object goes.
void FruitSpawnner::OnDestroy() {
    SetCurrentSpanTask(nullptr);
}

std::shared_ptr<SpanTask> FruitSpawnner::Spawn() {
    auto task = std::make_shared<SpanTask>();
    // The task becomes current before the routine starts, because a single fruit can complete it
    // in the first step and the handler that clears it must be in place by then.
    SetCurrentSpanTask(task);
    if (!IsActiveAndEnabled()) {
        // Nothing can run on a switched-off object; an empty task keeps the spawner idle.
        task->Complete();
        return task;
    }
    StartRoutine(SpawnEnumerator(task));
    return task;
}

Routine FruitSpawnner::SpawnEnumerator(std::shared_ptr<SpanTask> spanTask) {
    return SpawnRoutine(this, std::move(spanTask));
}

Routine FruitSpawnner::SpawnRoutine(Ref<FruitSpawnner> self, std::shared_ptr<SpanTask> task) {
    // Whatever fails, the task completes, so the spawner does not stay running.
    try {
        switch (self->_countType) {
            case CountType::Single:
                self->SpawnSingle(*task);
                break;
            case CountType::Multiple:
                switch (self->_multipleCountData.type) {
                    case MultipleCountData::Type::OneTime:
                        self->SpawnOneTime(*task);
                        break;
                    case MultipleCountData::Type::Continues:
                        // This branch can suspend, while the other two finish in one go. The
                        // spawner may be gone when it returns, so what follows touches only the
                        // task.
                        co_await ContinuesRoutine(self, task);
                        break;
                    default:
                        throw std::out_of_range("unknown MultipleCountData type");
                }
                break;
            default:
                throw std::out_of_range("unknown CountType");
        }
    } catch (...) {
        task->Complete();
        throw;
    }
    task->Complete();
}

void FruitSpawnner::SpawnSingle(SpanTask& task) {
    const std::vector<SceneObject*> points = LivePoints();
    const Transform& point =
        LinqExtensions::GetRandom(GetEngine().GetRandom(), points)->GetTransform();
    Fruit& fruit = CreateFruit(point.Position());
    const Vector2 velocity = GetFruitVelocity(point);
    const float angularVelocity = GetFruitAngularVelocity();
    Launch(fruit, velocity, angularVelocity);
    // Announced last, so listeners get a fruit that is already placed and moving.
    task.OnSpawn(fruit);
}

void FruitSpawnner::SpawnOneTime(SpanTask& task) {
    const std::vector<SceneObject*> points = LivePoints();
    // The lower end is an integer half: five points give two, three or four fruit, each with an
    // aim of its own.
    const auto n = static_cast<std::int32_t>(points.size());
    // Never every point at once: from half of them up to all but one.
    const std::int32_t k = GetEngine().GetRandom().Range(n / 2, n);
    // Held as Refs because a listener told of one fruit may remove another before its turn comes.
    std::vector<Ref<Fruit>> launched;
    for (SceneObject* point : LinqExtensions::GetRandom(GetEngine().GetRandom(), points,
                                                        static_cast<std::ptrdiff_t>(k))) {
        const Transform& transform = point->GetTransform();
        Fruit& fruit = CreateFruit(transform.Position());
        const Vector2 velocity = GetFruitVelocity(transform);
        const float angularVelocity = GetFruitAngularVelocity();
        Launch(fruit, velocity, angularVelocity);
        launched.emplace_back(fruit);
    }
    // Announced only once the whole volley is in the air.
    for (const Ref<Fruit>& fruit : launched) {
        if (fruit) {
            task.OnSpawn(*fruit);
        }
    }
}

Routine FruitSpawnner::ContinuesRoutine(Ref<FruitSpawnner> self, std::shared_ptr<SpanTask> task) {
    Random& random = self->GetEngine().GetRandom();
    // A copy fixes the settings for the whole burst, even if they are changed during a wait.
    const MultipleCountData data = self->_multipleCountData;
    const std::int32_t count = random.Range(data._minAndMaxCount.x, data._minAndMaxCount.y);
    const std::vector<SceneObject*> points = self->LivePoints();
    // The point may be destroyed between two shots; the burst then goes on from the last position
    // read.
    Ref<SceneObject> point = LinqExtensions::GetRandom(random, points);
    Vector3 position = point->GetTransform().Position();
    // One aim for the whole burst: the fruit follow each other along one path.
    const Vector2 velocity = self->GetFruitVelocity(point->GetTransform());
    const float angularVelocity = self->GetFruitAngularVelocity();
    for (std::int32_t i = 0; i < count; ++i) {
        if (point) {
            position = point->GetTransform().Position();
        }
        Fruit& fruit = self->CreateFruit(position);
        Launch(fruit, velocity, angularVelocity);
        task->OnSpawn(fruit);
        // There is no wait before the first fruit or after the last, so the burst starts at once
        // and its task ends with the final launch.
        if (i < count - 1) {
            co_await Wait::Seconds(
                random.Range(data._continuesTimeInterval.x, data._continuesTimeInterval.y));
            if (!self) {
                co_return;
            }
        }
    }
}

std::vector<SceneObject*> FruitSpawnner::LivePoints() {
    std::vector<SceneObject*> live;
    for (const Ref<SceneObject>& point : _points) {
        if (point) {
            live.push_back(point.Get());
        }
    }
    // Points can disappear after creation, so the fallback to the spawner's own object is repeated
    // here and callers get at least one entry.
    if (live.empty()) {
        live.push_back(&Object());
    }
    return live;
}

Fruit& FruitSpawnner::CreateFruit(Vector3 position) {
    const std::shared_ptr<const Template> source =
        LinqExtensions::GetRandom(GetEngine().GetRandom(), _fruitTemplates);
    if (!source) {
        throw std::logic_error("spawner '" + Object().Name() + "' has an empty fruit template");
    }
    return GetEngine().Instantiate<Fruit>(*source, nullptr, position);
}

void FruitSpawnner::Launch(Fruit& fruit, Vector2 velocity, float angularVelocity) {
    if (PhysicsBody* body = fruit.Rigid()) {
        body->SetVelocity(velocity);
        body->SetAngularVelocity(angularVelocity);
    }
}

Vector2 FruitSpawnner::GetFruitVelocity(const Transform& spawnPoint) {
    if (!_cutterProvider) {
        return Vector2::Zero();
    }
    if (_activeCondition == ActiveCondition::WithTarget) {
        const Cutter* target = _conditionTarget.Get();
        return target != nullptr ? GetVelocityForCutter(spawnPoint, *target) : Vector2::Zero();
    }
    const float height = spawnPoint.Position().y;
    std::vector<Cutter*> candidates;
    for (Cutter* cutter : _cutterProvider()) {
        // Working cutters level with or below the point come first, as a drop cannot reach a
        // higher one. If none qualifies, the fallback takes the others regardless of height or
        // state.
        if (cutter != nullptr && cutter->Active() &&
            cutter->GetTransform().Position().y <= height &&
            cutter->CurrentState() != Cutter::State::Wait) {
            candidates.push_back(cutter);
        }
    }
    if (candidates.empty()) {
        candidates = _cutterProvider();
        std::erase(candidates, nullptr);
    }
    // No cutter at all: the fruit simply falls.
    if (candidates.empty()) {
        return Vector2::Zero();
    }
    return GetVelocityForCutter(spawnPoint,
                                *LinqExtensions::GetRandom(GetEngine().GetRandom(), candidates));
}

// Aims at one random spot on the track. The solve uses the world's gravity unscaled and no drag,
// so it holds for fruit with a gravity scale of 1. It expects gravity.y to be negative, with y
// pointing up.
Vector2 FruitSpawnner::GetVelocityForCutter(const Transform& spawnPoint, const Cutter& cutter) {
    Random& random = GetEngine().GetRandom();
    const Vector3 target = cutter.GetTransform().Position();
    const Vector3 start = spawnPoint.Position();
    const float width = cutter.Width();
    const float gravity = PhysicsWorld::Of(GetEngine()).Gravity().y;

    // The far third of the track gives the blade the longest look at the fruit.
    const float left = target.x - width / 2.0f;
    const float right = target.x + width / 2.0f;
    // For a track 6 wide centred on 0 and a point at x -5, the right end is farther and the spot
    // is drawn between 1 and 3. Equal distances also choose the right.
    const bool leftIsFarther = std::fabs(left - start.x) > std::fabs(right - start.x);
    const float from = leftIsFarther ? left : right - width / 3.0f;
    const float to = leftIsFarther ? left + width / 3.0f : right;
    const float targetX = random.Range(from, to);
    const float dx = targetX - start.x;
    const float dy = target.y - start.y;

    switch (GetSpawnnerPlacement(spawnPoint)) {
        case PointPlacement::Top: {
            // The downward speed is drawn, and the fall time t follows from gravity / 2 * t * t -
            // speed * t = dy. With gravity -9.81, speed 2 and dy -5, t is about 0.83 s, so a dx of
            // 2 needs a sideways speed of about 2.4.
            const float speed = random.Range(1.0f, 3.0f);
            float t1 = 0.0f;
            float t2 = 0.0f;
            try {
                AdvMath::SolveQuadratic(gravity * 0.5f, -speed, -dy, t1, t2);
            } catch (const NoSolutionException&) {
                // A track above the drop point cannot be reached by a drop: let it fall.
                return Vector2::Zero();
            }
            // For a track below the point the two roots have opposite signs and the positive one
            // is the landing, so the order the solver returns them in does not matter.
            const float t = t1 > 0.0f ? t1 : t2;
            // A track at or above the point gives no positive fall time either.
            if (!(t > 0.0f) || !std::isfinite(t)) {
                return Vector2::Zero();
            }
            return {dx / t, -speed};
        }
        case PointPlacement::Side: {
            // The squared speed at which a throw at this elevation passes through the spot. With
            // gravity negative, it is positive only if the line of the throw runs above that spot.
            // At 45 degrees with dx 8, dy 0 and gravity -9.81 it is about 78.5, a speed of about
            // 8.9.
            const auto speedSquared = [&](float elevation) {
                const float theta = elevation * Quaternion::kRadiansPerDegree;
                const float cosine = std::cos(theta);
                const float sine = std::sin(theta);
                return dx * dx * gravity /
                       (2.0f * (dy * cosine * cosine - std::fabs(dx) * cosine * sine));
            };
            auto elevation = static_cast<float>(random.Range(-30, 60));
            float squared = speedSquared(elevation);
            if (!(squared > 0.0f && std::isfinite(squared)) && dx != 0.0f) {
                // A throw only reaches a point above the line it starts along: draw again
                // among the angles that do, rather than let the fruit drop from the spawner.
                const float lowest = std::atan2(dy, std::fabs(dx)) / Quaternion::kRadiansPerDegree;
                // The first whole degree above the straight line to the spot: dy 4 over a distance
                // of 8 lies at 26.6 degrees and gives 27. With dy 8 over 4 it would be 64, past
                // the upper end of 60, so there is no second draw.
                const int reachable = std::max(-30, static_cast<int>(std::floor(lowest)) + 1);
                if (reachable < 60) {
                    elevation = static_cast<float>(random.Range(reachable, 60));
                    squared = speedSquared(elevation);
                }
            }
            // The elevation is solved for a throw to the right. A spot to the left gets the
            // mirrored angle, 150 degrees for 30, which flips the sideways speed and keeps the
            // upward one.
            const float direction = dx > 0.0f ? elevation : 180.0f - elevation;
            // Still unreachable (or a degenerate aim): a weak throw, never an infinite or
            // undefined one.
            const float speed =
                squared > 0.0f && std::isfinite(squared) ? std::sqrt(squared) : 0.5f;
            const float alpha = direction * Quaternion::kRadiansPerDegree;
            return {speed * std::cos(alpha), speed * std::sin(alpha)};
        }
    }
    throw std::out_of_range("unknown PointPlacement");
}

float FruitSpawnner::GetFruitAngularVelocity() {
    return GetEngine().GetRandom().Range(-kMaxAngularVelocity, kMaxAngularVelocity);
}

// Compares the point's x with the screen's span in world units; height plays no part. The answer
// is worked out at each aim, so it follows a camera or point that moves.
FruitSpawnner::PointPlacement FruitSpawnner::GetSpawnnerPlacement(const Transform& point) const {
    const Camera* camera = Camera::Main(GetEngine());
    if (camera == nullptr) {
        throw std::logic_error("no main camera to tell the screen's span by");
    }
    const float x = point.Position().x;
    // The span of a phone's screen, also in a wider window: there the side spawners come into
    // view, and they must still throw rather than drop.
    const auto* sizer = camera->GetBehaviour<AutoCameraSizer>();
    if (sizer != nullptr && sizer->GetMode() == AutoCameraSizer::Mode::HorizontalFit) {
        // With a size of 10 and the camera at x 0, points from -5 to 5 count as Top, both ends
        // included.
        const float half = 0.5f * sizer->Size();
        const float middle = camera->GetTransform().Position().x;
        return middle - half <= x && x <= middle + half ? PointPlacement::Top
                                                        : PointPlacement::Side;
    }
    // Without that sizer mode the real window edges are turned into world positions, and only the
    // x of the two corners is used.
    const Screen& screen = Screen::Of(GetEngine());
    const float left = camera->ScreenToWorld(Vector3{0.0f, 0.0f, 0.0f}).x;
    const float right = camera
                            ->ScreenToWorld(Vector3{static_cast<float>(screen.width),
                                                    static_cast<float>(screen.height), 0.0f})
                            .x;
    return left <= x && x <= right ? PointPlacement::Top : PointPlacement::Side;
}

}  // namespace slicefall
