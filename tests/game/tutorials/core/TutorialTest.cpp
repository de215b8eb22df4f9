#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "engine/scene/Engine.h"
#include "game/tutorials/core/SimpleTutorial.h"
#include "support/Frame.h"

namespace slicefall {
namespace {

using testing::kFrame;

class Host : public Behaviour {};

class TutorialTest : public ::testing::Test {
  protected:
    void Frames(int count) {
        for (int i = 0; i < count; ++i) {
            engine.Step(kFrame);
            ++frame;
        }
    }

    Engine engine;
    Host& host = engine.CreateObject("Host").AddBehaviour<Host>();
    int frame = 0;
};

TEST_F(TutorialTest, AnExecuteRoutineEndsAtTheCheckAfterASynchronousCompletion) {
    SimpleTutorial tutorial([](SimpleTutorial::Action done) { done(); });
    bool ended = false;
    host.StartRoutine([](Tutorial& t, bool& flag) -> Routine {
        co_await t.AsExecuteEnumerator();
        flag = true;
    }(tutorial, ended));
    // Completed inside Execute, yet the wait is first asked on the next frame.
    EXPECT_FALSE(ended);
    Frames(1);
    EXPECT_TRUE(ended);
}

TEST_F(TutorialTest, ABodylessTutorialRefusesToRun) {
    SimpleTutorial tutorial(nullptr);
    EXPECT_THROW(tutorial.Execute(), std::logic_error);
}

// Two tutorials combined: the second starts after the first completes and the pause; the
// combination completes after the last pause, and its runner object goes.
TEST_F(TutorialTest, ACombinedTutorialRunsItsPartsInTurnWithPauses) {
    std::vector<int> startedAt;
    std::vector<SimpleTutorial::Action> finish(2);
    std::vector<std::shared_ptr<Tutorial>> parts;
    for (int i = 0; i < 2; ++i) {
        parts.push_back(std::make_shared<SimpleTutorial>([&, i](SimpleTutorial::Action done) {
            startedAt.push_back(frame);
            finish[static_cast<std::size_t>(i)] = std::move(done);
        }));
    }
    auto combined = SimpleTutorial::Create(engine, parts, 0.5f);
    int completedAt = -1;
    combined->Completed().Subscribe([&](Tutorial&) { completedAt = frame; });
    const std::size_t objects = engine.ObjectCount();
    combined->Execute();
    EXPECT_EQ(startedAt, std::vector<int>{0});
    Frames(10);
    finish[0]();
    Frames(1);
    EXPECT_EQ(startedAt.size(), 1u);  // the pause after the first
    Frames(31);
    ASSERT_EQ(startedAt.size(), 2u);
    EXPECT_GE(startedAt[1], 10 + 30);
    finish[1]();
    Frames(10);
    EXPECT_EQ(completedAt, -1);
    Frames(30);
    EXPECT_GE(completedAt, startedAt[1]);
    Frames(1);
    EXPECT_EQ(engine.ObjectCount(), objects);
}

}  // namespace
}  // namespace slicefall
