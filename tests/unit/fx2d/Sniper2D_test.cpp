#include "fx2d/Sniper2D.h"
#include "support/failure_text.h"
#include "fx2d/average_block.h"
#include "unit/fx2d/buffer_fill.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

// trunc(sin(32 s) x 3 + 2) + 3: 2 and 8 only where the sine is exactly -1 or 1, 3 ... 7 otherwise.
TEST(Sniper2D, RadiusPulsesWithTime) {
    Sniper2D s;
    EXPECT_EQ(s.radius(0.0), 5);
    EXPECT_EQ(s.radius(0.01), 5);  // sin(0.32) x 3 + 2 = 2.94
    EXPECT_EQ(s.radius(0.1), 4);   // sin(3.2) x 3 + 2 = 1.82
    EXPECT_EQ(s.radius(0.15), 3);  // sin(4.8) x 3 + 2 = -0.99, truncated toward zero
    std::vector<int> seen(10, 0);
    for (int k = 0; k <= 10000; ++k) {
        const int r = s.radius(k / 10000.0);
        ASSERT_TRUE(r >= 2 && r <= 8) << r;
        ++seen[size_t(r)];
    }
    for (int r = 3; r <= 7; ++r) EXPECT_GT(seen[size_t(r)], 0) << r;
    Sniper2D point;
    point.set_time(0.3, 0.3);
    EXPECT_EQ(point.radius(0.3), 0);  // a window of no length draws nothing
}

// Radius 2 covers the 2 x 2 pixels nearest the cell's centre only.
TEST(Sniper2D, SmallestDiscIsTheCentreSquare) {
    imagebuffer b(4, 4);
    fill_buffer(b, [](int, int) { return 0xAB000000u; });
    draw_disc(b, 0, 0, 2, 0xFF123456u);
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 4; ++x) {
            const bool inside = (x == 1 || x == 2) && (y == 1 || y == 2);
            EXPECT_EQ(pixel_at(b, x, y), inside ? 0xAB123456u : 0xAB000000u) << x << "," << y;
        }
}

TEST(Sniper2D, DiscIsSymmetricAndRound) {
    imagebuffer b(16, 16);
    b.clear(0);
    draw_disc(b, 0, 0, 8, 0x00FFFFFFu);
    int lit = 0;
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 16; ++x) {
            const uint32_t p = pixel_at(b, x, y);
            EXPECT_EQ(p, pixel_at(b, 15 - x, y));
            EXPECT_EQ(p, pixel_at(b, x, 15 - y));
            const int dx = x < 8 ? 8 - x : x - 7, dy = y < 8 ? 8 - y : y - 7;
            EXPECT_EQ(p != 0, dx * dx + dy * dy < 64) << x << "," << y;
            lit += p != 0;
        }
    EXPECT_GT(lit, 150);
}

// At s = 0 the radius is 5: cells of 10 pixels stepping by 9, each disc the average of its cell as it
// stands when its turn comes (the cells overlap by one row and column).
TEST(Sniper2D, CellsOfTenSteppingByNine) {
    imagebuffer b(40, 30), expected(40, 30);
    fill_buffer(b, busy_pixel);
    fill_buffer(expected, busy_pixel);
    for (int y = 0; y < 30 - 10; y += 9)
        for (int x = 0; x < 40 - 10; x += 9) draw_disc(expected, x, y, 5, average_block(expected, {x, y, x + 10, y + 10}));
    Sniper2D s;
    s.set_imagebuffer(&b);
    EXPECT_EQ(failure_text(s.init()), "");
    s.render(0.0);
    EXPECT_EQ(std::vector<uint32_t>(b.pixels, b.pixels + b.count), std::vector<uint32_t>(expected.pixels, expected.pixels + expected.count));
    // The first cell's corner is outside its disc, its centre inside.
    EXPECT_EQ(pixel_at(b, 0, 0), busy_pixel(0, 0));
    EXPECT_NE(pixel_at(b, 5, 5), busy_pixel(5, 5));
    // Columns from 36 on are in no cell (x < 40 - 10 ends the row at 27).
    for (int y = 0; y < 30; ++y) EXPECT_EQ(pixel_at(b, 39, y), busy_pixel(39, y));
}

// Targets no larger than the smallest cell (4 pixels) are left alone; odd sizes stay inside.
TEST(Sniper2D, SmallAndOddTargets) {
    for (auto [w, h] : {std::pair{1, 1}, {4, 40}, {40, 4}, {11, 11}, {33, 17}, {17, 33}}) {
        imagebuffer b(w, h);
        fill_buffer(b, busy_pixel);
        Sniper2D s;
        s.set_imagebuffer(&b);
        EXPECT_EQ(failure_text(s.init()), "");
        for (double t = 0; t <= 1.0; t += 0.05) s.render(t);
        if (w <= 4 || h <= 4) {
            for (int k = 0; k < b.count; ++k) EXPECT_EQ(b.pixels[k], busy_pixel(k % w, k / w)) << w << "x" << h;
        }
    }
}

TEST(Sniper2D, NoTargetIsFatal) {
    Sniper2D s;
    EXPECT_TRUE(fails_with(s.init(), "Sniper2D: imagebuffer is NULL"));
    s.render(0.5);  // without a target it draws nothing
}
