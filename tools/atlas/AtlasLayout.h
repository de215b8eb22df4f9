#pragma once

#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace slicefall {

// The game's pictures on one sheet: each SVG of data/art/ read for its size and the painter's
// attributes, laid out in rows (tallest first) on a page 1024 pixels wide, and written as the
// sheet rsvg-convert draws and the index the game's SpriteAtlas reads.
class AtlasLayout {
  public:
    static constexpr int PAGE_WIDTH = 1024;
    static constexpr int PAD = 4;
    static constexpr int MAX_HEIGHT = 16384;

    // What is wrong with a picture, naming it.
    struct Refused : std::runtime_error {
        using std::runtime_error::runtime_error;
    };

    struct Picture {
        std::string name;
        // The cell in whole 1x pixels; the picture's own size may be fractional (viewBox).
        int width = 0;
        int height = 0;
        double viewBox[4] = {0, 0, 0, 0};
        bool tint = false;    // data-tint="1": a white skin the item's colour tints
        bool opaque = false;  // data-opaque="1"
        bool spins = false;   // data-spins="1"
        std::optional<std::vector<double>> pivot;  // data-pivot="x y"
        std::optional<std::vector<int>> slice;     // data-slice="left top right bottom"
        std::string body;     // inside the root element, its ids prefixed with the name
    };

    struct Placed {
        Picture picture;
        int x = 0;
        int y = 0;
    };

    struct Sheet {
        int width = PAGE_WIDTH;
        int height = 0;
        std::vector<Placed> placed;
    };

    // The root <svg> element of one file: width and height (unitless, px or an absolute unit;
    // one or both may come from the viewBox), the viewBox, the data- attributes.
    static Picture Read(const std::string& name, std::string_view svg);
    static Sheet Pack(std::vector<Picture> pictures);
    static std::string SheetSvg(const Sheet& sheet);
    static std::string IndexJson(const Sheet& sheet);
};

}  // namespace slicefall
