/*
 * Builds one chart as SVG text, in stacking order: title, grid lines with tick labels, axis lines,
 * each series' band and median, and last the legend, so that it lies over the curves. The
 * one-argument Svg derives ticks and label functions from the chart's own maxima and passes them
 * to the two-argument one, which does the drawing; Standalone inserts the style sheet into that
 * result. Both scales take the last tick of an axis as its far end, so each tick list must hold at
 * least one tick and end above zero.
 */
#include "lab/SvgPlot.h"

#include <cmath>
#include <cstdio>
#include <sstream>

#include "lab/HtmlText.h"
#include "lab/PlotAxes.h"

namespace slicefall {

namespace {

// Margins around the plot area. In a picture of 1000 by 320 they leave 900 by 244 for the curves.
constexpr double kLeft = 70;
constexpr double kRight = 30;
constexpr double kTop = 36;
constexpr double kBottom = 40;

std::string Number(double value) {
    char text[32];
    std::snprintf(text, sizeof text, "%.1f", value);
    return text;
}

// Channels must lie between 0 and 1: 0.5 rounds to 128 and prints as 80, while a value above 1
// could need three digits and break the colour.
std::string Rgb(Color c) {
    char text[16];
    std::snprintf(text, sizeof text, "#%02x%02x%02x", static_cast<int>(std::lround(c.r * 255)),
                  static_cast<int>(std::lround(c.g * 255)),
                  static_cast<int>(std::lround(c.b * 255)));
    return text;
}

}  // namespace

std::string SvgPlot::Svg(const LabChart& chart) {
    return Svg(chart, {PlotAxes::TimeTicks(chart.MaxMinute()), PlotAxes::Time,
                       PlotAxes::ValueTicks(chart.MaxValue()), PlotAxes::Short});
}

std::string SvgPlot::Standalone(const LabChart& chart) {
    std::string svg = Svg(chart);
    const std::string style = std::string("<style>svg{font-family:sans-serif}") + STYLE + "</style>";
    // The first '>' closes the opening svg tag, so the style becomes the element's first child.
    svg.insert(svg.find('>') + 1, style);
    return svg;
}

std::string SvgPlot::Svg(const LabChart& chart, const Axes& axes) {
    const std::vector<double>& xTicks = axes.xTicks;
    const std::vector<double>& yTicks = axes.yTicks;
    const double plotWidth = WIDTH - kLeft - kRight;
    const double plotHeight = HEIGHT - kTop - kBottom;
    // With a last tick of 60, minute 30 lands at 70 + 0.5 * 900 = 520.
    const auto x = [&](double minute) { return kLeft + minute / xTicks.back() * plotWidth; };
    // SVG's y grows downwards, so values are subtracted from the bottom edge: 0 lands at 280, the
    // last tick at 36.
    const auto y = [&](double value) {
        return kTop + plotHeight - value / yTicks.back() * plotHeight;
    };

    std::ostringstream svg;
    svg << "<svg xmlns=\"http://www.w3.org/2000/svg\" class=\"chart\" width=\"" << WIDTH
        << "\" height=\"" << HEIGHT << "\" viewBox=\"0 0 " << WIDTH << ' ' << HEIGHT << "\">";
    svg << "<text x=\"" << kLeft << "\" y=\"22\" class=\"title\">" << HtmlText::Escape(chart.title)
        << "</text>";
    for (const double tick : yTicks) {
        const std::string at = Number(y(tick));
        svg << "<line x1=\"" << kLeft << "\" x2=\"" << WIDTH - kRight << "\" y1=\"" << at
            << "\" y2=\"" << at << "\" class=\"grid\"/>";
        svg << "<text x=\"" << kLeft - 6 << "\" y=\"" << at
            << "\" class=\"tick\" text-anchor=\"end\" dominant-baseline=\"middle\">"
            << axes.yLabel(tick) << "</text>";
    }
    for (const double tick : xTicks) {
        const std::string at = Number(x(tick));
        svg << "<line x1=\"" << at << "\" x2=\"" << at << "\" y1=\"" << kTop << "\" y2=\""
            << kTop + plotHeight << "\" class=\"grid\"/>";
        svg << "<text x=\"" << at << "\" y=\"" << HEIGHT - kBottom + 18
            << "\" class=\"tick\" text-anchor=\"middle\">" << axes.xLabel(tick) << "</text>";
    }
    svg << "<line x1=\"" << kLeft << "\" x2=\"" << kLeft << "\" y1=\"" << kTop << "\" y2=\""
        << kTop + plotHeight << "\" class=\"axis\"/>";
    svg << "<line x1=\"" << kLeft << "\" x2=\"" << WIDTH - kRight << "\" y1=\"" << kTop + plotHeight
        << "\" y2=\"" << kTop + plotHeight << "\" class=\"axis\"/>";

    for (const LabChart::Series& series : chart.series) {
        // A series without points draws nothing here but still gets its row in the legend.
        if (series.points.empty()) {
            continue;
        }
        const std::string colour = Rgb(series.color);
        svg << "<polygon class=\"band\" fill=\"" << colour << "\" points=\"";
        // The band is one closed outline: out along the high values, then back along the low ones
        // in reverse, since running both forwards would make the outline cross itself.
        for (const BandPoint& p : series.points) {
            svg << Number(x(p.minute)) << ',' << Number(y(p.high)) << ' ';
        }
        for (auto p = series.points.rbegin(); p != series.points.rend(); ++p) {
            svg << Number(x(p->minute)) << ',' << Number(y(p->low)) << ' ';
        }
        svg << "\"/>";
        svg << "<polyline class=\"median\" stroke=\"" << colour << "\" points=\"";
        for (const BandPoint& p : series.points) {
            svg << Number(x(p.minute)) << ',' << Number(y(p.median)) << ' ';
        }
        svg << "\"/>";
    }

    if (chart.series.size() > 1) {
        // Rows start at 44 and are 18 apart, in the order the series were drawn.
        double top = kTop + 8;
        for (const LabChart::Series& series : chart.series) {
            svg << "<rect x=\"" << kLeft + 12 << "\" y=\"" << top << "\" width=\"14\" height=\"4\""
                << " fill=\"" << Rgb(series.color) << "\"/>";
            svg << "<text x=\"" << kLeft + 32 << "\" y=\"" << top + 2
                << "\" class=\"legend\" dominant-baseline=\"middle\">"
                << HtmlText::Escape(series.label) << "</text>";
            top += 18;
        }
    }
    svg << "</svg>";
    return svg.str();
}

}  // namespace slicefall
