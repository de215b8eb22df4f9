/*
 * Builds the main scene at several window sizes with one to six cutters, scrolls it by finger
 * drags to both ends, and checks that widgets, texts, blade tracks and bars keep out of each
 * other's way. Game prepares and moves the scene, and its Look turns what is on screen into a View
 * of pixel boxes that the Check functions compare. TextMeasure supplies text widths from the font
 * itself. The View taken at the lower limit and the one at the upper limit are paired widget by
 * widget at the end, so both must list the same objects in the same order.
 */
#include <SDL_ttf.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cctype>
#include <cmath>
#include <filesystem>
#include <limits>
#include <string>
#include <vector>

#include "backends/sdl/SoftwareBackend.h"
#include "engine/data/DataFile.h"
#include "engine/render/Camera.h"
#include "engine/render/DrawList.h"
#include "engine/render/Renderer.h"
#include "engine/scene/Screen.h"
#include "engine/ui/Button.h"
#include "engine/ui/UiImage.h"
#include "engine/ui/UiText.h"
#include "game/playfield/common/CameraController.h"
#include "game/playfield/cutters/Cutter.h"
#include "game/playfield/cutters/CuttersSystem.h"
#include "game/progression/PrefManager.h"
#include "game/screens/play/CutterTileUI.h"
#include "game/screens/play/GamePlayPanel.h"
#include "game/screens/play/RewardTile.h"
#include "game/screens/popups/UIManager.h"
#include "game/screens/widgets/ExpandButton.h"
#include "game/startup/MainSceneBuilder.h"
#include "game/tutorials/TutorialManager.h"
#include "TappedGame.h"

namespace slicefall {
namespace {

using testing::TappedGame;

const std::filesystem::path kData = std::filesystem::path(SLICEFALL_DATA_DIR) / "game.json";
// The game's own font: widths and sizes as the player sees them.
const std::filesystem::path kFont = std::filesystem::path(SLICEFALL_ASSETS_DIR) / "GameFont.otf";
// Touching edges do not overlap.
constexpr float kSlack = 0.5f;
// Applies to the em of the text, which EmPixels derives from the line height, and not to the line
// height itself.
constexpr float kMinTextPixels = 9.0f;

// Screen pixels, from the bottom-left.
struct Box {
    float left = 0, bottom = 0, right = 0, top = 0;

    // True as well for a box turned inside out, which is what Clip leaves when two boxes do not
    // meet: its width or height is then negative.
    bool Empty() const { return right - left <= kSlack || top - bottom <= kSlack; }
    // The shared part must exceed the slack in both directions. Spans 0..10 and 9.6..20 share 0.4
    // and do not count as overlapping; 0..10 and 9..20 share 1 and do, if the other direction
    // agrees. An inside-out box overlaps nothing.
    bool Overlaps(const Box& other) const {
        return std::min(right, other.right) - std::max(left, other.left) > kSlack &&
               std::min(top, other.top) - std::max(bottom, other.bottom) > kSlack;
    }
    bool Inside(const Box& outer) const {
        return left >= outer.left - kSlack && right <= outer.right + kSlack &&
               bottom >= outer.bottom - kSlack && top <= outer.top + kSlack;
    }
    // The result is not put right when the boxes are apart: bottom 20, top 50 clipped to a
    // playfield that starts at 100 gives bottom 100, top 50. Empty and Overlaps both cope with
    // that.
    Box Clip(const Box& to) const {
        return {std::max(left, to.left), std::max(bottom, to.bottom), std::min(right, to.right),
                std::min(top, to.top)};
    }
};

std::ostream& operator<<(std::ostream& out, const Box& b) {
    return out << "[" << b.left << ".." << b.right << " x " << b.bottom << ".." << b.top << "]";
}

// Corners 0 and 2 lie opposite each other, so they are enough for the box. Taking the smaller and
// larger of each coordinate keeps it in order even for a mirrored rectangle.
Box BoxOf(const RectTransform& rect) {
    const auto c = rect.GetWorldCorners();
    return {std::min(c[0].x, c[2].x), std::min(c[0].y, c[2].y), std::max(c[0].x, c[2].x),
            std::max(c[0].y, c[2].y)};
}

// The walk starts at the object itself, so an object counts as below itself.
bool Below(const SceneObject& object, const SceneObject& ancestor) {
    for (const Transform* t = &object.GetTransform(); t != nullptr; t = t->Parent()) {
        if (&t->Object() == &ancestor) {
            return true;
        }
    }
    return false;
}

// Parents come before their children and inactive objects are included. For an unchanged tree the
// order is the same each time, which the pairing of two views by index depends on.
void Collect(SceneObject& object, std::vector<SceneObject*>& out) {
    out.push_back(&object);
    for (Transform* child : object.GetTransform().Children()) {
        Collect(child->Object(), out);
    }
}

// Widths of drawn text, with the font the game draws with.
class TextMeasure {
  public:
    // A font that cannot be opened is reported as a test failure and leaves the font null. Width
    // then measures nothing but spacing, so the null is never passed to the font library.
    TextMeasure() {
        if (TTF_Init() != 0) {
            ADD_FAILURE() << TTF_GetError();
            return;
        }
        TTF_Font* font = TTF_OpenFont(kFont.c_str(), kPoints);
        if (font == nullptr) {
            ADD_FAILURE() << TTF_GetError();
            return;
        }
        // The game opens fonts by line height, as the painter does.
        _pointsPerLine = static_cast<float>(kPoints) / static_cast<float>(TTF_FontHeight(font));
        _font = font;
    }
    // The font has to be closed before the library is shut down.
    ~TextMeasure() {
        if (_font != nullptr) {
            TTF_CloseFont(_font);
        }
        TTF_Quit();
    }
    // The em of a line this many pixels high.
    float EmPixels(float lineHeight) const { return lineHeight * _pointsPerLine; }
    // The text is measured once at 96 points and scaled down. A text 480 pixels wide there, on a
    // line whose em is 12 pixels, comes to 480 * 12 / 96 = 60 pixels, and the painter's extra
    // spacing is added to that.
    float Width(const std::string& text, float lineHeight) const {
        int width = 0;
        if (_font != nullptr) {
            TTF_SizeUTF8(_font, text.c_str(), &width, nullptr);
        }
        const float points = std::round(EmPixels(lineHeight));
        float spacing = 0.0f;
        // As the painter spaces a line: a pixel between the characters of small text, and room
        // either side of a decimal point.
        if (points < 14.0f && !text.empty()) {
            spacing += static_cast<float>(text.size() - 1);
        }
        // Starts at the second character and stops before the last, so both neighbours exist.
        // Writing i + 1 < size also keeps an empty text from wrapping the unsigned size around.
        for (std::size_t i = 1; i + 1 < text.size(); ++i) {
            if (text[i] == '.' && std::isdigit(static_cast<unsigned char>(text[i - 1])) != 0 &&
                std::isdigit(static_cast<unsigned char>(text[i + 1])) != 0) {
                // At 12 points 0.08 * 12 rounds to 1, so a decimal point adds 2 pixels; at 20
                // points 1.6 rounds to 2 and adds 4.
                spacing += 2.0f * std::max(1.0f, std::round(0.08f * points));
            }
        }
        return static_cast<float>(width) * EmPixels(lineHeight) / kPoints + spacing;
    }

  private:
    // Large on purpose: the library gives whole pixels, and scaling down from 96 points shrinks
    // that rounding error too.
    static constexpr int kPoints = 96;
    TTF_Font* _font = nullptr;
    float _pointsPerLine = 1.0f;
};

struct Size {
    int width, height;
};

// The screen's size belongs to each game's engine.
class LayoutTest : public ::testing::TestWithParam<Size> {};

// One view of the screen at a scroll limit.
struct View {
    float cameraY = 0;
    Box screen, playfield;  // the whole screen; the part between the bars
    // Kept in the order of the walk through the panel, which makes an index mean the same widget
    // in two views of one game.
    std::vector<std::pair<SceneObject*, Box>> widgets;
    // In the order of the active cutters, so the first entry is the first cutter's track. The
    // boxes are not clipped to the playfield here.
    std::vector<Box> tracks;
};

class Game : public TappedGame {
  public:
    // Screen size, cutter count, level, money and tutorials are all set before the scene is built
    // from them. The money is the largest 32-bit value, 2147483647, to give its label a long
    // number to fit.
    Game(Size size, int cutters) : TappedGame(7) {
        Screen::Of(engine) = {size.width, size.height};
        PrefManager::SetInt(engine, "ActiveCutterCount", cutters);
        PrefManager::SetInt(engine, "CompletedLevel", 98);
        PrefManager::SetInt(engine, "Money", std::numeric_limits<std::int32_t>::max());
        TutorialManager::SetHasBasicTutorialCompleted(engine, true);
        TutorialManager::SetHasCollectButtonTutorialCompleted(engine, true);
        const DataFile data = DataFile::Load(kData);
        const DataFile::Node camera = data.Root().Object("camera");
        // Read from the same data the scene is built from, so the checks follow when the game's
        // measurements change.
        playfieldBottom = camera.Float("playfieldBottom");
        playfieldTop = camera.Float("playfieldTop");
        playfieldWidth = camera.Float("fitWidth");
        const DataFile::Node parts = data.Root().Object("cutterParts");
        bladeRadius = parts.Float("bladeRadius");
        tapHalfHeight = 0.5f * data.Root().Object("screens").Float("cutterTapHeight");
        MainSceneBuilder::Build(engine, data.Root());
        Frames(2);
        // The longest amounts the tiles show.
        for (Cutter* cutter : CuttersSystem::Instance(engine)->ActiveCutters()) {
            cutter->SetCollectedBalance(std::numeric_limits<std::int32_t>::max());
        }
        // One more frame lets the tiles take up the balances that were just set.
        Frames(1);
    }

    CameraController& Controller() {
        return *Camera::Main(engine)->Object().GetBehaviour<CameraController>();
    }

    // Drags the playfield the way a finger does, in the middle of the screen, until the camera
    // rests at the lower or upper scroll limit.
    void ScrollTo(bool upper) {
        // Positions are fractions of the screen, so the same drag works at all window sizes. On a
        // screen 640 high, going to the upper limit drags from 384 down to 256: the finger pulls
        // the playfield down and the camera climbs.
        const Screen& screen = Screen::Of(engine);
        const float x = 0.5f * static_cast<float>(screen.width);
        const float from = (upper ? 0.6f : 0.4f) * static_cast<float>(screen.height);
        const float to = (upper ? 0.4f : 0.6f) * static_cast<float>(screen.height);
        CameraController& controller = Controller();
        const float limit = upper ? controller.MinAndMaxY().y : controller.MinAndMaxY().x;
        // The target is compared exactly, which works because it stops on the limit itself. The
        // cap of 40 drags turns a camera that never gets there into a failure below instead of an
        // endless loop.
        for (int drag = 0; drag < 40 && controller.TargetY() != limit; ++drag) {
            // The steps capture their values by copy, since they are handed over here and y no
            // longer exists once its loop turn is over.
            pointer->Then([=](Input& input) { input.Press({x, from}); });
            for (int step = 1; step <= 4; ++step) {
                const float y = from + (to - from) * static_cast<float>(step) / 4.0f;
                pointer->Then([=](Input& input) { input.Move({x, y}); });
            }
            pointer->Then([=](Input& input) { input.Release({x, to}); });
            // Matches the six steps of a drag: a press, four moves and a release. Changing the
            // number of moves means changing this too.
            Frames(6);
        }
        ASSERT_EQ(controller.TargetY(), limit) << "a drag did not reach the scroll limit";
        // The target reaches the limit before the camera does, so the boxes may be taken once the
        // position has caught up as well.
        ASSERT_TRUE(RunUntil(
            [&] {
                return std::fabs(Camera::Main(engine)->GetTransform().Position().y - limit) < 1e-4f;
            },
            5.0f));
        Frames(1);
    }

    // Takes world coordinates and gives pixels under the camera's present position, so the box is
    // out of date as soon as the playfield scrolls.
    Box WorldBox(float left, float bottom, float right, float top) {
        const Camera* camera = Camera::Main(engine);
        const Vector3 a = camera->WorldToScreen({left, bottom, 0});
        const Vector3 b = camera->WorldToScreen({right, top, 0});
        return {std::min(a.x, b.x), std::min(a.y, b.y), std::max(a.x, b.x), std::max(a.y, b.y)};
    }

    // A snapshot of the present frame: call it again after scrolling. Widgets and tracks are
    // stored whole, and callers clip them to the playfield where only the visible part matters.
    View Look() {
        View view;
        const Screen& screen = Screen::Of(engine);
        view.cameraY = Camera::Main(engine)->GetTransform().Position().y;
        view.screen = {0, 0, static_cast<float>(screen.width), static_cast<float>(screen.height)};
        const Box top = BoxOf(*Object("Top Bar").GetBehaviour<RectTransform>());
        const Box bottom = BoxOf(*Object("Bottom Bar").GetBehaviour<RectTransform>());
        // What is left between the upper edge of the bottom bar and the lower edge of the top bar,
        // over the full width of the screen.
        view.playfield = {0, bottom.top, view.screen.right, top.bottom};
        std::vector<SceneObject*> all;
        Collect(Object("Game Play Panel"), all);
        for (SceneObject* object : all) {
            // Inactive ones too: the reward tile and the level-complete button come and go.
            if (object->GetBehaviour<Button>() != nullptr ||
                object->GetBehaviour<ExpandButton>() != nullptr ||
                object->GetBehaviour<RewardTile>() != nullptr) {
                view.widgets.emplace_back(object, BoxOf(*object->GetBehaviour<RectTransform>()));
            }
        }
        for (const Cutter* cutter : CuttersSystem::Instance(engine)->ActiveCutters()) {
            // Where the blade can be, and the cutter's own tap area.
            const Vector3 at = cutter->GetTransform().Position();
            // The blade's centre can go to either end of the cutter's width, and its rim reaches a
            // radius further. In height the larger of the blade and half the tap area counts.
            const float half = 0.5f * cutter->Width() + bladeRadius;
            const float high = std::max(bladeRadius, tapHalfHeight);
            view.tracks.push_back(WorldBox(at.x - half, at.y - high, at.x + half, at.y + high));
        }
        return view;
    }

    // Decides how a widget is judged: what hangs under the cutter tiles moves with the camera and
    // may slip behind a bar, while the rest stays put on the screen.
    bool Scrolls(const SceneObject& object) { return Below(object, Object("Cutter Tiles")); }

    void Screenshot(const std::string& name) {
        const Screen& screen = Screen::Of(engine);
        SoftwareBackend target(screen.width, screen.height, kFont.string());
        DrawList list;
        Renderer::BuildDrawList(engine, list);
        target.Draw(list, Camera::Main(engine));
        const std::filesystem::path folder =
            std::filesystem::path(SLICEFALL_PICTURES_DIR) / "layout";
        std::filesystem::create_directories(folder);
        target.SaveScreenshot((folder / (name + ".png")).string());
    }

    // The tile of the first, second, ... cutter.
    SceneObject& TileOf(std::size_t cutter) {
        // The expectation puts a readable failure in the log before the checked access throws for
        // a missing tile.
        const auto& tiles = UIManager::Instance(engine)->GetGamePlayPanel()->Cutters();
        EXPECT_GT(tiles.size(), cutter);
        return tiles.at(cutter)->Object();
    }

    float playfieldBottom = 0, playfieldTop = 0, playfieldWidth = 0, bladeRadius = 0,
          tapHalfHeight = 0;
};

// What the player can reach of a widget: scrolling ones only between the bars, which cover
// the playfield.
Box Exposed(Game& game, const View& view, SceneObject& object, const Box& box) {
    // For a widget wholly behind a bar the result is an empty or inside-out box, which callers can
    // pass on without a special case.
    return game.Scrolls(object) ? box.Clip(view.playfield) : box;
}

void CheckWidgets(Game& game, const View& view) {
    for (std::size_t i = 0; i < view.widgets.size(); ++i) {
        auto [object, box] = view.widgets[i];
        const Box mine = Exposed(game, view, *object, box);
        // A widget out of reach at this scroll position has nothing to collide with. The checks at
        // the other limit and the final sweep deal with it.
        if (mine.Empty()) {
            continue;
        }
        if (!game.Scrolls(*object)) {
            // A fixed widget has no other position to show itself in, so it must be whole on the
            // screen and off the playfield right away.
            EXPECT_TRUE(box.Inside(view.screen)) << object->Name() << " " << box;
            EXPECT_FALSE(box.Overlaps(view.playfield))
                << object->Name() << " sits on the playfield";
        }
        // Starting after i takes each pair once and never compares a widget with itself.
        for (std::size_t j = i + 1; j < view.widgets.size(); ++j) {
            auto [other, otherBox] = view.widgets[j];
            EXPECT_FALSE(mine.Overlaps(Exposed(game, view, *other, otherBox)))
                << object->Name() << " " << mine << " and " << other->Name() << " " << otherBox;
        }
        for (std::size_t t = 0; t < view.tracks.size(); ++t) {
            // The track is clipped like the widgets, because a part hidden under a bar cannot be
            // touched there.
            EXPECT_FALSE(mine.Overlaps(view.tracks[t].Clip(view.playfield)))
                << object->Name() << " " << mine << " on the track of cutter " << t << " "
                << view.tracks[t];
        }
    }
}

void CheckTexts(Game& game, const View& view, const TextMeasure& measure) {
    DrawList list;
    Renderer::BuildDrawList(game.engine, list);
    for (const DrawItem& item : list.items) {
        // Texts drawn in the world are left out; the boxes here are all in screen pixels.
        if (item.kind != DrawItem::Kind::Text || item.space != DrawItem::Space::Screen) {
            continue;
        }
        const SceneObject& object = *item.object;
        const std::string what = object.Name() + " '" + item.text + "'";
        EXPECT_GE(measure.EmPixels(item.textSize), kMinTextPixels) << what;
        // A wrapped text is broken over several lines, so the width of the whole string says
        // nothing about whether it fits.
        if (item.wrap) {
            continue;
        }
        const float width = measure.Width(item.text, item.textSize);
        EXPECT_LE(width, std::fabs(item.size.x) + 1.0f) << what << " is cut off";
        // Where the glyphs are, aligned in the rectangle as the painter aligns them.
        const float half = 0.5f * std::fabs(item.size.x);
        // Starts from centred text. With a rectangle 80 wide around x = 100 and a text 30 wide,
        // centred runs 85..115, left-aligned 60..90 and right-aligned 110..140.
        float left = item.position.x - 0.5f * width;
        if (item.align == DrawItem::Align::Left) {
            left = item.position.x - half;
        } else if (item.align == DrawItem::Align::Right) {
            left = item.position.x + half - width;
        }
        const Box glyphs{left, item.position.y - 0.5f * item.textSize, left + width,
                         item.position.y + 0.5f * item.textSize};
        if (!game.Scrolls(object)) {
            EXPECT_TRUE(glyphs.Inside(view.screen)) << what << " " << glyphs;
        }
        // Nothing beside it in its widget covers it, like the coin beside a price.
        const Transform* parent = object.GetTransform().Parent();
        for (const Transform* sibling : parent->Children()) {
            const SceneObject& other = sibling->Object();
            const auto* image = other.GetBehaviour<UiImage>();
            // Skips the text itself and siblings that draw no image now, since a hidden picture
            // cannot cover anything.
            if (&other == &object || !other.ActiveInHierarchy() || image == nullptr ||
                !image->Enabled()) {
                continue;
            }
            const Box otherBox = BoxOf(*other.GetBehaviour<RectTransform>());
            if (glyphs.Inside(otherBox)) {
                continue;  // a background, like a bar behind its label
            }
            // What remains is an image that meets the text without enclosing it, so any overlap
            // means that one is drawn across part of the other.
            EXPECT_FALSE(glyphs.Overlaps(otherBox)) << what << " under " << other.Name();
        }
    }
}

// The game opens on play: the whole width of the playfield's column, and the first cutter's
// track and every widget of its tile between the bars.
void CheckOpeningView(Game& game) {
    SCOPED_TRACE("opening view");
    const View view = game.Look();
    const Box column = game.WorldBox(-0.5f * game.playfieldWidth, game.playfieldBottom,
                                     0.5f * game.playfieldWidth, game.playfieldTop);
    // Just the sides are checked: the column may be taller than the space between the bars, and
    // scrolling brings in the rest.
    EXPECT_GE(column.left, view.screen.left - kSlack) << "the column is cut off: " << column;
    EXPECT_LE(column.right, view.screen.right + kSlack) << "the column is cut off: " << column;
    // Stops here when there is no track, because the next line reads the first one.
    ASSERT_FALSE(view.tracks.empty());
    EXPECT_TRUE(view.tracks[0].Inside(view.playfield))
        << "the first cutter's track " << view.tracks[0] << " is not between the bars "
        << view.playfield;
    const SceneObject& tile = game.TileOf(0);
    int shown = 0;
    for (const auto& [object, box] : view.widgets) {
        if (Below(*object, tile)) {
            ++shown;
            EXPECT_TRUE(box.Inside(view.playfield))
                << object->Name() << " " << box << " is not between the bars " << view.playfield;
        }
    }
    // The collect button, the fold and the three upgrade rows.
    EXPECT_EQ(shown, 5);
}

TEST_P(LayoutTest, EveryCutterCountLeavesWidgetsApartClearOfTracksAndBarsAndLegible) {
    const Size size = GetParam();
    const TextMeasure measure;
    for (int cutters = 1; cutters <= 6; ++cutters) {
        SCOPED_TRACE(std::to_string(size.width) + "x" + std::to_string(size.height) + ", " +
                     std::to_string(cutters) + " cutters");
        // A new game for each count, so scroll position and balances start afresh.
        Game game(size, cutters);
        CheckOpeningView(game);
        std::array<View, 2> limits;
        for (int upper = 0; upper < 2; ++upper) {
            SCOPED_TRACE(upper != 0 ? "upper limit" : "lower limit");
            game.ScrollTo(upper != 0);
            // An assertion that fails inside ScrollTo leaves that function alone, so the test has
            // to stop itself before it judges a view that never reached its limit.
            if (HasFatalFailure()) {
                return;
            }
            View& view = limits[static_cast<std::size_t>(upper)];
            view = game.Look();
            CheckWidgets(game, view);
            CheckTexts(game, view, measure);
            // The playfield's end comes out from under its bar.
            const Box edge = game.WorldBox(0, game.playfieldBottom, 0, game.playfieldTop);
            if (upper != 0) {
                // At the upper limit the playfield's top edge must be level with the top bar or
                // below it; otherwise its last strip would stay covered however far the player
                // scrolls.
                EXPECT_LE(edge.top, view.playfield.top + kSlack);
            } else {
                EXPECT_GE(edge.bottom, view.playfield.bottom - kSlack);
            }
            if (cutters == 6) {
                game.Screenshot(std::to_string(size.width) + "x" + std::to_string(size.height) +
                                (upper != 0 ? "-top" : "-bottom"));
            }
        }
        // Every tile's widget is whole between the bars somewhere between the limits: the
        // widgets move with the camera, so the two limits give every position in between.
        const View& low = limits[0];
        const View& high = limits[1];
        // Must hold before the loop, which reads both lists with one index.
        ASSERT_EQ(low.widgets.size(), high.widgets.size());
        for (std::size_t i = 0; i < low.widgets.size(); ++i) {
            SceneObject& object = *low.widgets[i].first;
            if (!game.Scrolls(object)) {
                continue;
            }
            const Box a = low.widgets[i].second;
            const Box b = high.widgets[i].second;
            bool whole = false;
            // Tries 201 evenly spaced positions from one limit to the other and stops at the first
            // that fits. A widget that travels 400 pixels is tested every 2 pixels.
            for (int step = 0; step <= 200 && !whole; ++step) {
                const float t = static_cast<float>(step) / 200.0f;
                // Only the height changes. A bottom edge at 200 at the lower limit and at -200 at
                // the upper is at 200 - 400 * 0.25 = 100 at step 50.
                const Box at{a.left, a.bottom + (b.bottom - a.bottom) * t, a.right,
                             a.top + (b.top - a.top) * t};
                // One view's playfield serves for all steps, because the bars stay where they are
                // while the camera scrolls.
                whole = at.Inside(low.playfield);
            }
            EXPECT_TRUE(whole) << object.Name() << " never shows whole: " << a << " to " << b;
        }
    }
}

// Three upright windows of the same 9:16 shape show what scale alone does, above all to small
// text; the fourth is wider than it is high.
INSTANTIATE_TEST_SUITE_P(WindowSizes, LayoutTest,
                         ::testing::Values(Size{360, 640}, Size{540, 960}, Size{1080, 1920},
                                           Size{1280, 720}),
                         [](const auto& param) {
                             // Gives names such as 360x640. Test names may hold only letters,
                             // digits and underscores, so the separator is a letter.
                             return std::to_string(param.param.width) + "x" +
                                    std::to_string(param.param.height);
                         });

}  // namespace
}  // namespace slicefall
