/*
 * Checks the conversion of 0xRRGGBB pictures into planar 4:2:0 YUV. Each test builds a converted
 * object, which sizes Y, U and V buffers for the picture at an integer scale and has yuv_converter
 * fill them. Luma is compared with exact, a floating-point evaluation of the weights. Chroma is
 * compared with mean, the average of exact over the 2×2 output pixels each chroma sample covers.
 * The tests cover accuracy within one step, the range's end values, enlargement by repeating
 * pixels, and odd sizes.
 */
#include "yuv_converter.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <random>
#include <vector>

#include "display/imagebuffer.h"

namespace {

// BT.601 in limited range, from the standard's real-valued weights.
struct yuv {
    double y, u, v;
};

// Channels are scaled to 0..1 first, so black gives Y 16 and white gives 16 + 219 = 235. U and V
// stay at 128 for any grey because their weights sum to zero.
yuv exact(uint32_t p) {
    const double r = ((p >> 16) & 0xFF) / 255.0, g = ((p >> 8) & 0xFF) / 255.0, b = (p & 0xFF) / 255.0;
    return {16 + 65.481 * r + 128.553 * g + 24.966 * b, 128 - 37.797 * r - 74.203 * g + 112.0 * b,
            128 + 112.0 * r - 93.786 * g - 18.214 * b};
}

// Averages in YUV, which equals converting the mean colour because the weights are linear.
yuv mean(std::initializer_list<uint32_t> pixels) {
    yuv sum{0, 0, 0};
    for (uint32_t p : pixels) {
        const yuv e = exact(p);
        sum = {sum.y + e.y, sum.u + e.u, sum.v + e.v};
    }
    const double n = static_cast<double>(pixels.size());
    return {sum.y / n, sum.u / n, sum.v / n};
}

// The planes of one converted picture.
struct converted {
    int32_t width, height, chroma_width, chroma_height;
    std::vector<uint8_t> y, u, v;

    // Chroma planes round odd sizes up, so a width of 15 gives a chroma width of 8. Each stride
    // equals its plane's width, with no padding.
    converted(const imagebuffer& picture, int32_t scale)
        : width(picture.width * scale), height(picture.height * scale), chroma_width((width + 1) / 2),
          chroma_height((height + 1) / 2), y(static_cast<size_t>(width) * height),
          u(static_cast<size_t>(chroma_width) * chroma_height), v(u.size()) {
        const yuv_converter converter(picture.width, picture.height, scale);
        EXPECT_EQ(converter.width(), width);
        EXPECT_EQ(converter.height(), height);
        converter.convert(picture, {y.data(), width, u.data(), v.data(), chroma_width});
    }
    // luma takes full-resolution coordinates, while blue and red index the half-resolution U and V
    // planes.
    uint8_t luma(int32_t x, int32_t row) const { return y[static_cast<size_t>(row) * width + x]; }
    uint8_t blue(int32_t x, int32_t row) const { return u[static_cast<size_t>(row) * chroma_width + x]; }
    uint8_t red(int32_t x, int32_t row) const { return v[static_cast<size_t>(row) * chroma_width + x]; }
};

void fill_randomly(imagebuffer& picture, uint32_t seed) {
    std::mt19937 random(seed);
    // Keeps 24 bits per pixel, and the fixed seed makes every run draw the same picture.
    for (int32_t i = 0; i < picture.count; ++i) picture.pixels[i] = random() & 0xFFFFFF;
}

}  // namespace

TEST(yuv_converter, FollowsTheStandardWeightsWithinOneStep) {
    imagebuffer picture(64, 32);
    fill_randomly(picture, 1);
    const converted out(picture, 1);
    for (int32_t y = 0; y < picture.height; ++y)
        for (int32_t x = 0; x < picture.width; ++x)
            ASSERT_NEAR(out.luma(x, y), exact(picture.pixels[y * picture.width + x]).y, 1.0) << x << "," << y;
    for (int32_t j = 0; j < out.chroma_height; ++j)
        for (int32_t i = 0; i < out.chroma_width; ++i) {
            // This is the top-left of the 2×2 block under chroma sample (i, j). The 64 × 32
            // picture is even in both directions, so every block is whole.
            const uint32_t* top = picture.pixels + 2 * j * picture.width + 2 * i;
            const yuv want = mean({top[0], top[1], top[picture.width], top[picture.width + 1]});
            ASSERT_NEAR(out.blue(i, j), want.u, 1.0) << i << "," << j;
            ASSERT_NEAR(out.red(i, j), want.v, 1.0) << i << "," << j;
        }
}

// The extremes land on the range's ends: black and white on 16 and 235, the purest chroma on 16 and 240.
TEST(yuv_converter, KeepsTheLimitedRange) {
    imagebuffer picture(2, 2);
    struct { uint32_t colour; int y, u, v; } cases[] = {
        {0x000000, 16, 128, 128}, {0xFFFFFF, 235, 128, 128}, {0x0000FF, 41, 240, 110},
        {0xFF0000, 82, 90, 240},  {0xFFFF00, 210, 16, 146},  {0x00FFFF, 169, 166, 16},
    };
    for (auto c : cases) {
        // A uniform picture gives every sample the colour's own value, so any position can be
        // checked.
        std::fill(picture.pixels, picture.pixels + picture.count, c.colour);
        const converted out(picture, 1);
        EXPECT_EQ(out.luma(1, 1), c.y) << std::hex << c.colour;
        EXPECT_EQ(out.blue(0, 0), c.u) << std::hex << c.colour;
        EXPECT_EQ(out.red(0, 0), c.v) << std::hex << c.colour;
    }
}

// Each pixel becomes a block of scale x scale; from scale 2 on every chroma sample lies within one block
// (scale 3 needs neighbours across block edges: it is the mean of what lies under it).
TEST(yuv_converter, EnlargesByRepeatingPixels) {
    imagebuffer picture(10, 6);
    fill_randomly(picture, 2);
    const converted small(picture, 1);
    for (int32_t scale : {2, 3, 4}) {
        SCOPED_TRACE(scale);
        const converted big(picture, scale);
        for (int32_t y = 0; y < big.height; ++y)
            for (int32_t x = 0; x < big.width; ++x) ASSERT_EQ(big.luma(x, y), small.luma(x / scale, y / scale));
        for (int32_t j = 0; j < big.chroma_height; ++j)
            for (int32_t i = 0; i < big.chroma_width; ++i) {
                const auto at = [&](int32_t x, int32_t y) { return picture.pixels[y / scale * picture.width + x / scale]; };
                // At scale 3, chroma sample i = 1 covers output columns 2 and 3, which are source
                // columns 0 and 1, so it mixes two pixels.
                const yuv want = mean({at(2 * i, 2 * j), at(2 * i + 1, 2 * j), at(2 * i, 2 * j + 1), at(2 * i + 1, 2 * j + 1)});
                ASSERT_NEAR(big.blue(i, j), want.u, 1.0) << i << "," << j;
                ASSERT_NEAR(big.red(i, j), want.v, 1.0) << i << "," << j;
            }
    }
}

// Odd sizes round the chroma planes up; the last column and row repeat the edge pixels.
TEST(yuv_converter, OddSizesStayInsideThePicture) {
    imagebuffer picture(5, 3);
    fill_randomly(picture, 3);
    for (int32_t scale : {1, 3}) {
        const converted out(picture, scale);
        // At scale 3 there are 15 columns, giving (15 + 1) / 2 = 8 chroma columns. The last one
        // lies over column 14 alone.
        EXPECT_EQ(out.chroma_width, (5 * scale + 1) / 2);
        const uint32_t corner = picture.pixels[picture.count - 1];
        // The corner chroma sample covers only the bottom-right source pixel or its repeats, so it
        // should match that pixel's exact chroma.
        EXPECT_NEAR(out.blue(out.chroma_width - 1, out.chroma_height - 1), exact(corner).u, 1.0) << scale;
    }
}
