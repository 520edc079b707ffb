#include "fx2d/line_add.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

namespace {

struct lit_pixel {
    int x, y;
    uint32_t value;
    bool operator==(const lit_pixel&) const = default;
};

std::vector<lit_pixel> lit(const imagebuffer& b) {
    std::vector<lit_pixel> out;
    for (int y = 0; y < b.height; ++y)
        for (int x = 0; x < b.width; ++x)
            if (uint32_t v = b.pixels[y * b.width + x]) out.push_back({x, y, v});
    return out;
}

}  // namespace

TEST(draw_line_add, HorizontalLinesCoverRoundedColumns) {
    struct { float x0, y0, x1, y1; int first, last, row; } cases[] = {
        {0, 10, 5, 10, 0, 5, 10},    // last index rounds 5.5 to 6 (exclusive)
        {0, 10, 4, 10, 0, 3, 10},    // 4.5 rounds to 4
        {5, 10, 0, 10, 0, 5, 10},    // ends given right to left
        {-7, 3, 2.2f, 3, 0, 2, 3},   // starts before the target
        {310, 3, 900, 3, 310, 319, 3},  // ends past the target
        {1.6f, 0, 3, 0, 2, 3, 0},    // 2.1 rounds to 2
    };
    for (const auto& c : cases) {
        imagebuffer b(320, 20);
        b.clear(0);
        draw_line_add(c.x0, c.y0, c.x1, c.y1, 0x40, 0x80, 0xC0, b);
        std::vector<lit_pixel> want;
        for (int x = c.first; x <= c.last; ++x) want.push_back({x, c.row, 0x4080C0});
        EXPECT_EQ(lit(b), want) << c.x0 << " .. " << c.x1;
    }
}

// Half way between rows 10 and 11 the position is 10.5: k = 11, frac = 0.5, so rows 11 and 12 each get
// the colour less half of it.
TEST(draw_line_add, FractionalPositionSplitsTheColour) {
    imagebuffer b(8, 16);
    b.clear(0);
    draw_line_add(0, 10.5f, 3, 10.5f, 200, 100, 0x1FF, b);
    const uint32_t half = (100u << 16) | (50u << 8) | 128u;  // 200 - 100, 100 - 50, 255 - 127
    EXPECT_EQ(lit(b), (std::vector<lit_pixel>{{0, 11, half}, {1, 11, half}, {2, 11, half}, {3, 11, half},
                                              {0, 12, half}, {1, 12, half}, {2, 12, half}, {3, 12, half}}));
}

TEST(draw_line_add, AddsOntoTheTarget) {
    imagebuffer b(8, 8);
    b.clear(0x30);
    draw_line_add(0, 2, 7, 2, 0xF0, 0x10, 0x20, b);
    EXPECT_EQ(b.pixels[2 * 8 + 3], 0x01FF4050u);  // red saturates and carries into bit 24
    EXPECT_EQ(b.pixels[3 * 8 + 3], 0x00303030u & 0xFEFEFFu);  // the zero-weight neighbour: blend_add with 0
}

TEST(draw_line_add, SteepLineStaysInsideColumnsAndRows) {
    imagebuffer b(320, 240);
    b.clear(0);
    draw_line_add(5, -10, 5, 300, 0x10, 0x20, 0x30, b);
    auto pixels = lit(b);
    ASSERT_EQ(pixels.size(), 240u);
    for (int y = 0; y < 240; ++y) EXPECT_EQ(pixels[size_t(y)], (lit_pixel{5, y, 0x102030}));

    imagebuffer edge(320, 240);
    edge.clear(0);
    draw_line_add(319, 0, 319.2f, 200, 9, 9, 9, edge);  // k = width - 1 has no neighbour: not drawn
    draw_line_add(-3, 10, 400, 900, 9, 9, 9, edge);
    draw_line_add(330, -50, -20, 260, 9, 9, 9, edge);
    for (const lit_pixel& p : lit(edge)) EXPECT_LE(p.x, 318);
}

TEST(draw_line_add, LinesOutsideOrNotFiniteDrawNothing) {
    const float inf = std::numeric_limits<float>::infinity(), nan = std::nanf("");
    struct { float x0, y0, x1, y1; } cases[] = {
        {-5, 1, -1, 9},  {1, -5, 9, -1},   {321, 1, 400, 9}, {1, 241, 9, 300},
        {nan, 1, 9, 9},  {1, 1, inf, 9},   {-inf, 5, inf, 5}, {5, 5, 5, 5},
        {1e30f, 1, 2e30f, 2}, {320, 0, 320, 239},
    };
    for (const auto& c : cases) {
        imagebuffer b(320, 240);
        b.clear(0);
        draw_line_add(c.x0, c.y0, c.x1, c.y1, 255, 255, 255, b);
        EXPECT_TRUE(lit(b).empty()) << c.x0 << "," << c.y0 << " - " << c.x1 << "," << c.y1;
    }
}

// Long lines whose far ends lie a long way off: every touched pixel is inside (ASan watches the rest).
TEST(draw_line_add, FarEndsAreSafe) {
    imagebuffer b(64, 48);
    b.clear(0);
    const float far = 1e9f;
    draw_line_add(-far, 20, far, 21, 255, 0, 0, b);
    draw_line_add(30, -far, 31, far, 0, 255, 0, b);
    draw_line_add(-far, -far, far, far, 0, 0, 255, b);
    draw_line_add(10, 10, 3e7f, 11, 0, 0, 255, b);
    EXPECT_FALSE(lit(b).empty());
}
