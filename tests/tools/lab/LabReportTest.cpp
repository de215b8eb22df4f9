/*
 * Checks the lab's report of a small synthetic run, both as an HTML page and as PNG charts. The
 * page is first tested as text, with a small well-formedness checker and counts of known
 * fragments, and then, where SLICEFALL_CHROMIUM is defined, in a headless browser whose log and
 * screenshot are examined. The charts are loaded back and their pixels counted by colour to see
 * which series were drawn. Output goes under kPictures, and the tests that write there remove
 * their earlier pictures first.
 */
#include "lab/LabReport.h"

#include <SDL_image.h>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cmath>
#include <fstream>
#include <sstream>
#include <string>
#include <string_view>

#include "LabReportSamples.h"
#include "lab/LabChart.h"
#include "lab/PngPlot.h"

// POSIX leaves it to the program to declare environ. It stands outside the namespaces so that it
// names the C library's own variable.
extern char** environ;

namespace slicefall {
namespace {

const std::filesystem::path kPictures = SLICEFALL_PICTURES_DIR;

// Counts matches that do not overlap, moving on by the length of part after each. part must not be
// empty, or the search would stay in place and not end.
std::size_t Count(const std::string& text, const std::string& part) {
    std::size_t count = 0;
    for (std::size_t at = text.find(part); at != std::string::npos;
         at = text.find(part, at + part.size())) {
        ++count;
    }
    return count;
}

// Whether text at i begins one of the entities the report writes.
bool StartsWithEntity(const std::string& text, std::size_t i) {
    for (const char* entity : {"&amp;", "&lt;", "&gt;", "&quot;", "&#39;"}) {
        // compare shortens the range at the end of the text, so an entity cut off there is simply
        // unequal.
        if (text.compare(i, std::string_view(entity).size(), entity) == 0) {
            return true;
        }
    }
    return false;
}

// Every element closed in order, every '&' an entity, no stray '<' or '>' in text or quoted
// values. Returns what is wrong, or "".
std::string Malformed(const std::string& html) {
    // Names of the elements still open, innermost last. A closing tag has to match the last one,
    // which is what makes crossed tags an error.
    std::vector<std::string> open;
    std::size_t i = 0;
    const std::string doctype = "<!DOCTYPE html>";
    if (html.compare(0, doctype.size(), doctype) != 0) {
        return "no doctype";
    }
    // The doctype is stepped over because its name starts with '!', which the check on tag names
    // refuses. An HTML comment in the page is refused for the same reason.
    i = doctype.size();
    while (i < html.size()) {
        const char c = html[i];
        if (c == '&') {
            if (!StartsWithEntity(html, i)) {
                return "bare & at " + std::to_string(i);
            }
            // Only the '&' is passed; the rest of the entity has no special character and goes by
            // as plain text.
            ++i;
        } else if (c == '>') {
            return "bare > at " + std::to_string(i);
        } else if (c != '<') {
            ++i;
        } else {
            std::size_t end = i + 1;
            // True between double quotes inside the tag. The scan does not stop at a '>' there, so
            // the branch below gets to report it.
            bool quoted = false;
            while (end < html.size() && (quoted || html[end] != '>')) {
                if (html[end] == '"') {
                    quoted = !quoted;
                } else if (quoted && (html[end] == '<' || html[end] == '>')) {
                    return "bare < or > in a quoted value at " + std::to_string(end);
                }
                ++end;
            }
            if (end == html.size()) {
                return "unclosed tag at " + std::to_string(i);
            }
            const std::string tag = html.substr(i + 1, end - i - 1);
            const bool closing = tag.front() == '/';
            const bool selfClosing = tag.back() == '/';
            std::string name = tag.substr(closing ? 1 : 0);
            // Cuts at the first space or slash, so meta with attributes gives "meta" and a
            // self-closed "br/" gives "br". The leading slash of a closing tag is already gone.
            name = name.substr(0, name.find_first_of(" /"));
            if (name.empty() || !std::isalpha(static_cast<unsigned char>(name.front()))) {
                return "bad tag name at " + std::to_string(i);
            }
            if (closing) {
                if (open.empty() || open.back() != name) {
                    return "</" + name + "> closes " + (open.empty() ? "nothing" : open.back());
                }
                open.pop_back();
            } else if (!selfClosing) {
                // An element without a closing tag, such as meta, has to end in a slash. HTML
                // allows it without one, but here it would stay on the stack and be reported.
                open.push_back(name);
            }
            i = end + 1;
        }
    }
    return open.empty() ? "" : "<" + open.back() + "> never closed";
}

TEST(LabReportHtml, MalformedCatchesWhatItShould) {
    // The flag says whether the page is well formed. Bad pages are tried too, because a checker
    // that accepted everything would make the tests below meaningless.
    const std::vector<std::pair<std::string, bool>> cases{
        {"<!DOCTYPE html><html><p>a &amp; b</p></html>", true},
        {"<!DOCTYPE html><html><p>a</html>", false},
        {"<!DOCTYPE html><html><p>a & b</p></html>", false},
        {"<!DOCTYPE html><html><p title=\"<\">a</p></html>", false},
        {"<!DOCTYPE html><html><b><i>a</b></i></html>", false},
        {"<!DOCTYPE html><html><meta charset=\"utf-8\"/></html>", true},
    };
    for (const auto& [html, good] : cases) {
        EXPECT_EQ(Malformed(html).empty(), good) << html;
    }
}

TEST(LabReportHtml, IsOneWellFormedPageWithEveryChartAndTable) {
    const std::string html = LabReport::Html(SyntheticSamples());
    EXPECT_EQ(Malformed(html), "");
    // Three side by side, three for each of the two files.
    EXPECT_EQ(Count(html, "<svg "), 9u);
    EXPECT_EQ(Count(html, "</svg>"), 9u);
    EXPECT_EQ(Count(html, ">Level (with progress), side by side</text>"), 1u);
    EXPECT_EQ(Count(html, ">Money, side by side</text>"), 1u);
    EXPECT_EQ(Count(html, ">Cutters unlocked, side by side</text>"), 1u);
    EXPECT_EQ(Count(html, ">Money — data/game.json</text>"), 1u);
    EXPECT_EQ(Count(html, "<h3>Time to each level</h3>"), 2u);
    EXPECT_EQ(Count(html, "<h3>Upgrades bought by the end</h3>"), 2u);
    EXPECT_EQ(Count(html, "<h3>Time to each level, against data/game.json</h3>"), 1u);
    // Two tables of times, two of upgrades and one that sets the second file against the first.
    EXPECT_EQ(Count(html, "<table>"), 5u);
    // Nothing is fetched.
    EXPECT_EQ(html.find("src="), std::string::npos);
    EXPECT_EQ(html.find("href="), std::string::npos);
    EXPECT_EQ(html.find("<script"), std::string::npos);
}

TEST(LabReportHtml, EscapesTheDataFileNames) {
    const std::string html = LabReport::Html(SyntheticSamples());
    EXPECT_EQ(html.find(kTrickyFile), std::string::npos);
    // Catches a name escaped only in part. It also means that the page can have no plain b element
    // of its own.
    EXPECT_EQ(html.find("<b>"), std::string::npos);
    EXPECT_NE(html.find("scaled &lt;b&gt;&amp;&quot;x&quot;.json"), std::string::npos);
}

TEST(LabReportHtml, TablesHoldTheSmallRunsFigures) {
    // The ranges agree with 10th and 90th percentiles interpolated between the seeds: 5, 10 and 15
    // give 5 + 0.2 * 5 = 6 and 10 + 0.8 * 5 = 14.
    const std::string html = LabReport::Html(SyntheticSamples());
    // Level 1 on the plain file: minutes 5, 10, 15; on the slow one 10, 20, 30 (the last seed
    // never gets there in 29 minutes).
    EXPECT_NE(html.find("<tr><td>1</td><td>10 min <small>(6 min–14 min)</small></td>"),
              std::string::npos);
    // The seed that does not reach the level is left out of the figures and shows up only in the
    // count. The other two, 10 and 20, give the median 15 and the range 11 to 19; against the
    // first file's 10 that is 5 minutes, or 50 %, more.
    EXPECT_NE(html.find("<td>15 min <small>(11 min–19 min)</small> <small>2 of 3 seeds</small>"
                        "</td><td>+5 min <small>(50 %)</small></td>"),
              std::string::npos);
    // cutter0.Speed ends at 14 for every seed; the global one at 9, 4 and 3.
    EXPECT_NE(html.find("<tr><td>cutter0.Speed</td><td>14 <small>(14–14)</small></td></tr>"),
              std::string::npos);
    // In order the levels are 3, 4 and 9, so the range runs from 3 + 0.2 * 1 = 3.2 to 4 + 0.8 * 5
    // = 8.
    EXPECT_NE(html.find("<tr><td>global.SpeedMultiplexer</td><td>4 <small>(3.2–8)</small>"),
              std::string::npos);
}

TEST(LabReportHtml, NoSamplesGiveAPageThatSaysSo) {
    const std::string html = LabReport::Html({});
    EXPECT_EQ(Malformed(html), "");
    EXPECT_NE(html.find("No samples."), std::string::npos);
}

#ifdef SLICEFALL_CHROMIUM
// Runs the browser without a shell; its stderr goes to `log`.
int RunBrowser(const std::vector<std::string>& args, const std::filesystem::path& log) {
    // args must not be empty: its first entry is both the program's path, which is not looked up
    // in PATH, and the first argument. The redirections happen in the child, so the test's own
    // output stays as it is. The result is the exit status, or -1 if the browser did not start or
    // did not exit normally.
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, log.c_str(),
                                     O_WRONLY | O_CREAT | O_TRUNC, 0644);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    std::vector<char*> argv;
    for (const std::string& arg : args) {
        // The interface asks for char* although it leaves the strings alone. The pointers borrow
        // from args, which outlives the call.
        argv.push_back(const_cast<char*>(arg.c_str()));
    }
    // The list of arguments ends at a null pointer.
    argv.push_back(nullptr);
    pid_t pid = 0;
    const int spawned =
        posix_spawn(&pid, args.front().c_str(), &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    // posix_spawn returns its error number directly, and without a child there is nothing to wait
    // for.
    if (spawned != 0) {
        return -1;
    }
    int status = 0;
    waitpid(pid, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

TEST(LabReportBrowser, OpensInHeadlessChromiumWithoutErrors) {
    const std::filesystem::path page = kPictures / "lab-report.html";
    const std::filesystem::path shot = kPictures / "lab-report-screenshot.png";
    const std::filesystem::path log = kPictures / "lab-report-chromium.log";
    const std::filesystem::path profile = kPictures / "lab-report-chromium-profile";
    // A screenshot left from an earlier run would satisfy the check for the file below even if the
    // browser wrote none.
    std::filesystem::remove(shot);
    std::filesystem::remove_all(profile);
    std::filesystem::create_directories(profile);
    // The temporary stream is destroyed at the end of this statement, so the page is flushed and
    // closed before the browser opens it.
    std::ofstream(page) << LabReport::Html(SyntheticSamples());

    // Logging to stderr brings the page's console messages into the log that is searched below. A
    // profile folder of its own keeps the run apart from any settings of the user's browser.
    std::vector<std::string> args{SLICEFALL_CHROMIUM,
                                  "--headless",
                                  "--disable-gpu",
                                  "--no-first-run",
                                  "--disable-background-networking",
                                  "--disable-component-update",
                                  "--disable-sync",
                                  "--enable-logging=stderr",
                                  "--v=0",
                                  "--user-data-dir=" + profile.string(),
                                  "--screenshot=" + shot.string(),
                                  "--window-size=1200,1600"};
    if (geteuid() == 0) {
        args.push_back("--no-sandbox");  // the browser refuses to run as root otherwise
    }
    // The absolute path begins with a slash, which a file address needs after its two slashes.
    args.push_back("file://" + std::filesystem::absolute(page).string());
    EXPECT_EQ(RunBrowser(args, log), 0);
    std::filesystem::remove_all(profile);

    std::ifstream in(log);
    std::string line;
    while (std::getline(in, line)) {
        // Chromium marks messages from a page's console with this word, so an error logged by the
        // page fails the test even when the browser exits with 0.
        EXPECT_EQ(line.find("CONSOLE"), std::string::npos) << line;
        EXPECT_EQ(line.find("Uncaught"), std::string::npos) << line;
    }
    ASSERT_TRUE(std::filesystem::exists(shot)) << "see " << log;
    SDL_Surface* picture = IMG_Load(shot.c_str());
    ASSERT_NE(picture, nullptr) << IMG_GetError();
    // The size asked for with --window-size.
    EXPECT_EQ(picture->w, 1200);
    EXPECT_EQ(picture->h, 1600);
    SDL_FreeSurface(picture);
}
#endif

// How many pixels are within a few steps of the colour's hue, at any strength of the band.
struct Ink {
    // Those that are not pure white, the charts' background.
    std::size_t pixels = 0;
    std::size_t ofColour = 0;
};

Ink CountInk(SDL_Surface* picture, Color colour) {
    // The loaded picture may have another pixel layout; RGBA32 puts the bytes in the order red,
    // green, blue, alpha on any machine. Only this copy is freed here, the picture stays the
    // caller's.
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(picture, SDL_PIXELFORMAT_RGBA32, 0);
    Ink ink;
    const auto* bytes = static_cast<const Uint8*>(rgba->pixels);
    for (int y = 0; y < rgba->h; ++y) {
        for (int x = 0; x < rgba->w; ++x) {
            // pitch is a row's length in bytes, which can be more than four times the width.
            const Uint8* p = bytes + y * rgba->pitch + x * 4;
            if (p[0] != 255 || p[1] != 255 || p[2] != 255) {
                ++ink.pixels;
            }
            // The median line is drawn opaque in the series' own colour.
            if (std::abs(p[0] - colour.r * 255) < 4 && std::abs(p[1] - colour.g * 255) < 4 &&
                std::abs(p[2] - colour.b * 255) < 4) {
                // Color holds its parts from 0 to 1, hence the factor 255 above. Being less than 4
                // steps off leaves room for rounding, while a much paler shade of the colour does
                // not count.
                ++ink.ofColour;
            }
        }
    }
    SDL_FreeSurface(rgba);
    return ink;
}

TEST(LabReportPng, WritesEveryChartAtThePlotsSizeWithEachSeriesDrawn) {
    const std::filesystem::path folder = kPictures / "lab-report-png";
    std::filesystem::remove_all(folder);
    const auto files = LabReport::Png(SyntheticSamples(), folder);
    // Three charts of both files together and three for each file, as on the page.
    ASSERT_EQ(files.size(), 9u);
    const Color first = LabChart::SeriesColor(0);
    const Color second = LabChart::SeriesColor(1);
    for (const std::filesystem::path& file : files) {
        SCOPED_TRACE(file.string());
        EXPECT_EQ(file.parent_path(), folder);
        SDL_Surface* picture = IMG_Load(file.c_str());
        ASSERT_NE(picture, nullptr) << IMG_GetError();
        EXPECT_EQ(picture->w, 1000);
        EXPECT_EQ(picture->h, 320);
        const std::string name = file.filename().string();
        // The prefix tells what a chart shows: "together-" both files, "data2-" the second one.
        // Whatever has neither is taken to show the first file.
        const bool together = name.rfind("together-", 0) == 0;
        const bool ofSecond = name.rfind("data2-", 0) == 0;
        const Ink a = CountInk(picture, first);
        const Ink b = CountInk(picture, second);
        EXPECT_GT(a.pixels, 5000u);
        // Both sides are yes or no, so a series missing from its chart fails, and so does one
        // drawn where it does not belong. The threshold of 100 keeps a few chance matches from
        // counting as a line.
        EXPECT_EQ(a.ofColour > 100, together || !ofSecond) << a.ofColour;
        EXPECT_EQ(b.ofColour > 100, together || ofSecond) << b.ofColour;
        SDL_FreeSurface(picture);
    }
}

// A file name is one argument to rsvg-convert, whatever it holds: no option, no shell.
TEST(LabReportPng, TakesAnyFileNameAsItIsAndSaysWhenItCannotWrite) {
    const std::filesystem::path folder = kPictures / "lab-report-png-names";
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder);
    LabChart chart;
    chart.title = "Odd names";
    chart.series.push_back({"one", LabChart::SeriesColor(0), {{0, 1, 0, 2}, {10, 2, 1, 3}}});
    const std::filesystem::path current = std::filesystem::current_path();
    // The name has to begin with its dashes to pass for an option; with the folder in front it
    // would begin with a path. The current directory belongs to the whole process, so it is put
    // back right after the write.
    std::filesystem::current_path(folder);
    // Taken as an option, this name would choose another output. Split by a shell, it would end at
    // the semicolon, and touch would leave a file called "shell ran", with the # hiding the rest.
    // The checks below look for such traces.
    const std::filesystem::path odd = "--output=elsewhere.png; touch 'shell ran' #.png";
    PngPlot::Write(chart, odd);
    std::filesystem::current_path(current);
    EXPECT_TRUE(std::filesystem::exists(folder / odd));
    EXPECT_FALSE(std::filesystem::exists(folder / "elsewhere.png"));
    EXPECT_FALSE(std::filesystem::exists(folder / "shell ran"));
    SDL_Surface* picture = IMG_Load((folder / odd).c_str());
    ASSERT_NE(picture, nullptr) << IMG_GetError();
    EXPECT_EQ(picture->w, PngPlot::WIDTH);
    SDL_FreeSurface(picture);
    // Nothing is left beside the picture, and a folder that is not there is an error.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder),
                            std::filesystem::directory_iterator()),
              1);
    // Write does not make a missing folder; it has to throw, so that a caller learns that there is
    // no picture.
    EXPECT_THROW(PngPlot::Write(chart, folder / "missing" / "chart.png"), std::runtime_error);
}

}  // namespace
}  // namespace slicefall
