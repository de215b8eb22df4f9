/*
 * Draws a chart by collecting screen rectangles and texts in a draw list, which the software
 * backend then renders and saves in one go. Write gets the ticks from PlotAxes, builds two
 * functions from minute and value to pixels, and adds items in the order grid, axes, bands with
 * their medians, legend. Heights count upwards from the bottom edge, the opposite of SvgPlot, so
 * the two share margins but not the formula for y.
 */
#include "lab/PngPlot.h"

#include <cmath>

#include "backends/sdl/SoftwareBackend.h"
#include "engine/core/Log.h"
#include "engine/render/DrawList.h"
#include "engine/render/ShapeRegistry.h"
#include "lab/PlotAxes.h"

namespace slicefall {

namespace {

// Pixels from the bottom-left, as the painter's screen items are.
constexpr float kLeft = 70;
constexpr float kRight = 30;
constexpr float kTop = 36;
constexpr float kBottom = 40;
constexpr float kTextSize = 14;
constexpr Color kInk{0.2f, 0.2f, 0.2f, 1.0f};
constexpr Color kGrid{0.88f, 0.88f, 0.88f, 1.0f};
constexpr float kBandAlpha = 0.22f;

// Turns corners and end points into the centre, size and rotation that a draw item holds.
class Sketch {
  public:
    // The list keeps only a pointer, so the registry must outlive this object.
    explicit Sketch(ShapeRegistry& shapes) { _list.shapes = &shapes; }

    const DrawList& List() const { return _list; }

    void Box(float left, float bottom, float width, float height, Color color) {
        DrawItem item;
        item.space = DrawItem::Space::Screen;
        item.position = {left + 0.5f * width, bottom + 0.5f * height, 0.0f};
        item.size = {width, height};
        item.color = color;
        _list.items.push_back(item);
    }

    // A thin rectangle from a to b, a little longer so joints of a polyline meet.
    void Line(Vector2 a, Vector2 b, float thickness, Color color) {
        const float dx = b.x - a.x;
        const float dy = b.y - a.y;
        const float length = std::sqrt(dx * dx + dy * dy);
        // Two equal points have no direction, so nothing is added.
        if (length <= 0.0f) {
            return;
        }
        DrawItem item;
        item.space = DrawItem::Space::Screen;
        item.position = {0.5f * (a.x + b.x), 0.5f * (a.y + b.y), 0.0f};
        item.size = {length + thickness * 0.5f, thickness};
        item.rotationDegrees = std::atan2(dy, dx) * 180.0f / 3.14159265f;
        item.color = color;
        _list.items.push_back(item);
    }

    void Text(std::string text, float x, float y, DrawItem::Align align, Color color) {
        DrawItem item;
        item.kind = DrawItem::Kind::Text;
        item.space = DrawItem::Space::Screen;
        item.text = std::move(text);
        item.textSize = kTextSize;
        item.align = align;
        // Aligned within a box that ends (or starts) at x.
        constexpr float kBox = 200;
        // The item's position is the middle of its box. For right alignment the middle moves 100
        // to the left, which puts the box's right edge at x; left alignment mirrors that, and
        // centred text stays where it is.
        const float shift = align == DrawItem::Align::Right  ? -0.5f * kBox
                            : align == DrawItem::Align::Left ? 0.5f * kBox
                                                             : 0.0f;
        item.position = {x + shift, y, 0.0f};
        item.size = {kBox, kTextSize};
        item.color = color;
        _list.items.push_back(item);
    }

  private:
    DrawList _list;
};

}  // namespace

void PngPlot::Write(const LabChart& chart, const std::filesystem::path& file,
                    const std::string& fontPath) {
    const std::vector<double> xTicks = PlotAxes::TimeTicks(chart.MaxMinute());
    const std::vector<double> yTicks = PlotAxes::ValueTicks(chart.MaxValue());
    // The margins leave 900 by 244 pixels for the plot.
    const float plotWidth = WIDTH - kLeft - kRight;
    const float plotHeight = HEIGHT - kTop - kBottom;
    // Scaled to the last tick and not to the chart's maximum, so the plot's edge falls on a
    // labelled tick. PlotAxes keeps that tick above 0, so the division is sound.
    const auto x = [&](double minute) {
        return kLeft + static_cast<float>(minute / xTicks.back()) * plotWidth;
    };
    const auto y = [&](double value) {
        return kBottom + static_cast<float>(value / yTicks.back()) * plotHeight;
    };

    Log log;
    // Declared before the canvas, which points to it until the list is drawn.
    ShapeRegistry shapes(log);
    Sketch canvas(shapes);
    canvas.Text(chart.title, kLeft, HEIGHT - 18, DrawItem::Align::Left, kInk);
    for (const double tick : yTicks) {
        canvas.Box(kLeft, y(tick), plotWidth, 1, kGrid);
        canvas.Text(PlotAxes::Short(tick), kLeft - 6, y(tick), DrawItem::Align::Right, kInk);
    }
    for (const double tick : xTicks) {
        canvas.Box(x(tick), kBottom, 1, plotHeight, kGrid);
        canvas.Text(PlotAxes::Time(tick), x(tick), kBottom - 16, DrawItem::Align::Center, kInk);
    }
    canvas.Box(kLeft - 1, kBottom - 1, 2, plotHeight + 1, kInk);
    canvas.Box(kLeft - 1, kBottom - 1, plotWidth + 1, 2, kInk);

    for (const LabChart::Series& series : chart.series) {
        // The band as one translucent column per pixel, the low and high ends interpolated
        // between the minutes.
        Color band = series.color;
        band.a = kBandAlpha;
        // Written as i + 1 < size() because size() - 1 would wrap around for an empty series.
        for (std::size_t i = 0; i + 1 < series.points.size(); ++i) {
            const BandPoint& p = series.points[i];
            const BandPoint& q = series.points[i + 1];
            // Both ends are rounded to whole pixels and the loop leaves out `to`, so neighbouring
            // segments share no column. A shared one would be blended twice and show as a darker
            // stripe.
            const int from = static_cast<int>(std::lround(x(p.minute)));
            const int to = static_cast<int>(std::lround(x(q.minute)));
            // When both minutes round to the same pixel the loop doesn't run, which also keeps the
            // division by to - from away from 0.
            for (int px = from; px < to; ++px) {
                // From pixel 70 to 74, t takes the values 0, 0.25, 0.5 and 0.75.
                const double t = static_cast<double>(px - from) / (to - from);
                const float low = y(p.low + t * (q.low - p.low));
                const float high = y(p.high + t * (q.high - p.high));
                if (high > low) {
                    canvas.Box(static_cast<float>(px), low, 1, high - low, band);
                }
            }
        }
        // A second pass, so the median's segments come after the whole band in the list.
        for (std::size_t i = 0; i + 1 < series.points.size(); ++i) {
            const BandPoint& p = series.points[i];
            const BandPoint& q = series.points[i + 1];
            canvas.Line({x(p.minute), y(p.median)}, {x(q.minute), y(q.median)}, 2.0f, series.color);
        }
    }
    if (chart.series.size() > 1) {
        // Starts at 274 and goes down by 18 for each series, since y grows upwards here.
        float top = HEIGHT - kTop - 10;
        for (const LabChart::Series& series : chart.series) {
            canvas.Box(kLeft + 12, top - 2, 14, 4, series.color);
            canvas.Text(series.label, kLeft + 32, top, DrawItem::Align::Left, kInk);
            top -= 18;
        }
    }

    SoftwareBackend backend(WIDTH, HEIGHT, fontPath);
    backend.SetClearColor(BACKGROUND);
    backend.Draw(canvas.List(), nullptr);
    backend.SaveScreenshot(file.string());
}

}  // namespace slicefall
