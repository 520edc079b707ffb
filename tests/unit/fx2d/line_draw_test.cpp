#include "fx2d/line_draw.h"
#include "unit/fx2d/buffer_fill.h"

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

// Pixels that differ from the fill value.
std::vector<lit_pixel> changed(const imagebuffer& b, uint32_t fill = 0) {
    std::vector<lit_pixel> out;
    for (int y = 0; y < b.height; ++y)
        for (int x = 0; x < b.width; ++x)
            if (uint32_t v = pixel_at(b, x, y); v != fill) out.push_back({x, y, v});
    return out;
}

}  // namespace

// The major axis steps as draw_line_add's: the last index is the nearest integer to the end + 0.5.
TEST(draw_line, OnePixelPerStepAtTheRoundedUpMinorPosition) {
    struct { float x0, y0, x1, y1; std::vector<lit_pixel> want; } cases[] = {
        {0, 10, 5, 10, {{0, 10, 0x4080C0}, {1, 10, 0x4080C0}, {2, 10, 0x4080C0}, {3, 10, 0x4080C0},
                        {4, 10, 0x4080C0}, {5, 10, 0x4080C0}}},
        {0, 10, 4, 10, {{0, 10, 0x4080C0}, {1, 10, 0x4080C0}, {2, 10, 0x4080C0}, {3, 10, 0x4080C0}}},
        // Half way up a row: (position + 0xFFFF) >> 16 rounds 10.5 up to 11.
        {0, 10.5f, 2, 10.5f, {{0, 11, 0x4080C0}, {1, 11, 0x4080C0}}},
        // Steep: rows step, columns round up; 0.25 per row from column 2.
        {2, 0, 3, 4, {{2, 0, 0x4080C0}, {3, 1, 0x4080C0}, {3, 2, 0x4080C0}, {3, 3, 0x4080C0}}},
    };
    for (const auto& c : cases) {
        imagebuffer b(16, 16);
        b.clear(0);
        draw_line(c.x0, c.y0, c.x1, c.y1, 0x140, 0x80, 0xC0, b);  // only the low 8 bits of each channel
        EXPECT_EQ(changed(b), c.want) << c.x0 << "," << c.y0 << " .. " << c.x1 << "," << c.y1;
    }
}

// Unlike the two-pixel drawers, draw_line may use the last row and column.
TEST(draw_line, ReachesTheLastRowAndColumn) {
    imagebuffer b(8, 6);
    b.clear(0);
    draw_line(0, 5, 7, 5, 1, 2, 3, b);
    draw_line(7, 0, 7, 5, 1, 2, 3, b);
    for (int x = 0; x < 8; ++x) EXPECT_EQ(pixel_at(b, x, 5), 0x010203u) << x;
    for (int y = 0; y < 5; ++y) EXPECT_EQ(pixel_at(b, 7, y), 0x010203u) << y;
}

TEST(draw_line, ReplacesTheWholePixel) {
    imagebuffer b(8, 8);
    fill_buffer(b, [](int, int) { return 0xAB112233u; });
    draw_line(0, 3, 7, 3, 0x10, 0x20, 0x30, b);
    EXPECT_EQ(pixel_at(b, 4, 3), 0x00102030u);
    EXPECT_EQ(pixel_at(b, 4, 2), 0xAB112233u);
}

// Two rows share the colour by the fractional position; the colour replaces the channels, the top byte stays.
TEST(draw_line_aa, SplitsTheColourAndKeepsTheTopByte) {
    imagebuffer b(8, 16);
    fill_buffer(b, [](int, int) { return 0xAB777777u; });
    draw_line_aa(0, 10.5f, 3, 10.5f, 200, 100, 0x1FF, b);
    const uint32_t half = 0xAB000000u | (100u << 16) | (50u << 8) | 128u;
    std::vector<lit_pixel> want;
    for (int y : {11, 12})
        for (int x = 0; x <= 3; ++x) want.push_back({x, y, half});
    EXPECT_EQ(changed(b, 0xAB777777u), want);

    // On a whole row the far pixel gets no share of the colour: it is made black, not left alone.
    imagebuffer c(8, 16);
    fill_buffer(c, [](int, int) { return 0xAB777777u; });
    draw_line_aa(0, 4, 1, 4, 10, 20, 30, c);
    EXPECT_EQ(changed(c, 0xAB777777u), (std::vector<lit_pixel>{{0, 4, 0xAB0A141Eu}, {1, 4, 0xAB0A141Eu},
                                                               {0, 5, 0xAB000000u}, {1, 5, 0xAB000000u}}));
}

TEST(draw_line_aa, StaysOffTheLastRowAndColumn) {
    imagebuffer b(8, 6);
    b.clear(0);
    draw_line_aa(0, 5, 7, 5, 255, 255, 255, b);  // k = 5 = height - 1: no room for k + 1
    draw_line_aa(7, 0, 7, 5, 255, 255, 255, b);
    EXPECT_TRUE(changed(b).empty());
}

TEST(LineDrawers, NothingForEndsBeyondOneEdgeOrNotFinite) {
    const float nan = std::numeric_limits<float>::quiet_NaN(), inf = std::numeric_limits<float>::infinity();
    struct { float x0, y0, x1, y1; } cases[] = {
        {-3, 1, -1, 5}, {1, -4, 6, -1}, {9, 1, 12, 5}, {1, 9, 6, 30}, {nan, 1, 4, 4}, {0, 0, inf, 4}, {2, 2, 2, 2},
    };
    for (const auto& c : cases) {
        imagebuffer b(8, 8);
        b.clear(0);
        draw_line(c.x0, c.y0, c.x1, c.y1, 255, 255, 255, b);
        draw_line_aa(c.x0, c.y0, c.x1, c.y1, 255, 255, 255, b);
        EXPECT_TRUE(changed(b).empty()) << c.x0 << "," << c.y0 << " .. " << c.x1 << "," << c.y1;
    }
}

// Lines far outside on the minor axis, or crossing the whole target, stay inside it (odd sizes too).
TEST(LineDrawers, ClipToTheTarget) {
    for (auto [w, h] : {std::pair{1, 1}, {2, 3}, {7, 5}, {33, 17}}) {
        imagebuffer b(w, h);
        b.clear(0);
        for (float a = 0; a < 6.3f; a += 0.1f) {
            const float x = float(w) / 2, y = float(h) / 2;
            draw_line(x - 100 * std::cos(a), y - 100 * std::sin(a), x + 100 * std::cos(a), y + 100 * std::sin(a), 1, 1, 1, b);
            draw_line_aa(x - 1e9f * std::cos(a), y, x + 1e9f, y + 1e9f * std::sin(a), 1, 1, 1, b);
        }
        if (w >= 3 && h >= 3) {
            EXPECT_FALSE(changed(b).empty()) << w << "x" << h;
        }
    }
}
