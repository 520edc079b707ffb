// The rasterizer's float to integer conversions: nearest with ties to even, saturated, NaN to 0.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>

#include "raster/fixed_round.h"

namespace {

struct round_case {
    float value;
    int64_t edge;  // round_edge: bounded to +-2^40
    int32_t row;   // round_row: bounded to +-2^30
};

const float inf = std::numeric_limits<float>::infinity();

const round_case round_cases[] = {
    {2.5f, 2, 2},       {3.5f, 4, 4},          {-2.5f, -2, -2},
    {-0.0f, 0, 0},      {0.49999997f, 0, 0},   {-1.5f, -2, -2},
    {1e13f, int64_t(1) << 40, 1 << 30},        {-1e13f, -(int64_t(1) << 40), -(1 << 30)},
    {1e9f, 1000000000, 1000000000},            {3e9f, 3000000000, 1 << 30},
    {inf, int64_t(1) << 40, 1 << 30},          {-inf, -(int64_t(1) << 40), -(1 << 30)},
    {std::nanf(""), 0, 0},                     {-std::nanf(""), 0, 0},
};

TEST(fixed_round, rounds_to_nearest_even_within_bounds_and_nan_to_zero) {
    for (const round_case& c : round_cases) {
        SCOPED_TRACE(c.value);
        EXPECT_EQ(round_edge(c.value), c.edge);
        EXPECT_EQ(round_row(c.value), c.row);
    }
}

}  // namespace
