#include "fx2d/Mosaic2D.h"
#include "support/failure_text.h"
#include "fx2d/average_block.h"
#include "unit/fx2d/buffer_fill.h"

#include <gtest/gtest.h>

TEST(average_block, AveragesEachChannel) {
    imagebuffer b(4, 4);
    fill_buffer(b, [](int x, int y) { return uint32_t(x * 10) | uint32_t(y * 20) << 8 | 0xFFu << 16 | 0xAB000000u; });
    // Columns 0..3 and rows 1..2: blue (0+10+20+30)/4 = 15, green (20+40)/2 = 30, red 255.
    EXPECT_EQ(average_block(b, {0, 1, 4, 3}), 0x00FF1E0Fu);
    EXPECT_EQ(average_block(b, {2, 2, 3, 3}), 0x00FF2814u);  // one pixel
    EXPECT_EQ(average_block(b, {1, 1, 1, 3}), 0u);           // empty: black
    EXPECT_EQ(average_block(b, {3, 3, 3, 3}), 0u);
}

TEST(Mosaic2D, BlockSizeShrinksOverTheWindow) {
    Mosaic2D m;
    m.set_time(0.25, 0.75);
    struct { double t; int n; } cases[] = {{0.25, 34}, {0.75, 2}, {0.5, 18}, {0.375, 26}};
    for (auto c : cases) EXPECT_EQ(m.block_size(c.t), c.n) << c.t;
    // Outside its window (or in a window of no length) the size stays at least 1.
    EXPECT_EQ(m.block_size(0.9), 1);
    Mosaic2D point;
    point.set_time(0.5, 0.5);
    EXPECT_EQ(point.block_size(0.5), 1);
}

// With n = 34 the last block starts at 306 and is 14 wide; its average covers columns 306 ... 318.
TEST(Mosaic2D, LastBlockAveragesWithoutTheLastColumn) {
    imagebuffer b(320, 240);
    fill_buffer(b, [](int x, int) { return x == 319 ? 0x00FFFFFFu : x >= 306 ? 0x00102030u : 0x00000000u; });
    Mosaic2D m;
    m.set_imagebuffer(&b);
    EXPECT_EQ(failure_text(m.init()), "");
    m.render(0.0);
    for (int x = 306; x < 320; ++x) EXPECT_EQ(pixel_at(b, x, 0), 0x00102030u) << x;
    EXPECT_EQ(pixel_at(b, 305, 0), 0u);
    // The last block row starts at 238 (7 x 34) and is 2 rows tall; its average stops before row 239.
    EXPECT_EQ(pixel_at(b, 310, 239), 0x00102030u);
}

// Every block is one colour, the average of its square; cut at the edges of an odd-sized target.
TEST(Mosaic2D, BlocksAreFilledWithTheirAverage) {
    for (auto [w, h, t] : {std::tuple{37, 23, 0.5}, {5, 3, 0.0}, {1, 1, 1.0}, {320, 240, 1.0}}) {
        imagebuffer b(w, h), source(w, h);
        fill_buffer(b, busy_pixel);
        fill_buffer(source, busy_pixel);
        Mosaic2D m;
        m.set_imagebuffer(&b);
        EXPECT_EQ(failure_text(m.init()), "");
        const int n = m.block_size(t);
        m.render(t);
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) {
                const int bx = x / n * n, by = y / n * n;
                const int x1 = bx + n >= w ? w - 1 : bx + n, y1 = by + n >= h ? h - 1 : by + n;
                ASSERT_EQ(pixel_at(b, x, y), average_block(source, {bx, by, x1, y1})) << w << "x" << h << " " << x << "," << y;
            }
    }
}

TEST(Mosaic2D, NoTargetIsFatal) {
    Mosaic2D m;
    EXPECT_TRUE(fails_with(m.init(), "Mosaic2D: imagebuffer is NULL"));
    m.render(0.5);  // without a target it draws nothing
}
