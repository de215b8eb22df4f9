/*
 * Checks how one named scene replaces another. The fixture registers two scenes whose builders add
 * an object with a probe, and probes and builder write to one journal, so its lines give the order
 * of teardown, building and start. A load is only a request until the current step ends.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/scene/Engine.h"
#include "support/Frame.h"

namespace slicefall {
namespace {

using testing::kFrame;

struct Journal {
    std::vector<std::string> lines;
};

class Probe : public Behaviour {
  public:
    // Set after AddBehaviour returns, which is early enough because the first hook to use it runs
    // in a later step. It must be set before then, as neither hook checks for null.
    Journal* journal = nullptr;

  protected:
    void OnStart() override { journal->lines.push_back(Object().Name() + " start"); }
    void OnDestroy() override { journal->lines.push_back(Object().Name() + " destroy"); }
};

class Scenes : public ::testing::Test {
  protected:
    Scenes() {
        // Registering only stores the builder; it runs when the scene is started or loaded.
        engine.AddScene("First", [this](Engine& e) { Add(e, "first"); });
        engine.AddScene("Second", [this](Engine& e) {
            journal.lines.push_back("build second");
            Add(e, "second");
        });
    }
    void Add(Engine& e, const std::string& name) {
        e.CreateObject(name).AddBehaviour<Probe>().journal = &journal;
    }

    Journal journal;  // outlives the engine, whose teardown still writes to it
    Engine engine;
};

TEST_F(Scenes, ALoadReplacesAllButSurvivorsAtTheEndOfTheFrame) {
    engine.StartScene("First");
    SceneObject& keeper = engine.CreateObject("keeper");
    keeper.AddBehaviour<Probe>().journal = &journal;
    keeper.SetSurvivesSceneChange(true);
    engine.Step(kFrame);
    journal.lines.clear();

    engine.LoadScene("Second");
    EXPECT_EQ(engine.ActiveSceneName(), "First");
    engine.Step(kFrame);
    // The old scene is gone before the new one is built; the survivor stays.
    EXPECT_EQ(journal.lines, (std::vector<std::string>{"first destroy", "build second"}));
    EXPECT_EQ(engine.ActiveSceneName(), "Second");
    EXPECT_TRUE(keeper.Life().IsAlive());
    // The new scene was built at the end of the previous step, so its behaviours start only in
    // this one.
    engine.Step(kFrame);
    EXPECT_EQ(journal.lines.back(), "second start");
}

TEST_F(Scenes, AnUnknownNameIsReportedAndChangesNothing) {
    engine.StartScene("First");
    engine.LoadScene("Nowhere");
    engine.Step(kFrame);
    EXPECT_TRUE(engine.GetLog().Contains("no scene named 'Nowhere'"));
    EXPECT_EQ(engine.ActiveSceneName(), "First");
    // A single start line and no destroy line: the failed load neither tore down nor rebuilt the
    // running scene.
    EXPECT_EQ(journal.lines, std::vector<std::string>{"first start"});
}

}  // namespace
}  // namespace slicefall
