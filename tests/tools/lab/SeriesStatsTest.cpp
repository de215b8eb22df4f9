/*
 * Pins down the statistics behind the lab's charts and tables, then the ticks and labels of the
 * plot axes. The series tests take SyntheticSamples, narrow it to one data file with OfFile and
 * compare the results with hand-worked numbers. OfFile hands out pointers into the sample vector,
 * so each test keeps that vector in a named local while it uses them.
 */
#include "lab/SeriesStats.h"

#include <gtest/gtest.h>

#include "LabReportSamples.h"
#include "lab/PlotAxes.h"

namespace slicefall {
namespace {

std::vector<const LabSample*> OfFile(const std::vector<LabSample>& samples,
                                     const std::string& file) {
    std::vector<const LabSample*> out;
    for (const LabSample& sample : samples) {
        if (sample.dataFile == file) {
            out.push_back(&sample);
        }
    }
    return out;
}

// The rank is q times (count - 1) over the sorted values: for 10, 20, 30 and q = 0.1 it is 0.2, a
// fifth of the way from 10 to 20, which gives 12. A single value is its own quantile, and an empty
// list gives 0.
TEST(SeriesStats, QuantilesInterpolateBetweenRanksWhateverTheOrder) {
    EXPECT_DOUBLE_EQ(SeriesStats::Quantile({30, 10, 20}, 0.5), 20);
    EXPECT_DOUBLE_EQ(SeriesStats::Quantile({30, 10, 20}, 0.1), 12);
    EXPECT_DOUBLE_EQ(SeriesStats::Quantile({30, 10, 20}, 0.9), 28);
    EXPECT_DOUBLE_EQ(SeriesStats::Quantile({10, 20, 30, 40}, 0.5), 25);
    EXPECT_DOUBLE_EQ(SeriesStats::Quantile({7}, 0.9), 7);
    EXPECT_DOUBLE_EQ(SeriesStats::Quantile({}, 0.5), 0);
}

TEST(SeriesStats, MoneyBandOfTheSmallRunPerMinute) {
    const std::vector<LabSample> samples = SyntheticSamples();
    const auto points = SeriesStats::PerMinute(OfFile(samples, kPlainFile), [](const LabSample& s) {
        return static_cast<double>(s.money);
    });
    ASSERT_EQ(points.size(), 30u);
    // Minute 10: the seeds hold 2000, 3000 and 4000.
    const BandPoint& p = points[10];
    EXPECT_EQ(p.minute, 10);
    EXPECT_DOUBLE_EQ(p.median, 3000);
    EXPECT_DOUBLE_EQ(p.low, 2200);
    EXPECT_DOUBLE_EQ(p.high, 3800);
    // Equal low and high mean that all the seeds start with the same 1000.
    EXPECT_DOUBLE_EQ(points[0].low, 1000);
    EXPECT_DOUBLE_EQ(points[0].high, 1000);
}

TEST(SeriesStats, TimeToLevelCountsOnlyTheSeedsThatGotThere) {
    const std::vector<LabSample> samples = SyntheticSamples();
    const auto plain = OfFile(samples, kPlainFile);
    // Level 2 at minutes 10, 20 and 30: the third seed runs out at minute 29.
    const SeriesStats::Reach two = SeriesStats::TimeToLevel(plain, 2);
    EXPECT_EQ(two.seeds, 3);
    EXPECT_EQ(two.seedsReached, 2);
    EXPECT_DOUBLE_EQ(two.minutes.median, 15);
    // The seeds reach level 1 at minutes 5, 10 and 15, so the low end is 5 + 0.2 * 5 = 6 and the
    // high end 10 + 0.8 * 5 = 14.
    const SeriesStats::Reach one = SeriesStats::TimeToLevel(plain, 1);
    EXPECT_EQ(one.seedsReached, 3);
    EXPECT_DOUBLE_EQ(one.minutes.median, 10);
    EXPECT_DOUBLE_EQ(one.minutes.low, 6);
    EXPECT_DOUBLE_EQ(one.minutes.high, 14);
    EXPECT_EQ(SeriesStats::TimeToLevel(plain, 9).seedsReached, 0);
}

TEST(SeriesStats, LastSampleOfEachSeed) {
    const std::vector<LabSample> samples = SyntheticSamples();
    const auto last = SeriesStats::LastOfEachSeed(OfFile(samples, kTrickyFile));
    ASSERT_EQ(last.size(), 3u);
    for (const LabSample* sample : last) {
        EXPECT_EQ(sample->minute, 29);
    }
}

TEST(PlotAxes, TicksAreRoundAndCoverTheData) {
    // The last tick is the first step at or past the data: 29 extends to 30, while 240 is itself a
    // tick and adds none.
    EXPECT_EQ(PlotAxes::TimeTicks(29), (std::vector<double>{0, 5, 10, 15, 20, 25, 30}));
    EXPECT_EQ(PlotAxes::TimeTicks(240),
              (std::vector<double>{0, 30, 60, 90, 120, 150, 180, 210, 240}));
    EXPECT_EQ(PlotAxes::ValueTicks(3.4), (std::vector<double>{0, 1, 2, 3, 4}));
    EXPECT_EQ(PlotAxes::ValueTicks(1.25e6),
              (std::vector<double>{0, 2e5, 4e5, 6e5, 8e5, 1e6, 1.2e6, 1.4e6}));
    // All-zero data still gets two ticks, so the axis has a length to scale by.
    EXPECT_EQ(PlotAxes::ValueTicks(0), (std::vector<double>{0, 1}));
}

TEST(PlotAxes, LabelsReadShort) {
    const std::vector<std::pair<double, std::string>> times{
        {0, "0"}, {45, "45 min"}, {60, "1 h"}, {90, "1 h 30"}, {125, "2 h 05"}};
    for (const auto& [minutes, text] : times) {
        EXPECT_EQ(PlotAxes::Time(minutes), text) << minutes;
    }
    const std::vector<std::pair<double, std::string>> values{
        {0, "0"}, {950, "950"}, {12500, "12.5k"}, {1.2e6, "1.2M"}, {3e9, "3B"}, {0.5, "0.5"}};
    for (const auto& [value, text] : values) {
        EXPECT_EQ(PlotAxes::Short(value), text) << value;
    }
}

}  // namespace
}  // namespace slicefall
