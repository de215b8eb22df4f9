/*
 * Starts the real scenes with four cutters, fills one to its maximum and keeps a second at half,
 * then compares the two through play, an earning of nothing, a real earning and a collection. The
 * fixture brings the game to the main scene and finds the pictures that belong to a given cutter.
 * The test is one sequence: later checks use the colour, the text and the balances left by earlier
 * steps, so its parts cannot be reordered freely.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "backends/sdl/SoftwareBackend.h"
#include "engine/data/DataFile.h"
#include "engine/render/Camera.h"
#include "engine/render/DrawList.h"
#include "engine/render/Renderer.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/scene/Screen.h"
#include "engine/ui/UiImage.h"
#include "engine/ui/UiText.h"
#include "game/look/GameShapes.h"
#include "game/playfield/cutters/Cutter.h"
#include "game/playfield/cutters/CutterFullLook.h"
#include "game/playfield/cutters/CutterHandle.h"
#include "game/playfield/cutters/CuttersSystem.h"
#include "game/playfield/cutters/PartMoneyEarner.h"
#include "game/progression/PrefKeys.h"
#include "game/screens/buttons/CollectButton.h"
#include "game/screens/effects/MoneyUIEffect.h"
#include "game/screens/play/CutterTileUI.h"
#include "game/screens/play/GamePlayPanel.h"
#include "game/screens/popups/UIManager.h"
#include "game/startup/GameScenes.h"
#include "game/tutorials/TutorialManager.h"
#include "TappedGame.h"

// A cutter filled to its MaxBalance says so on its tile and its blade, steadily, and its cuts'
// "+0" reads as full rather than as a fault.
namespace slicefall {
namespace {

using testing::TappedGame;

class FullCutter : public ::testing::Test {
  protected:
    // The preferences are written before the scenes are added and started, so start-up already
    // finds four cutters, finished tutorials and an answered consent. A failed assertion here
    // keeps the test body from running.
    void SetUp() override {
        game.engine.GetPrefs().SetInt(PrefKeys::ACTIVE_CUTTER_COUNT.name, 4);
        TutorialManager::SetHasBasicTutorialCompleted(game.engine, true);
        TutorialManager::SetHasCollectButtonTutorialCompleted(game.engine, true);
        game.engine.GetPrefs().SetInt(PrefKeys::CONSENT_ACTIVE.name, 1);
        GameScenes::Add(game.engine, std::make_shared<const DataFile>(DataFile::Load(
                                         std::filesystem::path(SLICEFALL_DATA_DIR) / "game.json")));
        game.engine.StartScene(GameScenes::STARTUP);
        ASSERT_TRUE(game.RunUntil(
            [this] { return game.engine.ActiveSceneName() == GameScenes::MAIN; }, 1.0f));
        game.Frames(2);
    }

    Cutter& CutterAt(int index) {
        return *CuttersSystem::Instance(game.engine)->Cutters().at(index);
    }
    // Tiles are matched by the cutter they point to rather than by position, so the order of the
    // panel's list does not matter. A cutter without a tile throws, which fails the test instead
    // of handing back a null.
    CollectButton& CollectOf(const Cutter& cutter) {
        for (const Ref<CutterTileUI>& tile :
             UIManager::Instance(game.engine)->GetGamePlayPanel()->Cutters()) {
            if (tile->GetCutter() == &cutter) {
                return *tile->CollectBtn();
            }
        }
        throw std::runtime_error("no tile for the cutter");
    }
    // The blade's pictures: the saw and the light behind it.
    static SpriteRenderer& Picture(const Cutter& cutter, ShapeName shape) {
        // Both pictures are sprite renderers on the same object, so the shape is what tells them
        // apart. The reference is to the live renderer, and its colour is read afresh at each
        // call.
        for (SpriteRenderer* picture : cutter.Handle()->Object().GetBehaviours<SpriteRenderer>()) {
            if (picture->GetShape() == shape) {
                return *picture;
            }
        }
        throw std::runtime_error("the blade draws no " + std::string(shape.View()));
    }
    // The collect button's coin, and the gauge over its face.
    UiImage& Coin(CollectButton& collect) {
        return *game.Object("Coin", &collect.Object()).GetBehaviour<UiImage>();
    }
    // The gauge is the second image on the button's own object. This depends on the order in which
    // the images were added: another one put before it would be read as the gauge.
    static UiImage& Gauge(const CollectButton& collect) {
        return *collect.Object().GetBehaviours<UiImage>().at(1);
    }
    void SaveScreenshot(const std::string& name) {
        // Draws the current state into an off-screen picture of the game's own screen size.
        // Nothing is compared with it; the file is there to be looked at.
        const Screen& screen = Screen::Of(game.engine);
        SoftwareBackend target(screen.width, screen.height,
                               std::string(SLICEFALL_DATA_DIR) + "/fonts/DejaVuSans.ttf");
        // The game's own art, as a player sees it.
        target.UseAtlas(SLICEFALL_ASSETS_DIR);
        DrawList list;
        Renderer::BuildDrawList(game.engine, list);
        target.Draw(list, Camera::Main(game.engine));
        target.SaveScreenshot(std::string(SLICEFALL_PICTURES_DIR) + "/" + name);
    }

    TappedGame game{3};
};

TEST_F(FullCutter, ShowsFullOnItsTileAndBladeUntilCollectedAndItsPlusZeroReadsAsFull) {
    Cutter& full = CutterAt(0);
    Cutter& earning = CutterAt(1);
    // Copied before any balance is changed, as the ordinary colour that the resting and the
    // collected blade are measured against below.
    const Color sawColor = Picture(earning, GameShapes::BLADE).GetColor();
    full.SetCollectedBalance(full.MaxBalance());
    // Half is well away from both the empty and the full look. The division drops a remainder, so
    // an odd maximum gives slightly less than half.
    earning.SetCollectedBalance(earning.MaxBalance() / 2);
    CollectButton& fullCollect = CollectOf(full);
    CollectButton& earningCollect = CollectOf(earning);
    // Two seconds of play, the glow breathing but never out, while the other cutter earns.
    for (int frame = 0; frame < 120; ++frame) {
        game.Frames(1);
        // Put back after each frame, because this cutter goes on cutting: left alone for 120
        // frames it could fill up and stop being the counterexample.
        earning.SetCollectedBalance(earning.MaxBalance() / 2);
        ASSERT_EQ(full.CurrentState(), Cutter::State::Wait);
        ASSERT_TRUE(fullCollect.ShowsFull()) << "frame " << frame;
        ASSERT_TRUE(full.GetBehaviour<CutterFullLook>()->Showing()) << "frame " << frame;
        // The glow's strength varies from frame to frame, so it is held to a lower bound and
        // checked in each frame; a single look at the end could miss a moment when it goes out.
        ASSERT_GT(Picture(full, GameShapes::GLOW).GetColor().a, 0.3f) << "frame " << frame;
        ASSERT_EQ(Picture(earning, GameShapes::GLOW).GetColor().a, 0.0f) << "frame " << frame;
        ASSERT_FALSE(earningCollect.ShowsFull()) << "frame " << frame;
    }
    game.Frames(1);

    // What a full cutter's cut shows: "+0" in white beside the full jar, smaller and softer
    // than an earning. An earning that comes while it is young and near makes it an earning's
    // text.
    const auto bladeAt = [](const Cutter& cutter) {
        const Vector3 at = cutter.Handle()->GetTransform().Position();
        return Vector2{at.x, at.y};
    };
    // Play may have left other money texts behind, so the check is for one more than before and
    // not for exactly one.
    const std::size_t before = game.engine.FindAll<MoneyUIEffect>().size();
    full.GetBehaviour<PartMoneyEarner>()->EarnMoney(0, bladeAt(full));
    const std::vector<MoneyUIEffect*> texts = game.engine.FindAll<MoneyUIEffect>();
    ASSERT_EQ(texts.size(), before + 1);
    // The new text is taken to be the last one found. The references below stay on this object,
    // and so show what the second earning does to it.
    MoneyUIEffect& nothing = *texts.back();
    const UiText& text = *nothing.Object().GetBehaviour<UiText>();
    const UiImage& jar = *nothing.Object().GetBehaviour<UiImage>();
    EXPECT_TRUE(nothing.ShowsNothingEarned());
    EXPECT_EQ(text.Text(), "+0");
    EXPECT_EQ(text.GetColor().r, 1.0f);
    EXPECT_EQ(text.GetColor().g, 1.0f);
    EXPECT_EQ(text.GetColor().b, 1.0f);
    EXPECT_FLOAT_EQ(text.GetColor().a, MoneyUIEffect::NOTHING_ALPHA);
    // Kept as a number now, because the same text changes its size when the earning of 25 arrives.
    const float zeroSize = text.FontSize();
    EXPECT_EQ(jar.GetShape(), GameShapes::ICON_MAX_BALANCE);
    EXPECT_FLOAT_EQ(jar.GetColor().a, MoneyUIEffect::NOTHING_ALPHA);
    SaveScreenshot("full-cutter-plus-zero.png");

    full.GetBehaviour<PartMoneyEarner>()->EarnMoney(25, bladeAt(full));
    // An unchanged count proves that the 25 went into the existing text and did not open a second
    // one beside it.
    ASSERT_EQ(game.engine.FindAll<MoneyUIEffect>().size(), before + 1);
    EXPECT_FALSE(nothing.ShowsNothingEarned());
    EXPECT_EQ(text.Text(), "+25");
    // Both sizes come from the same text, so their ratio is the scale for nothing earned, whatever
    // the font size is.
    EXPECT_FLOAT_EQ(zeroSize, MoneyUIEffect::NOTHING_SIZE * text.FontSize());
    EXPECT_EQ(text.GetColor().a, 1.0f);
    EXPECT_EQ(jar.GetColor().a, 0.0f);
    game.Frames(1);

    // Full: the gauge fills the button and the coin is the full jar; half: half a gauge and
    // the coin. The saw rests in a warmer, dimmer colour.
    EXPECT_EQ(Coin(fullCollect).GetShape(), GameShapes::ICON_MAX_BALANCE);
    EXPECT_EQ(Coin(earningCollect).GetShape(), GameShapes::COIN);
    EXPECT_EQ(Gauge(fullCollect).AreaMax().x, 1.0f);
    // Compared with the balance as it stands now, not with 0.5: frames have run since the last
    // reset and the cutter may have earned in them.
    EXPECT_NEAR(
        Gauge(earningCollect).AreaMax().x,
        static_cast<float>(earning.CollectedBalance()) / static_cast<float>(earning.MaxBalance()),
        1e-5f);
    EXPECT_LT(Gauge(earningCollect).AreaMax().x, 1.0f);
    EXPECT_EQ(Picture(full, GameShapes::BLADE).GetColor(), CutterFullLook::Resting(sawColor));
    EXPECT_EQ(Picture(earning, GameShapes::BLADE).GetColor(), sawColor);
    SaveScreenshot("full-cutter.png");

    // Collected: back to an earning cutter's look.
    ASSERT_TRUE(game.TapWidget(fullCollect.Object()));
    game.Frames(2);
    EXPECT_EQ(full.CollectedBalance(), 0);
    EXPECT_FALSE(fullCollect.ShowsFull());
    EXPECT_FALSE(full.GetBehaviour<CutterFullLook>()->Showing());
    EXPECT_EQ(Picture(full, GameShapes::GLOW).GetColor().a, 0.0f);
    EXPECT_EQ(Picture(full, GameShapes::BLADE).GetColor(), sawColor);
    EXPECT_EQ(Coin(fullCollect).GetShape(), GameShapes::COIN);
    EXPECT_EQ(Gauge(fullCollect).AreaMax().x, 0.0f);
}

}  // namespace
}  // namespace slicefall
