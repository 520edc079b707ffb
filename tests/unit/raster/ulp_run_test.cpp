// The depth walk's shortcut: where ulp_run says n additions of a step hold, every running float sum must
// have exactly the start's bits plus k x ulps. Saying no is always safe (the spans then add floats one by
// one), so the tests check that every yes is right and that the usual spans do get a yes.
#include <gtest/gtest.h>

#include <bit>
#include <cstdint>
#include <random>

#include "raster/ulp_run.h"

namespace {

// Whether n float additions of step from start run exactly as start's bits plus k x ulps.
bool runs_as_ulps(float start, float step, int64_t n, int32_t ulps) {
    float value = start;
    const int64_t bits = std::bit_cast<int32_t>(start);
    for (int64_t k = 1; k <= n; ++k) {
        value += step;
        if (int64_t(std::bit_cast<int32_t>(value)) != bits + k * ulps) return false;
    }
    return true;
}

struct run_case {
    float start, step;
    int64_t n;
    bool holds;  // a plain span must get a yes; a yes on any of the others would give wrong depths
};

// Near a binade's top and bottom, both directions, and values where the bit arithmetic would go wrong.
const run_case run_cases[] = {
    {1.5f, 1e-4f, 300, true},
    {1.5f, -1e-4f, 300, true},
    {0.25f, 3.0f * 0x1p-25f, 7, true},                 // three ulps of [0.25, 0.5)
    {1.0f, 0.0f, 1000, true},
    {0.5f - 0x1p-24f, 0x1p-25f, 1, true},              // to one ulp below the top
    {0.5f - 0x1p-25f, 3.0f * 0x1p-25f, 1, false},      // past the top, where the ulp doubles
    {0.25f + 0x1p-24f, -0x1p-25f, 2, true},            // down to the bottom
    {0.25f + 0x1p-24f, -0x1p-25f, 3, false},           // below it, where the ulp halves
    {1.0f + 0x1p-23f, 1.5f * 0x1p-23f, 10, false},     // one and a half ulps from an odd start: ties to even
    {-1.5f, 1e-4f, 10, false},                         // a negative value's bits fall as it rises
    {0.0f, 1e-4f, 10, false},
    {std::bit_cast<float>(0x7F800000), 1.0f, 2, false},
};

TEST(ulp_run, says_yes_only_where_the_float_sums_run_as_ulps_and_for_plain_spans) {
    for (const run_case& c : run_cases) {
        SCOPED_TRACE(testing::Message() << "start " << c.start << " step " << c.step << " n " << c.n);
        ulp_run run(c.step);
        const bool holds = run.hold(std::bit_cast<int32_t>(c.start), c.n);
        EXPECT_EQ(holds, c.holds);
        if (holds) {
            EXPECT_TRUE(runs_as_ulps(c.start, c.step, c.n, run.ulps));
        }
    }
}

// Starts near binade edges, steps of any size and sign, spans of 1 to 40 pixels, one run reused across
// starts as a span routine reuses it down a triangle's rows.
TEST(ulp_run, every_yes_is_exact_near_binade_edges) {
    std::mt19937 rng(11);
    std::uniform_int_distribution<int32_t> exponent(100, 140), near_edge(-64, 64), length(1, 40);
    std::uniform_real_distribution<float> size(0.0f, 40.0f);
    int yes = 0, cases = 0;
    for (int s = 0; s < 400; ++s) {
        const int32_t e = exponent(rng);
        const float step = (s % 2 ? -1.0f : 1.0f) * size(rng) * std::bit_cast<float>((e - 23) << 23);
        ulp_run run(step);
        for (int k = 0; k < 100; ++k, ++cases) {
            const int32_t edge = (e + (k % 2)) << 23;
            const int32_t bits = edge + near_edge(rng);
            const int64_t n = length(rng);
            if (!run.hold(bits, n)) continue;
            ++yes;
            ASSERT_TRUE(runs_as_ulps(std::bit_cast<float>(bits), step, n, run.ulps))
                << "bits " << bits << " step " << step << " n " << n << " ulps " << run.ulps;
        }
    }
    EXPECT_GT(yes, cases / 4);  // the edges are where it must say no, not everywhere
}

}  // namespace
