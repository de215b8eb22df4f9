#include <gtest/gtest.h>

#include <string>

#include "engine/core/Log.h"
#include "engine/scene/Engine.h"
#include "game/playfield/cutters/CuttersSystem.h"
#include "game/tutorials/TutorialManager.h"
#include "support/Frame.h"

namespace slicefall {
namespace {

using testing::kFrame;

std::size_t Errors(const Log& log) {
    std::size_t errors = 0;
    for (const Log::Line& line : log.Lines()) {
        errors += line.level == Log::Level::Error ? 1 : 0;
    }
    return errors;
}

// Without a cutter to point at, the basic lesson fails with an error and ends; the game goes on
// and the lesson is not marked done.
TEST(BasicTutorialWithoutCutters, FailsWithAnErrorAndEnds) {
    const struct {
        const char* name;
        bool roster;
        const char* error;
    } cases[] = {{"no roster", false, "needs a cutter roster"},
                 {"empty roster", true, "no cutters"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Engine engine;
        if (c.roster) {
            engine.CreateObject("Cutters").AddBehaviour<CuttersSystem>();
        }
        auto& manager = engine.CreateObject("Tutorials").AddBehaviour<TutorialManager>();
        for (int i = 0; i < 60; ++i) {
            engine.Step(kFrame);
        }
        EXPECT_TRUE(engine.GetLog().Contains(c.error));
        EXPECT_EQ(Errors(engine.GetLog()), 1u) << "it failed once and ended";
        EXPECT_FALSE(TutorialManager::HasBasicTutorialCompleted(engine));
        // The failed lesson never completes, so the runner keeps it as the one showing.
        EXPECT_TRUE(manager.ShowingTutorial());
    }
}

}  // namespace
}  // namespace slicefall
