#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

#include "BrowserTextOfSave.h"
#include "app/GameAssembly.h"
#include "app/SimulatedAdsSetup.h"
#include "backends/web/BrowserPrefStore.h"
#include "backends/web/BrowserSaveText.h"
#include "engine/core/Log.h"
#include "engine/scene/Engine.h"
#include "game/progression/PrefKeys.h"
#include "game/startup/AutoPlayer.h"
#include "game/startup/PlayerPolicy.h"
#include "support/Frame.h"
#include "support/PageStorage.h"
#include "support/TestBackends.h"

namespace slicefall {
namespace {

const std::filesystem::path kLevel12Save =
    std::filesystem::path(SLICEFALL_TEST_DATA) / "level12-six-cutters.db";

// The browser takes keys the game does not use out of its save at each start, so a key the game
// writes but IsGameKey does not know would be lost at every reload. A bot plays a fresh game and
// the level-12 save for some minutes each (consent, lessons, purchases, videos, an offline
// reward): every key written is one the next start keeps.
TEST(BrowserSave, EveryKeyAPlayedGameWritesIsKeptByTheNextStart) {
    for (const bool fresh : {true, false}) {
        SCOPED_TRACE(fresh ? "fresh game" : "level 12");
        testing::PageStorage page;
        if (!fresh) {
            page.save = testing::BrowserTextOf(kLevel12Save);
        }
        const auto open = [&](Log& log) {
            return std::make_unique<BrowserPrefStore>(
                std::make_unique<testing::FakeBrowserStorage>(page), log, [] { return 0.0; },
                PrefKeys::IsGameKey);
        };
        {
            Engine engine(3);
            engine.GetClock().SetOffsetSeconds(fresh ? 0.0 : 3600.0);
            GameBackends backends = testing::TestBackends(SimulatedAdsSetup::Backend(true, true));
            backends.openSave = [&](Engine& on) { return open(on.GetLog()); };
            GameAssembly game(engine, std::move(backends));
            game.Start(PlayerPolicy{});
            testing::RunFrames(engine, 4 * 3600);
            engine.Quit();
        }
        const BrowserSaveText::Entries written = BrowserSaveText::Decode(*page.save);
        EXPECT_GT(written.size(), fresh ? 10u : 20u);
        for (const auto& [key, entry] : written) {
            EXPECT_TRUE(PrefKeys::IsGameKey(key)) << key << " would be set aside at the next start";
        }
        Log next;
        open(next);
        EXPECT_FALSE(page.unused.has_value());
        for (const Log::Line& line : next.Lines()) {
            EXPECT_NE(line.level, Log::Level::Warning) << line.text;
        }
    }
}

}  // namespace
}  // namespace slicefall
