#include "fx2d/tomato2D.h"
#include "support/failure_text.h"
#include "unit/fx2d/buffer_fill.h"

#include <gtest/gtest.h>

#include <algorithm>

#include <cmath>
#include <tuple>
#include <vector>

namespace {

struct painter {
    imagebuffer picture;
    tomato2D fx;
    painter(int w, int h) : picture(w, h) {
        fx.set_imagebuffer(&picture);
        EXPECT_EQ(failure_text(fx.init()), "");
    }
};

// The painting made step by step as described: a reference copy of the painting before each pass, and
// each block's differences, sum and first largest difference read from the picture and the reference.
std::vector<uint32_t> painted_step_by_step(const imagebuffer& s) {
    const int w = s.width, h = s.height;
    std::vector<uint32_t> painting(size_t(w * h), 0), reference;
    for (int a : {4, 4, 2}) {
        reference = painting;
        const int c = 2 * a;
        for (int y = 0; y < h - c; y += c - 1)
            for (int x = 0; x < w - c; x += c - 1) {
                int sum = 0, best = -1, bi = 0, bk = 0;
                for (int i = y; i < y + c; ++i)
                    for (int k = 0; k < c; ++k) {
                        const int d = colour_difference(pixel_at(s, x + k, i), reference[size_t(i * w + x + k)]);
                        sum += d;
                        if (d > best) best = d, bi = i, bk = k;
                    }
                const int column = x + c - bk;
                if (sum <= c * c * 4096 || !(a < column && column + a < w - 1 && a < bi && bi + a < h - 1)) continue;
                for (int i = bi - a; i < bi + a; ++i)
                    for (int j = column - a; j < column + a; ++j) painting[size_t(i * w + j)] = pixel_at(s, column, bi);
            }
    }
    return painting;
}

}  // namespace

// The render takes every pass's differences at once and reads the largest from them; it paints
// exactly what the step-by-step painting does.
TEST(tomato2D, PaintsAsTheStepByStepPainting) {
    auto smooth = [](int x, int y) {
        return uint32_t(128 + 120 * std::sin(x * 0.05)) << 16 | uint32_t(128 + 100 * std::cos(y * 0.07)) << 8 |
               uint32_t((x * y) & 0xFF);
    };
    for (auto [w, h, busy] : {std::tuple{320, 240, true}, {320, 240, false}, {37, 23, true}, {50, 61, false}}) {
        painter p(w, h);
        if (busy) fill_buffer(p.picture, busy_pixel);
        else fill_buffer(p.picture, smooth);
        const std::vector<uint32_t> want = painted_step_by_step(p.picture);
        p.fx.render(0);
        ASSERT_EQ(std::vector<uint32_t>(p.picture.pixels, p.picture.pixels + p.picture.count), want) << w << "x" << h;
    }
}

TEST(colour_difference, SquaredDistanceOfTheColourBytes) {
    EXPECT_EQ(colour_difference(0x00FFFFFF, 0), 195075);
    EXPECT_EQ(colour_difference(0xFF000000, 0), 0);  // the top bytes are not compared
    EXPECT_EQ(colour_difference(0x00010203, 0x00030201), 4 + 0 + 4);
}

TEST(tomato2D, BlackStaysBlack) {
    painter p(64, 48);
    p.picture.clear(0);
    p.fx.render(0);
    for (int k = 0; k < p.picture.count; ++k) ASSERT_EQ(p.picture.pixels[k], 0u);
}

// A white 40 x 30 target, first pass: every 8 x 8 block sums 64 x 195075 > 262144, its first pixel
// (offset 0) is the greatest, so the square centres on column x + 8 of row y. Squares fit for the
// blocks at y = 7, 14, 21 and x = 0, 7, 14, 21 (centres 8, 15, 22, 29): rows 3 ... 24, columns 4 ... 32.
TEST(tomato2D, FirstPassOnAWhiteTarget) {
    painter p(40, 30);
    p.picture.clear(255);
    p.fx.pass(4);
    EXPECT_EQ(p.fx.cell_area(), 64);
    EXPECT_EQ(p.fx.threshold(), 262144);
    for (int y = 0; y < 30; ++y)
        for (int x = 0; x < 40; ++x) {
            const bool painted = y >= 3 && y <= 24 && x >= 4 && x <= 32;
            ASSERT_EQ(pixel_at(p.fx.painting(), x, y), painted ? 0x00FFFFFFu : 0u) << x << "," << y;
        }
}

// Two white pixels in the block at (7, 7): the first, at offset 2, places the square's column at
// 7 + 8 - 2 = 13 (counted back from the block's right edge), row 10; its colour is the picture's there.
TEST(tomato2D, SquareGoesToTheMirroredColumnOfTheGreatestDifference) {
    painter p(40, 30);
    p.picture.clear(0);
    auto set = [&](int x, int y, uint32_t v) { p.picture.pixels[p.picture.row_offsets[y] + x] = v; };
    set(9, 10, 0x00FFFFFF);
    set(10, 10, 0x00FFFFFF);
    set(13, 10, 0x00123456);
    p.fx.pass(4);
    for (int y = 0; y < 30; ++y)
        for (int x = 0; x < 40; ++x) {
            const bool square = y >= 6 && y <= 13 && x >= 9 && x <= 16;
            ASSERT_EQ(pixel_at(p.fx.painting(), x, y), square ? 0x00123456u : 0u) << x << "," << y;
        }
}

// The first row and column and the last two of each are never painted.
TEST(tomato2D, BordersStayBlack) {
    for (auto [w, h] : {std::pair{320, 240}, {37, 23}, {9, 9}, {3, 2}, {1, 1}}) {
        painter p(w, h);
        fill_buffer(p.picture, busy_pixel);
        p.fx.render(0);
        auto black = [&](int x, int y) { return x < 0 || y < 0 || pixel_at(p.picture, x, y) == 0; };
        for (int x = 0; x < w; ++x)
            for (int y : {0, h - 2, h - 1}) ASSERT_TRUE(black(x, y)) << w << "x" << h << " " << x << "," << y;
        for (int y = 0; y < h; ++y)
            for (int x : {0, w - 2, w - 1}) ASSERT_TRUE(black(x, y)) << w << "x" << h << " " << x << "," << y;
        if (w >= 37) {
            EXPECT_FALSE(black(w / 2, h / 2)) << w << "x" << h;  // while the inside is painted
        }
    }
}

TEST(tomato2D, RenderIsRepeatable) {
    painter a(96, 64), b(96, 64);
    fill_buffer(a.picture, busy_pixel);
    fill_buffer(b.picture, busy_pixel);
    a.fx.render(0.1);
    b.fx.render(0.9);
    for (int k = 0; k < a.picture.count; ++k) ASSERT_EQ(a.picture.pixels[k], b.picture.pixels[k]);
}

TEST(tomato2D, BlurImageAveragesFiveNeighbours) {
    imagebuffer source(8, 6), out(8, 6);
    fill_buffer(source, [](int, int) { return 0x00406080u; });
    fill_buffer(out, [](int, int) { return 0xAB000000u; });
    EXPECT_EQ(failure_text(tomato2D::blur_image(source, out)), "");
    for (int y = 0; y < 6; ++y)
        for (int x = 0; x < 8; ++x) {
            const bool inner = x >= 1 && x <= 6 && y >= 1 && y <= 4;
            EXPECT_EQ(pixel_at(out, x, y), inner ? 0xAB406080u : 0xAB000000u) << x << "," << y;
        }
    fill_buffer(source, [](int x, int y) { return x == 3 && y == 2 ? 0x00FF0A05u : 0u; });
    EXPECT_EQ(failure_text(tomato2D::blur_image(source, out)), "");
    EXPECT_EQ(pixel_at(out, 3, 2), 0xAB330201u);  // 255 / 5, 10 / 5, 5 / 5
    EXPECT_EQ(pixel_at(out, 4, 2), 0xAB330201u);
    EXPECT_EQ(pixel_at(out, 4, 3), 0xAB000000u);
}

TEST(tomato2D, FaultsAreFatal) {
    tomato2D t;
    EXPECT_TRUE(fails_with(t.init(), "tomato2D: init\\(\\) error: imagebuffer not assigned"));
    imagebuffer a(8, 6), wider(9, 6), taller(8, 7);
    EXPECT_TRUE(fails_with(tomato2D::blur_image(a, wider), "tomato2D::blur_image err: difference in dimensions"));
    EXPECT_TRUE(fails_with(tomato2D::blur_image(a, taller), "tomato2D::blur_image err: difference in dimensions"));
    t.set_imagebuffer(&a);
    ASSERT_EQ(t.init().message, "");
    // A target of another size since init is not drawn into.
    t.set_imagebuffer(&wider);
    std::fill(wider.pixels, wider.pixels + wider.count, 0x123456u);
    t.render(0);
    for (int32_t i = 0; i < wider.count; ++i) ASSERT_EQ(wider.pixels[i], 0x123456u) << i;
}
