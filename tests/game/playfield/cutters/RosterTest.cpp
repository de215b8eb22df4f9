/*
 * Checks how the roster unlocks cutters as levels are completed, and how it restores them from the
 * stored count. MakeRoster creates the cutters first and then a CuttersSystem that holds pointers
 * to them, together with a marker that shows the next unlock. Completing levels through
 * SystemManager drives the roster, which activates a cutter, stores the count, announces it and
 * moves the marker. A last test, without a roster, covers the pulse of a tapped cutter.
 */
#include "CutterFixture.h"
#include "engine/render/TextMesh.h"
#include "game/playfield/cutters/CuttersSystem.h"
#include "game/playfield/cutters/CutterTapEffector.h"
#include "game/playfield/cutters/PartLockEffect.h"
#include "game/progression/PrefManager.h"

namespace slicefall::testing {
namespace {

class Roster : public CutterFixture {
  protected:
    // Four cutters unlocking at levels 2, 4 and 5.
    CuttersSystem& MakeRoster() {
        std::vector<Cutter*> cutters;
        for (int i = 0; i < 4; ++i) {
            CutterData data;
            data.index = i;
            data.position = {0, 3.0f * static_cast<float>(i)};
            data.width = 4;
            data.tables = {FlatTable("Speed", 5), FlatTable("Earnings", 1),
                           FlatTable("MaxBalance", 10)};
            // These cutters are not switched on here, unlike those from MakeCutter, so the active
            // flags show what the roster did.
            cutters.push_back(&engine.Instantiate<Cutter>(
                CutterTemplateBuilder::MakeCutterTemplate(data, CutterParts{}), nullptr,
                {data.position.x, data.position.y, 0}));
        }
        // The build function runs inside Instantiate, so marker_ is set by the time MakeRoster
        // returns. The cutter list is captured by copy and does not depend on the local vector.
        const Template source{"Roster", [this, cutters](SceneObject& root) {
                                  SceneObject& marker = engine.CreateObject("Lock");
                                  auto& text = marker.AddBehaviour<TextMesh>();
                                  auto& lock = marker.AddBehaviour<PartLockEffect>();
                                  lock.SetText(&text);
                                  marker_ = &lock;
                                  auto& roster = root.AddBehaviour<CuttersSystem>();
                                  roster.SetCutters(cutters);
                                  // There is one level fewer than there are cutters: entry i
                                  // unlocks cutter i + 1, as the first cutter is free from the
                                  // start.
                                  roster.SetCutterUnlockLevels({2, 4, 5});
                                  roster.SetLockEffect(&lock);
                                  roster.SetUnlockParticleEffect({"Unlock Effect", nullptr});
                              }};
        return engine.Instantiate<CuttersSystem>(source, nullptr, {});
    }

    std::vector<bool> ActiveFlags(const CuttersSystem& roster) {
        std::vector<bool> flags;
        for (Cutter* cutter : roster.Cutters()) {
            flags.push_back(cutter->Active());
        }
        return flags;
    }

    // Kept here: the marker hides itself once every cutter is unlocked.
    PartLockEffect& Marker() { return *marker_; }
    PartLockEffect* marker_ = nullptr;

    // The effect is found by name among the root objects, so a copy placed under a parent would
    // not be counted.
    int UnlockEffects() {
        int count = 0;
        for (SceneObject* root : engine.RootObjects()) {
            count += root->Name() == "Unlock Effect";
        }
        return count;
    }

    // A fresh save plays level 1, so completing n levels from there leads to level n + 1.
    void CompleteLevels(int count) {
        for (int i = 0; i < count; ++i) {
            SystemManager::SetLevelProgress(engine, 1.0f);
            SystemManager::CompleteLevel(engine);
        }
    }
};

TEST_F(Roster, AFreshSaveUnlocksOnlyTheFirstCutter) {
    CuttersSystem& roster = MakeRoster();
    EXPECT_EQ(CuttersSystem::Instance(engine), &roster);
    EXPECT_EQ(ActiveFlags(roster), (std::vector<bool>{true, false, false, false}));
    // Cutter 1 is next, and the marker takes both its position and its level, entry 0 of the
    // unlock list.
    EXPECT_EQ(roster.NextUnlockPart(), roster.Cutters()[1]);
    EXPECT_EQ(Marker().GetTransform().Position(), roster.Cutters()[1]->GetTransform().Position());
    EXPECT_EQ(Marker().GetBehaviour<TextMesh>()->Text(), "Unlock Level 2");
}

TEST_F(Roster, LevelCompletionsUnlockOneCutterAtTheirLevel) {
    CuttersSystem& roster = MakeRoster();
    std::vector<int> activated;
    // Subscribed after the roster has started, so the first cutter's activation is not recorded
    // and the list begins with index 1.
    CuttersSystem::CutterActivated(engine).Subscribe(
        [&](Cutter& cutter) { activated.push_back(cutter.Index()); });

    CompleteLevels(1);  // now playing level 2
    EXPECT_EQ(ActiveFlags(roster), (std::vector<bool>{true, true, false, false}));
    EXPECT_EQ(PrefManager::GetInt(engine, "ActiveCutterCount", 0), 2);
    EXPECT_EQ(activated, (std::vector<int>{1}));
    EXPECT_EQ(Marker().GetBehaviour<TextMesh>()->Text(), "Unlock Level 4");
    EXPECT_EQ(UnlockEffects(), 0);
    // The effect comes later than the unlock. It is absent after 17 frames and present after 19,
    // which places the delay between 0.283 and 0.317 s.
    Run(17);  // 0.283 s
    EXPECT_EQ(UnlockEffects(), 0);
    Run(2);
    EXPECT_EQ(UnlockEffects(), 1);

    CompleteLevels(1);  // level 3: below 4, nothing
    EXPECT_EQ(activated.size(), 1u);
    // Level 4 unlocks cutter 2 and level 5 cutter 3; level 6 has none left. The marker then has
    // nothing to show and hides.
    CompleteLevels(3);  // levels 4, 5, 6: one unlock each time it is due
    EXPECT_EQ(activated, (std::vector<int>{1, 2, 3}));
    EXPECT_EQ(roster.NextUnlockPart(), nullptr);
    EXPECT_FALSE(Marker().Object().ActiveSelf());
    CompleteLevels(2);
    EXPECT_EQ(activated.size(), 3u);
}

// One restart: the stored number of unlocked cutters, the flags it should give, and the index of
// the next cutter to unlock.
struct RestartRow {
    int stored;
    std::vector<bool> active;
    int next;  // -1: none
};

class RosterRestart : public Roster, public ::testing::WithParamInterface<RestartRow> {};

TEST_P(RosterRestart, ARestartRestoresTheStoredCount) {
    // The count must be stored before the roster is made, because the roster takes it over when it
    // starts.
    PrefManager::SetInt(engine, "ActiveCutterCount", GetParam().stored);
    CuttersSystem& roster = MakeRoster();
    EXPECT_EQ(ActiveFlags(roster), GetParam().active);
    Cutter* expected = GetParam().next < 0 ? nullptr : roster.Cutters()[GetParam().next];
    EXPECT_EQ(roster.NextUnlockPart(), expected);
    EXPECT_EQ(Marker().Object().ActiveSelf(), expected != nullptr);
    // Six completions lead to level 7, past the last unlock level of 5. The row with 3 stored
    // still has one cutter to unlock on the way; the others have none.
    CompleteLevels(6);  // nothing to unlock past the end, and no failure
    EXPECT_EQ(engine.GetLog().Count("Exception"), 0u);
}

// A count above the roster (only foreign data holds one) unlocks them all and no more.
INSTANTIATE_TEST_SUITE_P(Counts, RosterRestart,
                         ::testing::Values(RestartRow{3, {true, true, true, false}, 3},
                                           RestartRow{4, {true, true, true, true}, -1},
                                           RestartRow{9, {true, true, true, true}, -1}));

TEST_F(Roster, TapPulseRestartsFromTheCurrentScale) {
    Cutter& cutter = MakeCutter(0, {0, 0}, 4, 5, 1, 10);
    auto& tap = *cutter.GetBehaviour<CutterTapEffector>();
    auto scale = [&] { return cutter.GetTransform().LocalScale().x; };
    Run(1);
    tap.Tap();
    EXPECT_NEAR(scale(), 1.0f + 2.0f / 60.0f, 1e-5f);  // the first step runs inside Tap
    // A second tap on the way up goes on from there: up to 1.07 (reached inside the next frame,
    // which then starts down again) and back to exactly 1, 2 units a second.
    tap.Tap();
    // A frame changes the scale by 2 / 60, about 0.033. The values are 1.0667, 1.0367, 1.0033, 1
    // and 1: the fourth would fall below 1 and is held there. A pulse that began again from 1
    // would show 1.0333 in first place instead.
    const float expected[] = {1.0f + 4.0f / 60.0f, 1.07f - 2.0f / 60.0f, 1.07f - 4.0f / 60.0f, 1.0f,
                              1.0f};
    for (const float value : expected) {
        EXPECT_NEAR(scale(), value, 1e-5f);
        EXPECT_LE(scale(), 1.07f);
        Run(1);
    }
}

}  // namespace
}  // namespace slicefall::testing
