#include "fx2d/plasma2D.h"
#include "support/failure_text.h"
#include "fx2d/value_noise.h"
#include "unit/fx2d/buffer_fill.h"

#include <gtest/gtest.h>

namespace {

struct plasma {
    imagebuffer frame;
    plasma2D fx;
    explicit plasma(int w = 64, int h = 48) : frame(w, h) {
        fx.set_imagebuffer(&frame);
        EXPECT_EQ(failure_text(fx.init()), "");
    }
};

// Control value k of a curve with seeds (p k, q k, r k).
float control(int p, int q, int r, int k, float scale) {
    auto unit = [](int n) { return integer_noise(n) / 128.0f; };
    return ((unit(p * k) + 1.0f) / 2.0f + (unit(q * k) + 1.0f) / 2.0f + (unit(r * k) + 1.0f) / 2.0f) * scale / 3.0f;
}

}  // namespace

// At u = 0 a segment is at its control value; the ninth control value is the first, so the curve closes.
TEST(plasma2D, CurvesPassThroughTheirControlValues) {
    plasma p;
    for (int k = 0; k < 8; ++k) {
        EXPECT_EQ(p.fx.curve_a()[size_t(64 * k)], int32_t(control(7, 3, 1, k, 512.0f))) << k;
        EXPECT_EQ(p.fx.curve_b()[size_t(64 * k)], int32_t(control(9, 1, 7, k, 512.0f))) << k;
    }
    EXPECT_NEAR(p.fx.curve_a()[511], p.fx.curve_a()[0], 12);
    for (int32_t v : p.fx.palette()) {
        EXPECT_GE(v, 0);
        EXPECT_LE(v, 255);
    }
    // The curves are smooth: neighbouring entries differ little.
    for (int i = 1; i < 512; ++i) EXPECT_LE(std::abs(p.fx.curve_b()[size_t(i)] - p.fx.curve_b()[size_t(i - 1)]), 12) << i;
}

TEST(plasma2D, PhasesMoveByGatheredTime) {
    plasma p;
    p.fx.render(0.0003);  // d = 0.0003 < 1/1900: gathered
    EXPECT_EQ(p.fx.phase1(), 0);
    EXPECT_EQ(p.fx.phase2(), 0);
    p.fx.render(0.0003);  // d = 0.0003 again: 0.0006 gathered, a step of trunc(2.28) and trunc(-1.14)
    EXPECT_EQ(p.fx.phase1(), 2);
    EXPECT_EQ(p.fx.phase2(), -1);

    plasma q;
    q.fx.render(0.0);
    q.fx.render(0.001);  // d = 0.001 at once
    EXPECT_EQ(q.fx.phase1(), 3);
    EXPECT_EQ(q.fx.phase2(), -1);
    EXPECT_EQ(failure_text(q.fx.init()), "");  // init starts the phases and the time base again
    EXPECT_EQ(q.fx.phase1(), 0);
    q.fx.render(0.5);
    EXPECT_EQ(q.fx.phase1(), 1900);
    EXPECT_EQ(q.fx.phase2(), -950);
}

// Pixel (j, i) from the curves as the plasma looks them up, phases 0, on a 64 x 48 target.
TEST(plasma2D, FixedPixels) {
    plasma p;
    fill_buffer(p.frame, [](int, int) { return 0xAB000000u; });
    p.fx.render(0.0);
    const auto& A = p.fx.curve_a();
    const auto& B = p.fx.curve_b();
    const auto& pal = p.fx.palette();
    auto at = [](const plasma2D::table& t, int32_t i) { return t[size_t(i & 511)]; };
    for (auto [j, i] : {std::pair{0, 0}, {13, 7}, {63, 47}, {32, 24}}) {
        const int32_t a1 = A[0], a2 = A[0];
        const int32_t e = (i - 24 + a2) >> 1, g = 2 * (i / 2 - 12), f = 2 * (j / 2 - 16), x = (j - 32 + a1) >> 1;
        const int32_t first = (at(A, at(A, -f + e + 16) + at(B, x - g)) + a2) >> 2;
        const int32_t second = (at(B, at(A, first - g + x) + at(B, e + f + 32)) + a1) >> 2;
        const int32_t v = first + second;
        const uint32_t want = 0xAB000000u | uint32_t(at(pal, v + 16)) << 16 | uint32_t(at(pal, v + 8)) << 8 | uint32_t(at(pal, v));
        EXPECT_EQ(pixel_at(p.frame, j, i), want) << j << "," << i;
    }
}

// Blue only: blue becomes (old + palette) >> 1; green and red, mask and shift 0, take the palette's.
TEST(plasma2D, FeedbackTrailsEachChannelByItsShift) {
    plasma plain, trail;
    fill_buffer(plain.frame, [](int, int) { return 0xAB0000F0u; });
    fill_buffer(trail.frame, [](int, int) { return 0xAB0000F0u; });
    trail.fx.set_feedback(1, 0, 0);
    trail.fx.set_feedback(0, 0, 0);  // zero leaves each channel as it was
    plain.fx.render(0.2);
    trail.fx.render(0.2);
    for (int k = 0; k < plain.frame.count; ++k) {
        const uint32_t p = plain.frame.pixels[k], q = trail.frame.pixels[k];
        ASSERT_EQ(q & 0xFFFFFF00u, p & 0xFFFFFF00u) << k;
        ASSERT_EQ(q & 0xFF, ((0xF0 + (p & 0xFF)) >> 1) & 0xFF) << k;
    }
    // Shift 3 on red keeps 7/8 of the old red.
    plasma red;
    fill_buffer(red.frame, [](int, int) { return 0x00FF0000u; });
    red.fx.set_feedback(0, 0, 3);
    red.fx.render(0.2);
    for (int k = 0; k < red.frame.count; ++k)
        ASSERT_EQ(red.frame.pixels[k] >> 16, (255u * 7 + ((plain.frame.pixels[k] >> 16) & 0xFF)) >> 3) << k;
}

TEST(plasma2D, SameTimeSameFrame) {
    plasma a, b;
    for (double t : {0.0, 0.01, 0.02, 0.5}) {
        a.fx.render(t);
        b.fx.render(t);
    }
    for (int k = 0; k < a.frame.count; ++k) ASSERT_EQ(a.frame.pixels[k], b.frame.pixels[k]);
}
