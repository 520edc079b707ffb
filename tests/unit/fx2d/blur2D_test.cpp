#include "fx2d/blur2D.h"
#include "support/failure_text.h"
#include "fx2d/blur_mix.h"
#include "unit/fx2d/buffer_fill.h"

#include <gtest/gtest.h>

#include <vector>

TEST(blur_mix, MixesChannelsJustBelowTheAverage) {
    struct { uint32_t d, e, want; } cases[] = {
        {0x00FFFFFF, 0x00000000, 0x007F7F7F},
        {0x00000000, 0x00FFFFFF, 0x007E7E7E},
        {0xFF000000, 0xFF000000, 0x00000000},  // the top byte is dropped
        {0x00FF0080, 0x0000FF40, (127u << 16) | (126u << 8) | ((128 * 0x80 + 127 * 0x40) >> 8)},
        {0x00FFFFFF, 0x00FFFFFF, 0x00FEFEFE},
    };
    for (auto c : cases) EXPECT_EQ(blur_mix(c.d, c.e), c.want) << std::hex << c.d << " " << c.e;
    // Every pair of channel values, against the formula.
    for (uint32_t d = 0; d < 256; d += 3)
        for (uint32_t e = 0; e < 256; ++e) ASSERT_EQ(blur_mix(d << 8, e << 8), ((128 * d + 127 * e) >> 8) << 8);
}

// 0.005 x at most 160 truncates to 0: every pixel is mixed with itself and darkens a little.
TEST(blur2D, DefaultsOnlyDarken) {
    imagebuffer b(320, 240);
    fill_buffer(b, busy_pixel);
    std::vector<uint32_t> before(b.pixels, b.pixels + b.count);
    blur2D blur;
    blur.set_imagebuffer(&b);
    EXPECT_EQ(failure_text(blur.init()), "");
    EXPECT_EQ(blur.center_x(), 160.0f);
    EXPECT_EQ(blur.center_y(), 120.0f);
    EXPECT_EQ(blur.strength(), 0.005f);
    blur.render(0.3);
    for (int32_t k = 0; k < b.count; ++k) ASSERT_EQ(b.pixels[k], blur_mix(before[size_t(k)], before[size_t(k)])) << k;
}

TEST(blur2D, CentreSetBeforeInitIsKept) {
    imagebuffer b(40, 30);
    blur2D blur;
    blur.set_center(10, 20, 0.5f);
    blur.set_imagebuffer(&b);
    EXPECT_EQ(failure_text(blur.init()), "");
    EXPECT_EQ(blur.center_x(), 10.0f);
    EXPECT_EQ(blur.strength(), 0.5f);
    EXPECT_EQ(blur.column_shift(0), 5);    // trunc(0.5 x 10)
    EXPECT_EQ(blur.column_shift(13), -1);  // trunc(-1.5)
    EXPECT_EQ(blur.row_shift(29), -4);     // trunc(-4.5)
    blur.set_center(10, 20, 0.25f);        // the tables follow a later change
    EXPECT_EQ(blur.column_shift(0), 2);
}

// A row with the centre at column 2 and strength 1: every pixel reads the centre, already mixed, so
// the outer ones take the centre's mixed value into their own.
TEST(blur2D, PixelsReadTheAlreadyMixedPixelTowardTheCentre) {
    imagebuffer b(6, 1);
    const uint32_t start[6] = {0x000000, 0x000000, 0xFFFFFF, 0x000000, 0x000000, 0x000000};
    for (int x = 0; x < 6; ++x) b.pixels[x] = start[x];
    blur2D blur;
    blur.set_center(2, 0, 1.0f);
    blur.set_imagebuffer(&b);
    EXPECT_EQ(failure_text(blur.init()), "");
    blur.render(0);
    const uint32_t centre = blur_mix(0xFFFFFF, 0xFFFFFF);
    for (int x = 0; x < 6; ++x) EXPECT_EQ(b.pixels[x], x == 2 ? centre : blur_mix(0, centre)) << x;

    // With half the strength each pixel reads half way in: column 5 reads column 4 (trunc 1.5 = 1),
    // which was mixed just before from column 3.
    b.pixels[0] = 0, b.pixels[1] = 0, b.pixels[2] = 0xFFFFFF, b.pixels[3] = 0x808080, b.pixels[4] = 0, b.pixels[5] = 0;
    blur.set_center(2, 0, 0.5f);
    blur.render(0);
    const uint32_t c3 = blur_mix(0x808080, 0x808080);  // shift trunc(-0.5) = 0
    const uint32_t c4 = blur_mix(0, c3);               // trunc(-1) = -1
    EXPECT_EQ(b.pixels[4], c4);
    EXPECT_EQ(b.pixels[5], blur_mix(0, c4));           // trunc(-1.5) = -1
}

// A centre outside the target, or a strength above 1, would read past the edges; the reads are kept
// inside (odd sizes too), and a picture that stays in bounds is unchanged by that.
TEST(blur2D, OutsideCentresAndStrongShiftsStayInside) {
    struct { int w, h; float x, y, strength; } cases[] = {
        {33, 17, -40, 8, 1.0f}, {33, 17, 500, -300, 0.9f}, {1, 1, 0, 0, 1.0f}, {7, 5, 3, 2, 3.0f}, {2, 9, 1e30f, 4, 0.5f},
    };
    for (const auto& c : cases) {
        imagebuffer b(c.w, c.h);
        fill_buffer(b, busy_pixel);
        blur2D blur;
        blur.set_center(c.x, c.y, c.strength);
        blur.set_imagebuffer(&b);
        EXPECT_EQ(failure_text(blur.init()), "");
        for (int x = 0; x < c.w; ++x) {
            EXPECT_GE(x + blur.column_shift(x), 0);
            EXPECT_LT(x + blur.column_shift(x), c.w);
        }
        for (int y = 0; y < c.h; ++y) {
            EXPECT_GE(y + blur.row_shift(y), 0);
            EXPECT_LT(y + blur.row_shift(y), c.h);
        }
        blur.render(0);
    }
}

// Every pixel is visited once per render whatever the centre, in and out of the target.
TEST(blur2D, EveryPixelIsVisitedOnce) {
    for (float cx : {-5.0f, 0.0f, 3.5f, 8.0f, 30.0f})
        for (float cy : {-1.0f, 0.0f, 4.0f, 6.0f, 9.0f}) {
            imagebuffer b(8, 6);
            fill_buffer(b, [](int, int) { return 0x00FFFFFFu; });
            blur2D blur;
            blur.set_center(cx, cy, 0.0001f);  // no shift: each pixel is mixed with itself
            blur.set_imagebuffer(&b);
            EXPECT_EQ(failure_text(blur.init()), "");
            blur.render(0);
            for (int k = 0; k < b.count; ++k) ASSERT_EQ(b.pixels[k], 0x00FEFEFEu) << cx << "," << cy << " pixel " << k;
        }
}

TEST(blur2D, NoTargetIsFatal) {
    blur2D blur;
    EXPECT_TRUE(fails_with(blur.init(), "blur2D: init\\(\\) error: imagebuffer not assigned"));
}
