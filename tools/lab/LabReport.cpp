/*
 * Turns the lab's samples into one self-contained HTML page or a folder of PNG charts. Both public
 * methods begin the same way: the flat list of samples is split into series by ByDataFile, and
 * Charts builds the charts from those series, so page and pictures agree on order and colours. The
 * tables are written straight into a shared string stream, one function per table, with the
 * numbers coming from SeriesStats and their wording from PlotAxes. A sweep section goes its own
 * way: it regroups the raw samples by policy and variant and measures time on the player's own
 * clock.
 */
#include "lab/LabReport.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <map>
#include <set>
#include <sstream>

#include "lab/HtmlText.h"
#include "lab/LabChart.h"
#include "lab/PlotAxes.h"
#include "lab/PngPlot.h"
#include "lab/SeriesStats.h"
#include "lab/SvgPlot.h"

namespace slicefall {

namespace {

// One line of the charts and one section of the page, with the colour that marks it in both.
struct DataFileSamples {
    std::string name;
    Color color;
    // These point into the caller's vector of samples, which must outlive this object and must not
    // grow or move while it is in use.
    std::vector<const LabSample*> samples;
};

// A series is a data file played one way: named by the file where one policy played, by the
// policy where one file was played, else by both.
std::string SeriesName(const LabSample& sample, bool manyFiles, bool manyPolicies) {
    // With one policy the file's name is enough, even if there is only one file. Two files and two
    // policies give names such as "a.json · casual"; one file and two policies give just "casual".
    if (!manyPolicies) {
        return sample.dataFile;
    }
    return manyFiles ? sample.dataFile + " · " + sample.policy : sample.policy;
}

// In the order the series first appear.
std::vector<DataFileSamples> ByDataFile(const std::vector<LabSample>& samples) {
    // The first pass only counts the distinct files and policies, because no series can be named
    // before it is known which of the two varies.
    std::set<std::string> fileNames;
    std::set<std::string> policies;
    for (const LabSample& sample : samples) {
        fileNames.insert(sample.dataFile);
        policies.insert(sample.policy);
    }
    std::vector<DataFileSamples> files;
    for (const LabSample& sample : samples) {
        const std::string name = SeriesName(sample, fileNames.size() > 1, policies.size() > 1);
        auto file = std::find_if(files.begin(), files.end(),
                                 [&](const DataFileSamples& f) { return f.name == name; });
        if (file == files.end()) {
            // The colour index is the number of series before this one is added, so the first
            // series gets colour 0. It follows from the order of the samples, and reordering them
            // changes the colours.
            files.push_back({name, LabChart::SeriesColor(files.size()), {}});
            // push_back may have moved the elements, so the iterator is taken anew before it is
            // used below.
            file = files.end() - 1;
        }
        file->samples.push_back(&sample);
    }
    return files;
}

// What a chart plots: a heading, a short name for file names, and how to take the value from one
// sample. The slugs must differ from each other, since Png tells a series' files apart by them
// alone.
struct Measure {
    const char* title;
    const char* slug;
    double (*value)(const LabSample&);
};

// The order here is the order of the charts on the page. For the level, 3 completed with progress
// 0.25 is plotted as 3.25, so the line climbs between levels instead of jumping.
const std::array<Measure, 3> kMeasures{{
    {"Level (with progress)", "level",
     [](const LabSample& s) { return s.completedLevel + s.levelProgress; }},
    {"Money", "money", [](const LabSample& s) { return static_cast<double>(s.money); }},
    {"Cutters unlocked", "cutters",
     [](const LabSample& s) { return static_cast<double>(s.cuttersUnlocked); }},
}};

// One chart of one measure, with a line for each series passed in: all of them for the
// side-by-side charts, a single one for a series' own.
LabChart Chart(const Measure& measure, const std::vector<const DataFileSamples*>& files,
               const std::string& titleSuffix) {
    LabChart chart;
    chart.title = measure.title + titleSuffix;
    chart.slug = measure.slug;
    for (const DataFileSamples* file : files) {
        chart.series.push_back(
            {file->name, file->color, SeriesStats::PerMinute(file->samples, measure.value)});
    }
    return chart;
}

// Every chart of the report, in page order: the side-by-side ones first when there are two
// or more data files, then each file's own.
struct ChartSet {
    std::vector<LabChart> together;
    // Parallel to the series it was built from: entry i holds the charts of series i, in the order
    // of kMeasures. Html relies on this when it indexes both with the same number.
    std::vector<std::vector<LabChart>> perFile;
};

ChartSet Charts(const std::vector<DataFileSamples>& files) {
    ChartSet set;
    std::vector<const DataFileSamples*> all;
    for (const DataFileSamples& file : files) {
        all.push_back(&file);
    }
    // With a single series the side-by-side charts would only repeat its own, so they are left
    // out.
    if (files.size() > 1) {
        for (const Measure& measure : kMeasures) {
            set.together.push_back(Chart(measure, all, ", side by side"));
        }
    }
    for (const DataFileSamples& file : files) {
        std::vector<LabChart>& charts = set.perFile.emplace_back();
        for (const Measure& measure : kMeasures) {
            charts.push_back(Chart(measure, {&file}, " — " + file.name));
        }
    }
    return set;
}

// The highest level completed in any series sets the number of rows in all the level tables, so
// they line up. If one series ends at level 5 and another at 8, both get 8 rows, and the first
// shows "not reached" in the last three. Without samples or completed levels it is 0 and the
// tables have no rows.
int HighestLevel(const std::vector<DataFileSamples>& files) {
    int level = 0;
    for (const DataFileSamples& file : files) {
        for (const LabSample* sample : file.samples) {
            level = std::max(level, sample->completedLevel);
        }
    }
    return level;
}

// A table cell holding the median time with its low and high in brackets. The count of seeds is
// added only when some of them missed the level, as in "3 of 5 seeds", to show that the times do
// not speak for every seed.
std::string Reached(const SeriesStats::Reach& reach) {
    if (reach.seedsReached == 0) {
        return "not reached";
    }
    std::string text = PlotAxes::Time(reach.minutes.median) + " <small>(" +
                       PlotAxes::Time(reach.minutes.low) + "–" +
                       PlotAxes::Time(reach.minutes.high) + ")</small>";
    if (reach.seedsReached < reach.seeds) {
        text += " <small>" + std::to_string(reach.seedsReached) + " of " +
                std::to_string(reach.seeds) + " seeds</small>";
    }
    return text;
}

// A difference that rounds to zero whole minutes, such as 0.4 or -0.4, is shown without a
// direction. Otherwise the sign is written here and the time is formatted from the absolute value,
// so that the sign appears once.
std::string SignedMinutes(double minutes) {
    if (std::lround(minutes) == 0) {
        return "±0";
    }
    return (minutes > 0 ? "+" : "−") + PlotAxes::Time(std::fabs(minutes));
}

void TimeToLevelTable(std::ostringstream& html, const DataFileSamples& file, int highest) {
    html << "<table><thead><tr><th>Level</th><th>Reached at (median, 10–90 %)</th></tr></thead>"
            "<tbody>";
    for (int level = 1; level <= highest; ++level) {
        html << "<tr><td>" << level << "</td><td>"
             << Reached(SeriesStats::TimeToLevel(file.samples, level)) << "</td></tr>";
    }
    html << "</tbody></table>";
}

// Upgrade levels at the last sample of each seed. The rows are the union of the upgrades found in
// those samples, sorted by name because they come from a set.
void UpgradesTable(std::ostringstream& html, const DataFileSamples& file) {
    const std::vector<const LabSample*> last = SeriesStats::LastOfEachSeed(file.samples);
    std::set<std::string> names;
    for (const LabSample* sample : last) {
        for (const auto& [name, level] : sample->upgradeLevels) {
            names.insert(name);
        }
    }
    html << "<table><thead><tr><th>Upgrade</th><th>Level at the end (median, 10–90 %)</th>"
            "</tr></thead><tbody>";
    for (const std::string& name : names) {
        std::vector<double> levels;
        for (const LabSample* sample : last) {
            const auto found = sample->upgradeLevels.find(name);
            // A seed whose last sample lacks the upgrade counts as level 0 rather than being
            // skipped, so each band covers all the seeds. Levels 4 and 6 with one seed lacking it
            // go in as 4, 6 and 0.
            levels.push_back(found == sample->upgradeLevels.end() ? 0 : found->second);
        }
        // The minute is of no use here; only the low, median and high of the band are read.
        const BandPoint band = SeriesStats::Band(0, levels);
        html << "<tr><td>" << HtmlText::Escape(name) << "</td><td>" << PlotAxes::Short(band.median)
             << " <small>(" << PlotAxes::Short(band.low) << "–" << PlotAxes::Short(band.high)
             << ")</small></td></tr>";
    }
    html << "</tbody></table>";
}

// Compares each later series with the first one, which is the baseline. The list must not be
// empty, as its front is read at once; Html calls this only for two or more series.
void DifferenceTable(std::ostringstream& html, const std::vector<DataFileSamples>& files,
                     int highest) {
    const DataFileSamples& base = files.front();
    html << "<table><thead><tr><th>Level</th><th>" << HtmlText::Escape(base.name) << "</th>";
    for (std::size_t i = 1; i < files.size(); ++i) {
        html << "<th>" << HtmlText::Escape(files[i].name) << "</th><th>difference</th>";
    }
    html << "</tr></thead><tbody>";
    for (int level = 1; level <= highest; ++level) {
        const SeriesStats::Reach first = SeriesStats::TimeToLevel(base.samples, level);
        html << "<tr><td>" << level << "</td><td>" << Reached(first) << "</td>";
        for (std::size_t i = 1; i < files.size(); ++i) {
            const SeriesStats::Reach other = SeriesStats::TimeToLevel(files[i].samples, level);
            html << "<td>" << Reached(other) << "</td><td>";
            // A difference needs a time on both sides. If either series never reached the level,
            // the cell holds a dash.
            if (first.seedsReached > 0 && other.seedsReached > 0) {
                const double difference = other.minutes.median - first.minutes.median;
                html << SignedMinutes(difference);
                // A level reached at minute 0 in the baseline would mean dividing by zero, so only
                // the absolute difference is shown. Otherwise a baseline of 20 minutes against 25
                // gives a difference of 5 and "(25 %)"; a negative figure means the other series
                // was faster.
                if (first.minutes.median > 0) {
                    html << " <small>(" << std::lround(100.0 * difference / first.minutes.median)
                         << " %)</small>";
                }
            } else {
                html << "–";
            }
            html << "</td>";
        }
        html << "</tr>";
    }
    html << "</tbody></table>";
}

constexpr const char* kStyle =
    "body{font-family:sans-serif;margin:24px;color:#222;background:#fff;max-width:1040px}"
    "h1{font-size:22px}h2{font-size:18px;margin-top:32px;border-bottom:1px solid #ccc}"
    "h3{font-size:15px}"
    "table{border-collapse:collapse;margin:8px 0 16px}"
    "th,td{border:1px solid #ddd;padding:3px 10px;text-align:right;font-size:13px}"
    "th{background:#f4f4f4}td:first-child,th:first-child{text-align:left}"
    "small{color:#777}.swatch{display:inline-block;width:12px;height:12px;margin-right:6px}"
    "svg.chart{display:block;margin:8px 0}";

// Scales each channel from 0–1 to 0–255 and rounds it, so 0.45 becomes 115. Alpha is ignored. The
// class name must match the rule in kStyle, which gives the empty span its size.
std::string Swatch(Color c) {
    std::ostringstream out;
    out << "<span class=\"swatch\" style=\"background:rgb(" << std::lround(c.r * 255) << ','
        << std::lround(c.g * 255) << ',' << std::lround(c.b * 255) << ")\"></span>";
    return out.str();
}

// Per policy, the variants' time to each chosen level: a table, then a plot with one line per
// level against the factor.
void SweepSection(std::ostringstream& html, const std::vector<LabSample>& samples,
                  const LabReport::Sweep& sweep) {
    // Kept as a list rather than a set so that the policies appear in the order of the samples.
    std::vector<std::string> policies;
    for (const LabSample& sample : samples) {
        if (std::find(policies.begin(), policies.end(), sample.policy) == policies.end()) {
            policies.push_back(sample.policy);
        }
    }
    html << "<h2>Sweep of " << HtmlText::Escape(sweep.target) << "</h2><p>The player's own "
            "time to each level (median, 10–90 % over seeds): game time runs ahead of it as "
            "speed upgrades are bought.</p>";
    for (const std::string& policy : policies) {
        // Parallel to sweep.variants: samples are matched by their data file's name, and those of
        // files outside the sweep are dropped. A variant without samples keeps an empty list and
        // still gets its table row.
        std::vector<std::vector<const LabSample*>> ofVariant(sweep.variants.size());
        for (const LabSample& sample : samples) {
            const auto variant =
                std::find(sweep.variants.begin(), sweep.variants.end(), sample.dataFile);
            if (sample.policy == policy && variant != sweep.variants.end()) {
                ofVariant[variant - sweep.variants.begin()].push_back(&sample);
            }
        }
        if (policies.size() > 1) {
            html << "<h3>" << HtmlText::Escape(policy) << "</h3>";
        }
        html << "<table><thead><tr><th>Factor</th>";
        for (const int level : sweep.levels) {
            html << "<th>Level " << level << "</th>";
        }
        html << "</tr></thead><tbody>";
        LabChart chart;
        chart.title = "Time played to each level against the factor on " + sweep.target;
        chart.slug = "sweep";
        // One series per level, created before any points are known, so that chart.series[l] below
        // matches sweep.levels[l]. The palette has six colours, so a seventh level would share the
        // first one's.
        for (std::size_t l = 0; l < sweep.levels.size(); ++l) {
            chart.series.push_back({"level " + std::to_string(sweep.levels[l]),
                                    LabChart::SeriesColor(l),
                                    {}});
        }
        // The top of the time axis. Starting at 1 keeps the axis from having no height when
        // nothing is plotted.
        double longest = 1.0;
        for (std::size_t v = 0; v < sweep.variants.size(); ++v) {
            // Factors are read by the variant's index, so sweep.factors must have at least as many
            // entries as sweep.variants.
            html << "<tr><td>" << HtmlText::Escape(sweep.factors[v]) << "</td>";
            for (std::size_t l = 0; l < sweep.levels.size(); ++l) {
                const SeriesStats::Reach reach = SeriesStats::TimeToLevel(
                    ofVariant[v], sweep.levels[l], SeriesStats::Clock::Played);
                html << "<td>" << Reached(reach) << "</td>";
                // A level not reached by every seed has no time to plot.
                if (reach.seedsReached == reach.seeds && reach.seeds > 0) {
                    BandPoint point = reach.minutes;
                    // The horizontal axis is the variant's position in the sweep, not a time, so
                    // the variants stand evenly spaced whatever their factors are. The point's
                    // minute field carries that position.
                    point.minute = static_cast<int>(v);
                    chart.series[l].points.push_back(point);
                    longest = std::max(longest, point.high);
                }
            }
            html << "</tr>";
        }
        html << "</tbody></table>";
        std::vector<double> xTicks;
        // At least two ticks, so that a sweep of one variant still has an axis with some width.
        // The extra tick at 1 has no factor, and the label function below gives it an empty text.
        for (std::size_t v = 0; v < std::max<std::size_t>(2, sweep.variants.size()); ++v) {
            xTicks.push_back(static_cast<double>(v));
        }
        // The label function captures its own copy of the factors, so it does not depend on the
        // sweep staying alive.
        const std::vector<std::string> factors = sweep.factors;
        html << SvgPlot::Svg(chart, {xTicks,
                                     [factors](double at) {
                                         const auto i = static_cast<std::size_t>(at);
                                         return i < factors.size() ? factors[i] : std::string();
                                     },
                                     PlotAxes::TimeTicks(longest), PlotAxes::Time});
    }
}

}  // namespace

// Builds the page from top to bottom: a legend of the series, the sweep if there is one, the
// comparison if there are several series, then a section for each series. Styles are written into
// the page itself.
std::string LabReport::Html(const std::vector<LabSample>& samples,
                            const std::optional<Sweep>& sweep) {
    const std::vector<DataFileSamples> files = ByDataFile(samples);
    const ChartSet charts = Charts(files);
    const int highest = HighestLevel(files);

    std::ostringstream html;
    html << "<!DOCTYPE html><html lang=\"en\"><head><meta charset=\"utf-8\"/>"
            "<title>Balance lab</title><style>"
         << kStyle << SvgPlot::STYLE << "</style></head><body><h1>Balance lab</h1>";
    // Stops before anything that needs a first series, and closes the page so that it is still
    // complete HTML.
    if (files.empty()) {
        html << "<p>No samples.</p></body></html>";
        return html.str();
    }
    html << "<p>Median line and 10–90 % band over the seeds of each data file and way of "
            "playing.</p><ul>";
    for (const DataFileSamples& file : files) {
        // A seed recurs in many samples, one for each minute seen, so the set is what gives the
        // number of games. The length shown is the latest minute found in any of them.
        std::set<std::uint64_t> seeds;
        int minutes = 0;
        for (const LabSample* sample : file.samples) {
            seeds.insert(sample->seed);
            minutes = std::max(minutes, sample->minute);
        }
        html << "<li>" << Swatch(file.color) << HtmlText::Escape(file.name) << ": " << seeds.size()
             << " seeds, " << PlotAxes::Time(minutes) << "</li>";
    }
    html << "</ul>";

    if (sweep) {
        SweepSection(html, samples, *sweep);
    }
    if (files.size() > 1) {
        html << "<h2>Side by side</h2>";
        for (const LabChart& chart : charts.together) {
            html << SvgPlot::Svg(chart);
        }
        html << "<h3>Time to each level, against " << HtmlText::Escape(files.front().name)
             << "</h3>";
        DifferenceTable(html, files, highest);
    }
    for (std::size_t i = 0; i < files.size(); ++i) {
        html << "<h2>" << Swatch(files[i].color) << HtmlText::Escape(files[i].name) << "</h2>";
        for (const LabChart& chart : charts.perFile[i]) {
            html << SvgPlot::Svg(chart);
        }
        html << "<h3>Time to each level</h3>";
        TimeToLevelTable(html, files[i], highest);
        html << "<h3>Upgrades bought by the end</h3>";
        UpgradesTable(html, files[i]);
    }
    html << "</body></html>";
    return html.str();
}

// Draws the same charts as the page, except the sweep's, and returns the paths in the order
// written. The folder is created if needed, even when there are no samples and the list comes back
// empty.
std::vector<std::filesystem::path> LabReport::Png(const std::vector<LabSample>& samples,
                                                  const std::filesystem::path& folder) {
    const std::vector<DataFileSamples> files = ByDataFile(samples);
    const ChartSet charts = Charts(files);
    std::filesystem::create_directories(folder);
    std::vector<std::filesystem::path> written;
    // Named by number, not by the data file's name, which may hold anything.
    const auto write = [&](const LabChart& chart, const std::string& prefix) {
        // Gives names such as "together-money.png" and "data1-level.png". The numbers start at 1
        // and follow the order of the series on the page.
        const std::filesystem::path file = folder / (prefix + "-" + chart.slug + ".png");
        PngPlot::Write(chart, file);
        written.push_back(file);
    };
    for (const LabChart& chart : charts.together) {
        write(chart, "together");
    }
    for (std::size_t i = 0; i < charts.perFile.size(); ++i) {
        for (const LabChart& chart : charts.perFile[i]) {
            write(chart, "data" + std::to_string(i + 1));
        }
    }
    return written;
}

}  // namespace slicefall
