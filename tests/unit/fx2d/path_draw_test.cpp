#include "fx2d/path_draw.h"
#include "fx2d/line_draw.h"
#include "unit/fx2d/buffer_fill.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

spline2D straight_path(float x0, float y0, float x1, float y1) {
    spline2D path;
    path.add_point(x0, y0);
    path.add_point(x1, y1);
    path.path_tangents();
    return path;
}

std::vector<uint32_t> pixels_of(const imagebuffer& b) { return {b.pixels, b.pixels + b.count}; }

}  // namespace

// A count below 2 is 2: the path's values at 0, 0.5 and 1 joined by two lines.
TEST(draw_path, JoinsValuesAtEvenSteps) {
    const spline2D path = straight_path(0, 5, 10, 5);
    for (int count : {2, 1, -4}) {
        imagebuffer drawn(16, 8), expected(16, 8);
        drawn.clear(0);
        expected.clear(0);
        draw_path(path, count, 0x10, 0x20, 0x30, drawn);
        draw_line(0, 5, 5, 5, 0x10, 0x20, 0x30, expected);
        draw_line(5, 5, 10, 5, 0x10, 0x20, 0x30, expected);
        EXPECT_EQ(pixels_of(drawn), pixels_of(expected)) << count;
        // Each line ends before the nearest integer to its end + 0.5: 10.5 rounds to 10.
        for (int x = 0; x <= 10; ++x) EXPECT_EQ(pixel_at(drawn, x, 5), x < 10 ? 0x102030u : 0u) << x;
    }
}

// Steps of 1 / (count - 1): with count 2 the second line runs from the end to the end, and draws nothing.
TEST(draw_path_aa, LastLineHasNoLength) {
    const spline2D path = straight_path(0, 5, 10, 5);
    imagebuffer drawn(16, 8), expected(16, 8);
    fill_buffer(drawn, [](int, int) { return 0x00404040u; });
    fill_buffer(expected, [](int, int) { return 0x00404040u; });
    draw_path_aa(path, 2, 0x10, 0x20, 0x30, drawn);
    draw_line_aa(0, 5, 10, 5, 0x10, 0x20, 0x30, expected);
    EXPECT_EQ(pixels_of(drawn), pixels_of(expected));
}

TEST(draw_path, FollowsTheTurnedPath) {
    spline2D path = straight_path(2, 4, 12, 4);
    path.rotate_path(7, 4, 90);  // now about vertical, from (7, 9) up to (7, -1): x is 7 +- 0.0003
    imagebuffer b(16, 16);
    b.clear(0);
    draw_path(path, 8, 255, 255, 255, b);
    for (int y = 0; y < 16; ++y) {
        int lit = 0;
        for (int x = 0; x < 16; ++x)
            if (pixel_at(b, x, y)) {
                ++lit;
                EXPECT_TRUE(x == 7 || x == 8) << x << "," << y;
            }
        if (y != 9) {  // row 9 is the end, at 9 less a rounding
            EXPECT_EQ(lit, y < 9 ? 1 : 0) << y;
        }
    }
}

TEST(draw_path, AnEmptyPathDrawsNothing) {
    spline2D path;
    imagebuffer b(8, 8);
    b.clear(0);
    draw_path(path, 10, 255, 255, 255, b);
    draw_path_aa(path, 10, 255, 255, 255, b);
    EXPECT_EQ(pixels_of(b), std::vector<uint32_t>(64, 0));
}
