/*
 * Runs a table of strings through PlayerPolicy::Parse and checks which ones are accepted and which
 * buying mode, video setting and visit gap each accepted one yields.
 */
#include "game/startup/PlayerPolicy.h"

#include <gtest/gtest.h>

namespace slicefall {
namespace {

TEST(PlayerPolicy, ParsesTheNamedWaysToPlayAndNothingElse) {
    struct Case {
        const char* text;
        bool valid;
        PlayerPolicy::Buying buying;
        bool videos;
        double minutes;
    };
    using B = PlayerPolicy::Buying;
    // A plain casual gives 30 minutes. An explicit number is accepted at both ends, 1 and 1440,
    // and refused just outside them at 0 and 1441. In the refused rows the last three columns are
    // fillers that are not compared.
    const Case cases[] = {
        {"cheapest", true, B::Cheapest, true, 0.0},
        {"best-value", true, B::BestValue, true, 0.0},
        {"no-videos", true, B::Cheapest, false, 0.0},
        {"casual", true, B::Cheapest, true, 30.0},
        {"casual:1", true, B::Cheapest, true, 1.0},
        {"casual:1440", true, B::Cheapest, true, 1440.0},
        {"casual:0", false, B::Cheapest, true, 0.0},
        {"casual:1441", false, B::Cheapest, true, 0.0},
        {"casual:-5", false, B::Cheapest, true, 0.0},
        {"casual:5m", false, B::Cheapest, true, 0.0},
        {"casual:", false, B::Cheapest, true, 0.0},
        {"casualty", false, B::Cheapest, true, 0.0},
        {"Cheapest", false, B::Cheapest, true, 0.0},
        {"", false, B::Cheapest, true, 0.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        const auto policy = PlayerPolicy::Parse(c.text);
        // A mismatch ends the test here, so the fields below are read only for a row that is meant
        // to parse.
        ASSERT_EQ(policy.has_value(), c.valid);
        if (!policy) {
            continue;
        }
        EXPECT_EQ(policy->name, c.text);
        EXPECT_EQ(policy->buying, c.buying);
        EXPECT_EQ(policy->watchesVideos, c.videos);
        EXPECT_EQ(policy->minutesBetweenVisits, c.minutes);
        EXPECT_EQ(policy->Visits(), c.minutes > 0.0);
    }
}

}  // namespace
}  // namespace slicefall
