/*
 * Tests frame_rate_text: a rate rounded to four places, then written as its integer digits without
 * a leading zero, a point, one cut-off decimal and " fps".
 */
#include "app/frame_rate_text.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

TEST(frame_rate_text, IntegerDigitsPointAndOneDecimalOfTheRateRoundedToFourPlaces) {
    // 57.99996 rounds to 58.0000 and shows "58.0". 57.99994 rounds to 57.9999 and shows "57.9", so
    // the decimal is truncated, not rounded.
    struct { double rate; const char* text; } cases[] = {
        {57.8366, "57.8 fps"},   {0.5, ".5 fps"},        {120.96, "120.9 fps"},
        {120.9, "120.9 fps"},    {57.99996, "58.0 fps"},  // rounding to four places carries first
        {57.99994, "57.9 fps"},  {0.99996, "1.0 fps"},     {0.05, ".0 fps"},
        {0.0, ".0 fps"},         {1.0, "1.0 fps"},         {1000.25, "1000.2 fps"},
        {0.00004, ".0 fps"},
    };
    for (auto c : cases) EXPECT_EQ(frame_rate_text(c.rate), c.text) << c.rate;
}

TEST(frame_rate_text, NoElapsedTimeGivesADefinedText) {
    double inf = std::numeric_limits<double>::infinity();
    for (double rate : {inf, std::nan(""), -1.0}) EXPECT_EQ(frame_rate_text(rate), "no frames timed") << rate;
    // The largest rate still fits.
    EXPECT_EQ(frame_rate_text(std::numeric_limits<double>::max()).size(), 309u + 6u);
}
