/*
 * Turns single SVG pictures into one atlas sheet and the JSON index that says where each sprite
 * lies. Read checks one picture and takes its size, settings and body, Pack gives the pictures
 * their places, and SheetSvg and IndexJson write the same Sheet out, so drawing and index agree.
 * Only the root start tag is parsed; the body is carried along as text, with its ids made unique
 * to the picture. Input that Read cannot take ends in a Refused exception that names the picture.
 */
#include "atlas/AtlasLayout.h"

#include <algorithm>
#include <cmath>
#include <map>

#include "engine/core/NumberText.h"

namespace slicefall {

namespace {

// Never returns, which is why callers go on to use an optional or an iterator right after the
// check that calls it.
[[noreturn]] void Refuse(const std::string& name, const std::string& why) {
    throw AtlasLayout::Refused(name + ".svg: " + why);
}

// The four characters XML counts as white space, whatever the locale says.
bool IsSpace(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r';
}

// A tail shorter than part compares unequal, but substr throws when at lies beyond the end, so
// callers keep at within the text.
bool StartsWith(std::string_view text, std::size_t at, std::string_view part) {
    return text.substr(at, part.size()) == part;
}

// Past a comment, processing instruction or declaration (a DOCTYPE with its internal subset)
// that starts at i; npos when it never ends.
std::size_t SkipMarkup(std::string_view text, std::size_t i) {
    // Comments are tried first because they may hold quotes and '>' freely. The search starts
    // after all four opening characters, so the dashes of "<!-->" do not close it.
    if (StartsWith(text, i, "<!--")) {
        const std::size_t end = text.find("-->", i + 4);
        return end == std::string_view::npos ? end : end + 3;
    }
    if (StartsWith(text, i, "<?")) {
        const std::size_t end = text.find("?>", i + 2);
        return end == std::string_view::npos ? end : end + 2;
    }
    // A '>' ends the declaration only outside quotes and brackets: in <!DOCTYPE svg [<!ENTITY a
    // "x>y">]> the first is quoted, the second is at depth 1, and the third ends it.
    int depth = 0;
    char quote = 0;
    for (std::size_t k = i + 2; k < text.size(); ++k) {
        const char c = text[k];
        if (quote != 0) {
            quote = c == quote ? 0 : quote;
        } else if (c == '"' || c == '\'') {
            quote = c;
        } else if (c == '[') {
            ++depth;
        } else if (c == ']') {
            --depth;
        } else if (c == '>' && depth <= 0) {
            return k + 1;
        }
    }
    return std::string_view::npos;
}

// Past white space and markup that is no element; npos when some markup never ends.
std::size_t SkipMisc(std::string_view text, std::size_t i) {
    while (i < text.size()) {
        if (IsSpace(text[i])) {
            ++i;
        } else if (StartsWith(text, i, "<!") || StartsWith(text, i, "<?")) {
            i = SkipMarkup(text, i);
            if (i == std::string_view::npos) {
                return i;
            }
        } else {
            // An element or stray text stops the skipping; the caller decides whether it may stand
            // there.
            break;
        }
    }
    return i;
}

// The attributes are copies, but body is a view into the text given to ReadRoot and is valid only
// as long as that text. It stays empty for <svg/>. The transparent comparison lets find take a
// plain C string.
struct Root {
    std::map<std::string, std::string, std::less<>> attributes;
    std::string_view body;
};

// Walks the text once from front to back, with i at the next unread character, and refuses
// whatever is not one whole <svg> element with only white space, comments and the like around it.
Root ReadRoot(const std::string& name, std::string_view text) {
    // A UTF-8 byte order mark takes three bytes and is not part of the markup.
    std::size_t i = StartsWith(text, 0, "\xEF\xBB\xBF") ? 3 : 0;
    i = SkipMisc(text, i);
    if (i == std::string_view::npos) {
        Refuse(name, "a comment or declaration before <svg> never ends");
    }
    if (i >= text.size() || text[i] != '<') {
        Refuse(name, "no <svg> element");
    }
    // The name runs to white space, '>' or '/', and is compared whole, so <svgx> or a prefixed
    // <s:svg> is refused.
    std::size_t end = i + 1;
    while (end < text.size() && !IsSpace(text[end]) && text[end] != '>' && text[end] != '/') {
        ++end;
    }
    const std::string_view element = text.substr(i + 1, end - i - 1);
    if (element != "svg") {
        Refuse(name, "the first element is <" + std::string(element) + ">, not <svg>");
    }
    Root root;
    i = end;
    bool empty = false;
    // Each turn reads one attribute or meets the end of the tag. The end of the text is tested
    // first, since the lines below index text[i].
    while (true) {
        while (i < text.size() && IsSpace(text[i])) {
            ++i;
        }
        if (i >= text.size()) {
            Refuse(name, "the <svg> start tag never ends");
        }
        if (text[i] == '>') {
            ++i;
            break;
        }
        if (StartsWith(text, i, "/>")) {
            i += 2;
            empty = true;
            break;
        }
        // A '/' without '>' after it stops this scan at once, which leaves an empty name and is
        // refused below.
        std::size_t k = i;
        while (k < text.size() && !IsSpace(text[k]) && text[k] != '=' && text[k] != '>' &&
               text[k] != '/') {
            ++k;
        }
        const std::string attribute(text.substr(i, k - i));
        while (k < text.size() && IsSpace(text[k])) {
            ++k;
        }
        if (attribute.empty() || k >= text.size() || text[k] != '=') {
            Refuse(name, "a broken attribute in the <svg> start tag");
        }
        ++k;
        while (k < text.size() && IsSpace(text[k])) {
            ++k;
        }
        if (k >= text.size() || (text[k] != '"' && text[k] != '\'')) {
            Refuse(name, "the value of " + attribute + " is not quoted");
        }
        // Only the same kind of quote closes the value, so the other kind may stand inside it. The
        // value is kept as written, with entities such as &amp; not decoded.
        const std::size_t close = text.find(text[k], k + 1);
        if (close == std::string_view::npos) {
            Refuse(name, "the value of " + attribute + " never ends");
        }
        // emplace leaves an existing key alone and reports false, which shows the duplicate.
        if (!root.attributes.emplace(attribute, text.substr(k + 1, close - k - 1)).second) {
            Refuse(name, attribute + " is given twice");
        }
        i = close + 1;
    }
    std::size_t after = i;
    if (!empty) {
        // The last closing tag is the root's, so nested <svg> elements stay in the body. A match
        // before i would lie ahead of the content, for instance in a leading comment.
        const std::size_t closing = text.rfind("</svg");
        if (closing == std::string_view::npos || closing < i) {
            Refuse(name, "no </svg> closes the picture");
        }
        root.body = text.substr(i, closing - i);
        // Five characters are "</svg"; white space may still come before the '>'.
        after = closing + 5;
        while (after < text.size() && IsSpace(text[after])) {
            ++after;
        }
        if (after >= text.size() || text[after] != '>') {
            Refuse(name, "a broken </svg>");
        }
        ++after;
    }
    after = SkipMisc(text, after);
    // Also catches a trailing comment that never ends, as SkipMisc then gives npos.
    if (after != text.size()) {
        Refuse(name, "something follows the <svg> element");
    }
    return root;
}

// Numbers separated by white space or commas, as SVG writes lists.
std::vector<std::string_view> Words(std::string_view text) {
    std::vector<std::string_view> words;
    std::size_t i = 0;
    while (i < text.size()) {
        while (i < text.size() && (IsSpace(text[i]) || text[i] == ',')) {
            ++i;
        }
        // A run of separators counts as one, so "1, 2" gives two words and a separator at the end
        // adds none. The words are views into the text.
        std::size_t end = i;
        while (end < text.size() && !IsSpace(text[end]) && text[end] != ',') {
            ++end;
        }
        if (end > i) {
            words.push_back(text.substr(i, end - i));
        }
        i = end;
    }
    return words;
}

// Gives exactly count finite numbers or refuses, so callers may index the result without checking
// its size.
std::vector<double> Numbers(const std::string& name, const std::string& attribute,
                            std::string_view text, std::size_t count) {
    const std::vector<std::string_view> words = Words(text);
    std::vector<double> numbers;
    for (const std::string_view word : words) {
        const auto number = NumberText::Read<double>(word);
        if (!number || !std::isfinite(*number)) {
            break;
        }
        numbers.push_back(*number);
    }
    // Reading stops at the first bad word, so both counts matter: "0 0 8 8 x" gives four numbers
    // but five words.
    if (numbers.size() != count || words.size() != count) {
        Refuse(name, attribute + " needs " + std::to_string(count) + " numbers, not \"" +
                         std::string(text) + "\"");
    }
    return numbers;
}

// A width or height in pixels (96 to the inch, as CSS has it); nothing when it is absent or a
// percentage, which leaves the size to the viewBox.
std::optional<double> Length(const std::string& name, const Root& root, const char* attribute) {
    const auto found = root.attributes.find(attribute);
    if (found == root.attributes.end()) {
        return std::nullopt;
    }
    std::string_view text = found->second;
    while (!text.empty() && IsSpace(text.front())) {
        text.remove_prefix(1);
    }
    while (!text.empty() && IsSpace(text.back())) {
        text.remove_suffix(1);
    }
    // The unit is the run of letters or '%' at the end: "10mm" splits into "10" and "mm", while
    // "2e3" ends in a digit and so has no unit.
    std::size_t unitStart = text.size();
    while (unitStart > 0 && (std::isalpha(static_cast<unsigned char>(text[unitStart - 1])) ||
                             text[unitStart - 1] == '%')) {
        --unitStart;
    }
    const std::string_view unit = text.substr(unitStart);
    if (unit == "%") {
        return std::nullopt;
    }
    // An inch is 96 pixels, 2.54 cm, 72 points or 6 picas, so "10mm" gives 10 * 9.6 / 2.54, about
    // 37.8 pixels.
    const std::map<std::string_view, double> kPixelsPer{
        {"", 1.0},         {"px", 1.0},      {"in", 96.0}, {"cm", 96.0 / 2.54},
        {"mm", 9.6 / 2.54}, {"pt", 96.0 / 72}, {"pc", 16.0}};
    const auto scale = kPixelsPer.find(unit);
    const auto number = NumberText::Read<double>(text.substr(0, unitStart));
    if (scale == kPixelsPer.end() || !number || !std::isfinite(*number) || *number <= 0) {
        Refuse(name, std::string(attribute) + " \"" + found->second +
                         "\" is no length in pixels (a number above 0, px, in, cm, mm, pt or pc)");
    }
    return *number * scale->second;
}

// Absent counts as "0". Other words, such as "true", are refused, so a slip in the art does not
// pass unnoticed as false.
bool Flag(const std::string& name, const Root& root, const char* attribute) {
    const auto found = root.attributes.find(attribute);
    if (found == root.attributes.end() || found->second == "0") {
        return false;
    }
    if (found->second != "1") {
        Refuse(name, std::string(attribute) + " is \"1\" or \"0\", not \"" + found->second + "\"");
    }
    return true;
}

// Whole pixels that hold the size; what a unit's conversion leaves over does not add one.
int Cell(double size) {
    // 64.0000001 stays 64 while 64.2 becomes 65. The size must fit an int, so Read checks its
    // limits before it calls this.
    return static_cast<int>(std::ceil(size - 1e-6));
}

// The picture's ids and the references to them get its name in front, so two pictures may
// use the same ids on the one sheet.
std::string PrefixIds(const std::string& name, std::string_view body) {
    std::string out;
    out.reserve(body.size());
    const std::string prefix = name + "-";
    std::size_t i = 0;
    while (i < body.size()) {
        bool quoted = false;
        for (const std::string_view attribute : {"id=", "href="}) {
            // An id must follow white space, or the end of "data-id=" would match too. "href=" may
            // follow anything, which takes in "xlink:href=".
            const bool starts = attribute == "id=" ? i > 0 && IsSpace(body[i - 1]) : true;
            if (starts && StartsWith(body, i, attribute)) {
                const std::size_t at = i + attribute.size();
                const bool fragment = attribute == "href=";
                // Only references that start with '#' point into the picture; other targets are
                // left as they are.
                if (at < body.size() && (body[at] == '"' || body[at] == '\'') &&
                    (!fragment || (at + 1 < body.size() && body[at + 1] == '#'))) {
                    // Copies up to where the id itself begins, then adds the prefix: for a picture
                    // named apple, id="a" becomes id="apple-a" and href="#a" becomes
                    // href="#apple-a". The rest of the value follows character by character.
                    const std::size_t keep = fragment ? at + 2 : at + 1;
                    out.append(body.substr(i, keep - i));
                    out += prefix;
                    i = keep;
                    quoted = true;
                    break;
                }
            }
        }
        if (quoted) {
            continue;
        }
        // References in paint, clip and mask properties have this form: url(#a) becomes
        // url(#apple-a).
        if (StartsWith(body, i, "url(#")) {
            out += "url(#";
            out += prefix;
            i += 5;
            continue;
        }
        out += body[i];
        ++i;
    }
    return out;
}

}  // namespace

// Settles the size first, then the optional data- settings, and the body last. PrefixIds builds a
// new string for the body, so the picture's body does not depend on svg afterwards.
AtlasLayout::Picture AtlasLayout::Read(const std::string& name, std::string_view svg) {
    const Root root = ReadRoot(name, svg);
    Picture picture;
    picture.name = name;
    std::optional<double> width = Length(name, root, "width");
    std::optional<double> height = Length(name, root, "height");
    const auto viewBox = root.attributes.find("viewBox");
    if (viewBox != root.attributes.end()) {
        const std::vector<double> box = Numbers(name, "viewBox", viewBox->second, 4);
        // The sizes are divided by below, so neither may be zero.
        if (box[2] <= 0 || box[3] <= 0) {
            Refuse(name, "the viewBox \"" + viewBox->second + "\" has no area");
        }
        // A size that is not given follows the viewBox's shape.
        if (!width && !height) {
            // With viewBox "0 0 40 20", no size gives 40 by 20, and a width of 100 alone gives a
            // height of 100 * 20 / 40 = 50.
            width = box[2];
            height = box[3];
        } else if (!width) {
            width = *height * box[2] / box[3];
        } else if (!height) {
            height = *width * box[3] / box[2];
        }
        std::copy(box.begin(), box.end(), picture.viewBox);
    } else if (!width || !height) {
        Refuse(name, "no width and height in pixels, and no viewBox to take them from");
    } else {
        // One unit is one pixel here; the first two numbers keep what a new Picture holds.
        picture.viewBox[2] = *width;
        picture.viewBox[3] = *height;
    }
    // The plain comparison comes first, so Cell never casts a width too large for an int.
    if (*width > PAGE_WIDTH || Cell(*width) + 2 * PAD > PAGE_WIDTH) {
        // Rounds as Cell does but stays a double, so that even a huge width can be printed.
        Refuse(name, NumberText::Shortest(std::ceil(*width - 1e-6)) +
                         " pixels wide: the atlas page holds " +
                         std::to_string(PAGE_WIDTH - 2 * PAD) + " inside its margins");
    }
    // No texture is that tall, and a whole number of pixels must hold it.
    if (*height > MAX_HEIGHT) {
        Refuse(name, "taller than " + std::to_string(MAX_HEIGHT) + " pixels");
    }
    picture.width = Cell(*width);
    picture.height = Cell(*height);
    picture.tint = Flag(name, root, "data-tint");
    picture.opaque = Flag(name, root, "data-opaque");
    picture.spins = Flag(name, root, "data-spins");
    if (const auto pivot = root.attributes.find("data-pivot"); pivot != root.attributes.end()) {
        // Any two finite numbers will do; they go to the index as given.
        picture.pivot = Numbers(name, "data-pivot", pivot->second, 2);
    }
    if (const auto slice = root.attributes.find("data-slice"); slice != root.attributes.end()) {
        std::vector<int> borders;
        // Takes borders up to the first word that is not a whole number of 0 or more. The count of
        // words is compared as well, so "4 4 4 4 x" is refused although four borders were read.
        for (const std::string_view word : Words(slice->second)) {
            const auto border = NumberText::Read<int>(word);
            if (!border || *border < 0) {
                break;
            }
            borders.push_back(*border);
        }
        if (borders.size() != 4 || Words(slice->second).size() != 4) {
            Refuse(name, "data-slice needs 4 whole numbers of pixels, not \"" + slice->second +
                             "\"");
        }
        picture.slice = borders;
    }
    picture.body = PrefixIds(name, root.body);
    return picture;
}

// Fills rows from left to right and starts a new one when the next picture does not fit, with PAD
// pixels around and between the pictures. The list is taken by value because it is sorted and its
// pictures are moved into the sheet.
AtlasLayout::Sheet AtlasLayout::Pack(std::vector<Picture> pictures) {
    // Tallest first; among equals the order the sheet has always had (each name compared as
    // if followed by '|'), so the same art gives the same sheet.
    std::sort(pictures.begin(), pictures.end(), [](const Picture& a, const Picture& b) {
        if (a.height != b.height) {
            return a.height > b.height;
        }
        // The '|' sorts after letters and digits, so "ab" comes before "a", unlike in a plain
        // comparison. Changing this moves sprites of equal height about the sheet.
        return a.name + '|' < b.name + '|';
    });
    Sheet sheet;
    int x = PAD;
    int y = PAD;
    int rowHeight = 0;
    for (Picture& picture : pictures) {
        // The right margin counts too. The fit is not tested again on the new row, so a picture
        // must be no wider than the sheet less two margins.
        if (x + picture.width + PAD > sheet.width) {
            y += rowHeight + PAD;
            x = PAD;
            rowHeight = 0;
        }
        // Width and height are read before the picture is moved away.
        const int width = picture.width;
        rowHeight = std::max(rowHeight, picture.height);
        sheet.placed.push_back({std::move(picture), x, y});
        x += width + PAD;
    }
    // Adds the last row, which no wrap has counted, and the bottom margin; with no pictures the
    // height is two margins.
    sheet.height = y + rowHeight + PAD;
    return sheet;
}

// Each picture becomes a nested <svg> at its place, whose viewBox maps the art's own units onto
// the cell. Of the picture's root only the viewBox and the body come along. The xlink namespace is
// declared here for bodies that use xlink:href.
std::string AtlasLayout::SheetSvg(const Sheet& sheet) {
    const std::string width = std::to_string(sheet.width);
    const std::string height = std::to_string(sheet.height);
    std::string svg = "<svg xmlns=\"http://www.w3.org/2000/svg\" "
                      "xmlns:xlink=\"http://www.w3.org/1999/xlink\" width=\"" +
                      width + "\" height=\"" + height + "\" viewBox=\"0 0 " + width + " " +
                      height + "\">\n";
    for (const Placed& placed : sheet.placed) {
        const Picture& picture = placed.picture;
        // The cell has whole pixels while the viewBox keeps its exact numbers: art 10.2 wide gets
        // a cell of 11 and is fitted into it.
        svg += "<svg x=\"" + std::to_string(placed.x) + "\" y=\"" + std::to_string(placed.y) +
               "\" width=\"" + std::to_string(picture.width) + "\" height=\"" +
               std::to_string(picture.height) + "\" viewBox=\"";
        for (int k = 0; k < 4; ++k) {
            svg += (k > 0 ? " " : "") + NumberText::Shortest(picture.viewBox[k]);
        }
        svg += "\">" + picture.body + "</svg>\n";
    }
    return svg + "</svg>\n";
}

// Lists the sprites in the order they were placed. Names are written as they stand, so they must
// hold nothing that JSON would need escaped.
std::string AtlasLayout::IndexJson(const Sheet& sheet) {
    std::string json = "{\n  \"width\": " + std::to_string(sheet.width) + ",\n  \"height\": " +
                       std::to_string(sheet.height) + ",\n  \"sprites\": {\n";
    for (std::size_t i = 0; i < sheet.placed.size(); ++i) {
        const Placed& placed = sheet.placed[i];
        const Picture& picture = placed.picture;
        // The comma goes before each entry but the first, since JSON allows none after the last.
        if (i > 0) {
            json += ",\n";
        }
        json += "    \"" + picture.name + "\": {\"x\": " + std::to_string(placed.x) +
                ", \"y\": " + std::to_string(placed.y) + ", \"w\": " +
                std::to_string(picture.width) + ", \"h\": " + std::to_string(picture.height) +
                ", \"tint\": " + (picture.tint ? "true" : "false") +
                ", \"opaque\": " + (picture.opaque ? "true" : "false");
        // Pivot, slice and spins appear only when the picture sets them, while tint and opaque are
        // written for every sprite.
        if (picture.pivot) {
            json += ", \"pivot\": [" + NumberText::Shortest((*picture.pivot)[0]) + "," +
                    NumberText::Shortest((*picture.pivot)[1]) + "]";
        }
        if (picture.slice) {
            json += ", \"slice\": [";
            for (std::size_t k = 0; k < 4; ++k) {
                json += (k > 0 ? "," : "") + std::to_string((*picture.slice)[k]);
            }
            json += "]";
        }
        if (picture.spins) {
            json += ", \"spins\": true";
        }
        json += "}";
    }
    return json + "\n  }\n}\n";
}

}  // namespace slicefall
