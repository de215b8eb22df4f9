/*
 * Checks that a game resized while it runs looks the same as one started at the new size. Each
 * test first runs a reference game at the target size, keeps what it draws as a Placement, and
 * lets that game end. It then starts a second game at the old size, writes the new size into
 * Screen, plays one frame and compares the two. Both games must have played the same number of
 * frames when they are compared, or animation alone would move things apart.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <limits>
#include <map>
#include <memory>
#include <string>

#include "app/SimulatedAdsSetup.h"
#include "engine/data/DataFile.h"
#include "engine/render/Camera.h"
#include "engine/render/DrawList.h"
#include "engine/render/Renderer.h"
#include "engine/scene/Screen.h"
#include "engine/ui/RectTransform.h"
#include "game/ads/AdsManager.h"
#include "game/playfield/common/CameraController.h"
#include "game/progression/PrefManager.h"
#include "game/screens/popups/ConsentPanel.h"
#include "game/startup/GameScenes.h"
#include "game/startup/MainSceneBuilder.h"
#include "game/tutorials/core/SharedUIManager.h"
#include "game/tutorials/TutorialManager.h"
#include "TappedGame.h"

namespace slicefall {
namespace {

const std::filesystem::path kGameData = std::filesystem::path(SLICEFALL_DATA_DIR) / "game.json";

struct Size {
    int width, height;
};
struct Resize {
    Size from, to;
};

// GoogleTest finds this operator through the argument's namespace and prints a failing case as,
// say, "540x960 to 360x640" instead of raw bytes.
std::ostream& operator<<(std::ostream& out, const Resize& r) {
    return out << r.from.width << "x" << r.from.height << " to " << r.to.width << "x"
               << r.to.height;
}

// Climbs to the root, putting each ancestor's name in front, so the path reads from the root down.
std::string PathOf(const SceneObject& object) {
    std::string path = object.Name();
    for (const Transform* t = object.GetTransform().Parent(); t != nullptr; t = t->Parent()) {
        path = t->Object().Name() + "/" + path;
    }
    return path;
}

// The climb starts at the object itself, so an object bearing the name counts as below it.
bool Below(const SceneObject& object, const std::string& name) {
    for (const Transform* t = &object.GetTransform(); t != nullptr; t = t->Parent()) {
        if (t->Object().Name() == name) {
            return true;
        }
    }
    return false;
}

// Where each screen item of a frame is drawn, by its object's path and its place among that
// object's items.
using Placement = std::map<std::string, DrawItem>;

// Builds the draw list for the engine's present state and files the kept screen items under keys
// that a second engine can reproduce.
Placement Place(Engine& engine, const std::function<bool(const SceneObject&)>& keep) {
    DrawList list;
    Renderer::BuildDrawList(engine, list);
    Placement placed;
    std::map<std::string, int> seen;
    for (const DrawItem& item : list.items) {
        // The null test has to come before keep, which is handed a reference to the object.
        if (item.space != DrawItem::Space::Screen || item.object == nullptr ||
            !keep(*item.object)) {
            continue;
        }
        const std::string path = PathOf(*item.object);
        // The count starts at 0 for a new path, so two items of one object become "path#0" and
        // "path#1". Siblings with equal names share one count, so keys match between two games as
        // long as both draw in the same order.
        placed[path + "#" + std::to_string(seen[path]++)] = item;
    }
    return placed;
}

// The resized game draws every kept item where a game started at that size draws it.
void ExpectSamePlaces(const Placement& resized, const Placement& fresh) {
    // An empty reference would let the loop below pass without comparing anything. The assertion
    // leaves this helper alone; the calling test goes on.
    ASSERT_FALSE(fresh.empty());
    // The loop walks the reference's keys, so an item drawn in the resized game alone shows up
    // here as a difference in count.
    EXPECT_EQ(resized.size(), fresh.size());
    for (const auto& [key, want] : fresh) {
        const auto found = resized.find(key);
        if (found == resized.end()) {
            // Not fatal, so one run reports all the missing items.
            ADD_FAILURE() << key << " is not drawn after the resize";
            continue;
        }
        const DrawItem& got = found->second;
        const float tolerance = 0.01f;
        EXPECT_NEAR(got.position.x, want.position.x, tolerance) << key;
        EXPECT_NEAR(got.position.y, want.position.y, tolerance) << key;
        EXPECT_NEAR(got.size.x, want.size.x, tolerance) << key;
        EXPECT_NEAR(got.size.y, want.size.y, tolerance) << key;
        EXPECT_NEAR(got.textSize, want.textSize, tolerance) << key;
    }
}

// The whole game from its start-up scene, on an in-memory save.
class Started : public testing::TappedGame {
  public:
    explicit Started(Size size) : TappedGame(7) {
        // The size is set before the game is assembled and started, so the first layout already
        // uses it.
        Screen::Of(engine) = {size.width, size.height};
        Assemble(testing::TestBackends(SimulatedAdsSetup::Backend(false, false)));
        Start();
    }
    ConsentPanel& Consent() {
        ConsentPanel& consent = SharedUIManager::GetConsentPanel(engine);
        // Waits up to two seconds of game time for the panel to settle. A timeout is recorded as a
        // failure, yet the panel is still returned.
        EXPECT_TRUE(RunUntil([&] { return Settled(consent); }, 2.0f));
        return consent;
    }
};

class ResizeTest : public ::testing::TestWithParam<Resize> {};

TEST_P(ResizeTest, TheConsentQuestionLaysOutAgainAndYesIsWhereTheNewLayoutPutsIt) {
    const Resize resize = GetParam();
    const auto consent = [](const SceneObject& object) {
        return Below(object, "Consent Panel") || Below(object, "Title Screen");
    };
    Placement fresh;
    // The block ends the reference game before the resized one starts; the placement and the tap
    // point outlive it.
    Vector2 yes;
    {
        Started game(resize.to);
        SceneObject& button = game.Object("Yes Button", &game.Consent().Object());
        // Measured at the new size and tapped later in the resized game, so a button still
        // reacting at its old place would miss the tap.
        yes = testing::TappedGame::CentreOf(button);
        game.Frames(1);  // as many as the resized game plays
        fresh = Place(game.engine, consent);
    }
    Started game(resize.from);
    game.Consent();
    // Writing the size is all that signals the resize; the next frame has to lay everything out
    // again.
    Screen::Of(game.engine) = {resize.to.width, resize.to.height};
    game.Frames(1);
    ExpectSamePlaces(Place(game.engine, consent), fresh);
    // A tap alone, with nothing asked of the rectangles first: they must already be laid out.
    game.TapAt(yes);
    EXPECT_TRUE(AdsManager::HaveSetupConsent(game.engine)) << "Yes at " << yes.x << ", " << yes.y;
    // The answer also has to carry the game on to the main scene, which shows the tap did its
    // whole work.
    EXPECT_TRUE(
        game.RunUntil([&] { return game.engine.ActiveSceneName() == GameScenes::MAIN; }, 3.0f));
}

// The main screen: its bars and fixed widgets, and the camera's scroll limits.
class Playing : public testing::TappedGame {
  public:
    // Builds the main scene directly, without the start-up scene. The preferences are written
    // first, so the scene finds six cutters and both lessons done from its first frame.
    explicit Playing(Size size) : TappedGame(7) {
        Screen::Of(engine) = {size.width, size.height};
        PrefManager::SetInt(engine, "ActiveCutterCount", 6);
        TutorialManager::SetHasBasicTutorialCompleted(engine, true);
        TutorialManager::SetHasCollectButtonTutorialCompleted(engine, true);
        MainSceneBuilder::Build(engine, DataFile::Load(kGameData).Root());
        Frames(2);
    }
    // Needs a built scene: neither the main camera nor its controller is checked for null.
    CameraController& Controller() {
        return *Camera::Main(engine)->Object().GetBehaviour<CameraController>();
    }
};

TEST_P(ResizeTest, TheMainScreenLaysOutAgainAndTheCameraKeepsItsLimitsForTheNewSize) {
    const Resize resize = GetParam();
    // What scrolls with the playfield, or comes and goes with play, is left out.
    const auto fixed = [](const SceneObject& object) {
        // The three excluded groups are tested by name up the whole parent chain, so everything
        // nested in them drops out too.
        return Below(object, "Game Play Panel") && !Below(object, "Cutter Tiles") &&
               !Below(object, "Flying Coins") && !Below(object, "Money Counter");
    };
    Placement fresh;
    Vector2 limits;
    float orthographic = 0.0f;
    {
        Playing game(resize.to);
        // With the two frames of the constructor this makes three, the same count the resized game
        // has played when it is compared.
        game.Frames(1);
        fresh = Place(game.engine, fixed);
        limits = game.Controller().MinAndMaxY();
        orthographic = Camera::Main(game.engine)->OrthographicSize();
    }
    Playing game(resize.from);
    Screen::Of(game.engine) = {resize.to.width, resize.to.height};
    game.Frames(1);
    ExpectSamePlaces(Place(game.engine, fixed), fresh);
    EXPECT_FLOAT_EQ(Camera::Main(game.engine)->OrthographicSize(), orthographic);
    // The limits are compared within a small tolerance, while the camera size above must agree to
    // within float rounding.
    EXPECT_NEAR(game.Controller().MinAndMaxY().x, limits.x, 1e-4f);
    EXPECT_NEAR(game.Controller().MinAndMaxY().y, limits.y, 1e-4f);
}

// Down and up, portrait to portrait (the same canvas units at another scale), and turned.
INSTANTIATE_TEST_SUITE_P(Sizes, ResizeTest,
                         ::testing::Values(Resize{{540, 960}, {360, 640}},
                                           Resize{{360, 640}, {540, 960}},
                                           Resize{{540, 960}, {1280, 720}},
                                           Resize{{1280, 720}, {1080, 1920}}),
                         [](const auto& param) {
                             // Gives names such as "540x960To360x640", made of letters and digits
                             // alone as GoogleTest asks, and different for each pair.
                             const Resize& r = param.param;
                             return std::to_string(r.from.width) + "x" +
                                    std::to_string(r.from.height) + "To" +
                                    std::to_string(r.to.width) + "x" + std::to_string(r.to.height);
                         });

}  // namespace
}  // namespace slicefall
