/*
 * Tests the noise code from the bottom up: integer_noise values, the lattices each effect's init
 * fills, interpolated lattice lookups, and octave sums with their conversion to grey levels. It
 * then checks whole frames from noise2D and clouds2D against a pixel-by-pixel reference. The
 * lattices are read through free functions, so each test first runs the owning effect's init:
 * noisetable2D for line_table, noise2D for plane_lattice and clouds2D for volume_lattice.
 */
#include "fx2d/clouds2D.h"
#include "support/failure_text.h"
#include "fx2d/noise2D.h"
#include "fx2d/noise_strip.h"
#include "fx2d/noisetable2D.h"
#include "fx2d/value_noise.h"
#include "unit/fx2d/buffer_fill.h"

#include <gtest/gtest.h>

#include <vector>

TEST(integer_noise, ValuesAtChosenPoints) {
    // n = 0: h = -771171059 & 0x7FFFFFFF = 1376312589.
    EXPECT_EQ(integer_noise(0), float((1.0 - 1376312589.0 / 1073741824.0) * 128.0));
    // (1 - 1376312589 / 1073741824) x 128 = (1 - 1.2818) x 128, about -36.07.
    EXPECT_NEAR(integer_noise(0), -36.07f, 0.01f);
    // n = 1: m = 8193, m^3 x 15731 + 789221 x m - 771171059 wrapped to 32 bits.
    const uint32_t m = 8193;
    // Unsigned arithmetic wraps modulo 2^32 as the hash does, and the mask keeps 31 bits, so h /
    // 2^30 lies in [0, 2) and the value in (-128, 128], which the loop below checks.
    const uint32_t h = (m * (m * m * 15731u + 789221u) - 771171059u) & 0x7FFFFFFFu;
    EXPECT_EQ(integer_noise(1), float((1.0 - h / 1073741824.0) * 128.0));
    for (int n = -5000; n < 5000; n += 7) {
        const float v = integer_noise(n);
        ASSERT_TRUE(v > -128.0f && v <= 128.0f) << n;
    }
}

TEST(NoiseTables, FilledByTheirInit) {
    noisetable2D line;
    EXPECT_EQ(failure_text(line.init()), "");
    for (int i = 0; i < 16; ++i) EXPECT_EQ(line_table()[size_t(i)], integer_noise(i));
    noise2D plane;
    EXPECT_EQ(failure_text(plane.init()), "");
    // Plane entry [a][b] is integer_noise(a + 57 b).
    EXPECT_EQ(plane_lattice()[3][5], integer_noise(3 + 57 * 5));
    EXPECT_EQ(plane_lattice()[15][15], integer_noise(15 + 57 * 15));
}

// Each entry gains a ninth of its neighbours with alternating signs, in its own plane, wrapping at 16.
TEST(NoiseTables, VolumeLatticeIsFiltered) {
    clouds2D clouds;
    EXPECT_EQ(failure_text(clouds.init()), "");
    // The & 15 wraps the first two indices, so a - 1 at 0 reads 15; c stays within 0 to 15 here.
    auto raw = [](int a, int b, int c) { return integer_noise((a & 15) + 57 * (b & 15) + 1137 * c); };
    for (auto [a, b, c] : {std::tuple{0, 0, 0}, {5, 9, 3}, {15, 15, 15}, {0, 15, 7}}) {
        const float edges = raw(a - 1, b - 1, c) - raw(a, b - 1, c) + raw(a + 1, b - 1, c) - raw(a - 1, b, c) +
                            raw(a + 1, b, c) - raw(a - 1, b + 1, c) + raw(a, b + 1, c) - raw(a + 1, b + 1, c);
        EXPECT_EQ(volume_lattice()[size_t(a)][size_t(b)][size_t(c)], raw(a, b, c) + 0.11111111f * edges) << a << b << c;
    }
}

TEST(LatticeValue, OnTheLatticeAndBetween) {
    noise2D plane;
    EXPECT_EQ(failure_text(plane.init()), "");
    clouds2D clouds;
    EXPECT_EQ(failure_text(clouds.init()), "");
    const auto& p = plane_lattice();
    EXPECT_EQ(lattice_value_2d(3, 7), p[3][7]);
    EXPECT_EQ(lattice_value_2d(19, 7 + 32), p[3][7]);  // 16-periodic
    EXPECT_EQ(lattice_value_2d(15, 0), p[15][0]);
    // Half way: the smoothstep weight of 0.5 is 0.5.
    EXPECT_FLOAT_EQ(lattice_value_2d(3.5f, 7), p[3][7] + (p[4][7] - p[3][7]) * 0.5f);
    // Smoothstep of 0.25: 3 x 0.0625 - 2 x 0.015625 = 0.15625.
    EXPECT_FLOAT_EQ(lattice_value_2d(15, 0.25f), p[15][0] + (p[15][1] - p[15][0]) * 0.15625f);
    EXPECT_FLOAT_EQ(lattice_value_2d(15.5f, 0), p[15][0] + (p[0][0] - p[15][0]) * 0.5f);  // wraps to 0
    const auto& v = volume_lattice();
    EXPECT_EQ(lattice_value_3d(2, 4, 6), v[2][4][6]);
    EXPECT_FLOAT_EQ(lattice_value_3d(2, 4, 6.5f), v[2][4][6] + (v[2][4][7] - v[2][4][6]) * 0.5f);
}

TEST(FractalNoise, OctavesDoubleAndFade) {
    noise2D plane;
    EXPECT_EQ(failure_text(plane.init()), "");
    EXPECT_EQ(fractal_noise_2d(1.3f, 2.7f, 0.45f, 0), 0.0f);
    EXPECT_EQ(fractal_noise_2d(1.3f, 2.7f, 0.45f, -3), 0.0f);
    EXPECT_EQ(noise_level(0.0f), 128);  // no octaves: grey 128
    EXPECT_EQ(fractal_noise_2d(1.3f, 2.7f, 0.45f, 1), lattice_value_2d(1.3f, 2.7f));
    // The second octave doubles both coordinates, taking (1.5, 2) to (3, 4), and is weighted by
    // 0.45.
    EXPECT_EQ(fractal_noise_2d(1.5f, 2, 0.45f, 2), lattice_value_2d(1.5f, 2) + lattice_value_2d(3, 4) * 0.45f);
}

TEST(FractalNoise, LevelsRoundToEvenAndClamp) {
    // The level is v rounded half to even plus 128, clamped to 0 to 255: 1.5 rounds to 2 giving
    // 130, -0.5 to 0 giving 128, and -128.6 to -129 giving -1 and then 0.
    struct { float v; int level; } cases[] = {
        {0.5f, 128}, {1.5f, 130}, {-0.5f, 128}, {-0.51f, 127}, {126.9f, 255}, {200.0f, 255}, {-128.6f, 0}, {-300.0f, 0},
    };
    for (auto c : cases) EXPECT_EQ(noise_level(c.v), c.level) << c.v;
}

namespace {

// The frame pixel by pixel from the fractal functions, with the coordinates accumulated as render
// accumulates them.
template <class Noise>
std::vector<uint32_t> expected_frame(int w, int h, double t, Noise noise) {
    std::vector<uint32_t> out(size_t(w * h));
    float y = 0.0f;
    // Coordinates are built by repeated float addition as render builds them; multiplying the
    // index by the step could differ in the last bit, and the frames are compared exactly.
    for (int r = 0; r < h; ++r, y = y + 0.016666668f) {
        float x = float(2.0 * t);
        // Multiplying by 0x010101 copies the level into all three colour bytes and leaves the top
        // byte zero.
        for (int c = 0; c < w; ++c, x = x + 0.0125f) out[size_t(r * w + c)] = uint32_t(noise_level(noise(x, y))) * 0x010101u;
    }
    return out;
}

template <class Effect>
std::vector<uint32_t> rendered(int w, int h, double t) {
    imagebuffer b(w, h);
    // The busy_pixel pre-fill makes any pixel that render skips differ from the expected grey.
    fill_buffer(b, busy_pixel);
    Effect fx;
    fx.set_imagebuffer(&b);
    EXPECT_EQ(failure_text(fx.init()), "");
    fx.render(t);
    return {b.pixels, b.pixels + b.count};
}

}  // namespace

// The strip-wise render gives exactly the pixel-by-pixel fractal, at several times and sizes.
TEST(noise2D, FrameIsTheFractalAtEachPixel) {
    for (auto [w, h, t] : {std::tuple{320, 240, 0.0}, {320, 240, 0.4321}, {97, 13, 1.0}, {1, 1, 0.7}, {65, 2, 0.25}}) {
        const auto got = rendered<noise2D>(w, h, t);
        const auto want = expected_frame(w, h, t, [](float x, float y) { return fractal_noise_2d(x, y, 0.45f, 6); });
        ASSERT_EQ(got, want) << w << "x" << h << " at " << t;
    }
    // Rendering is repeatable at one time and changes when t moves by 0.01.
    EXPECT_EQ(rendered<noise2D>(64, 48, 0.3), rendered<noise2D>(64, 48, 0.3));
    EXPECT_NE(rendered<noise2D>(64, 48, 0.3), rendered<noise2D>(64, 48, 0.31));
}

TEST(clouds2D, FrameIsTheFractalAtEachPixel) {
    for (auto [w, h, t] : {std::tuple{320, 240, 0.0}, {320, 240, 0.6789}, {97, 13, 1.0}, {1, 1, 0.7}, {65, 2, 0.25}}) {
        const auto got = rendered<clouds2D>(w, h, t);
        // Time drives z, the third lattice axis, as well as the starting x in expected_frame.
        const float z = float(2.0 * t);
        const auto want = expected_frame(w, h, t, [z](float x, float y) { return fractal_noise_3d(x, y, z, 0.45f, 6); });
        ASSERT_EQ(got, want) << w << "x" << h << " at " << t;
    }
}

// The noise spreads over most of the grey range.
TEST(noise2D, FillsTheFrameWithGreys) {
    const auto frame = rendered<noise2D>(320, 240, 0.5);
    uint32_t lowest = 255, highest = 0;
    for (uint32_t p : frame) {
        // Each pixel must be grey: three equal colour bytes and a zero top byte.
        ASSERT_EQ(p, (p & 0xFF) * 0x010101u);
        lowest = std::min(lowest, p & 0xFF);
        highest = std::max(highest, p & 0xFF);
    }
    EXPECT_LT(lowest, 60u);
    EXPECT_GT(highest, 190u);
}

// noisetable2D only fills its table; its render must leave every busy pixel as it was.
TEST(noisetable2D, DrawsNothing) {
    imagebuffer b(8, 8);
    fill_buffer(b, busy_pixel);
    noisetable2D fx;
    fx.set_imagebuffer(&b);
    EXPECT_EQ(failure_text(fx.init()), "");
    fx.render(0.5);
    for (int k = 0; k < b.count; ++k) ASSERT_EQ(b.pixels[k], busy_pixel(k % 8, k / 8));
}
