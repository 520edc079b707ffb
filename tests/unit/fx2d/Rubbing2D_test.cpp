#include "fx2d/Rubbing2D.h"
#include "support/failure_text.h"
#include "unit/fx2d/buffer_fill.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

int brightness(uint32_t p) { return int((p >> 16) & 0xFF) + int((p >> 8) & 0xFF) + int(p & 0xFF); }

// The threshold read straight off the picture: 121 reads per pixel, cut to the picture.
uint32_t expected_colour(const imagebuffer& in, int x, int y) {
    int sum = 0, n = 0;
    for (int i = std::max(y - 5, 0); i <= std::min(y + 5, in.height - 1); ++i)
        for (int j = std::max(x - 5, 0); j <= std::min(x + 5, in.width - 1); ++j) {
            sum += brightness(pixel_at(in, j, i));
            ++n;
        }
    return brightness(pixel_at(in, x, y)) >= sum / n ? 0xFFFFFFu : 0u;
}

struct rubbing {
    imagebuffer in, out;
    Rubbing2D fx;
    rubbing(int w, int h, uint32_t out_fill = 0) : in(w, h), out(w, h) {
        fill_buffer(out, [out_fill](int, int) { return out_fill; });
        fx.set_imagebuffer(&in);
        EXPECT_EQ(failure_text(fx.set_imageout(&out)), "");
        EXPECT_EQ(failure_text(fx.init()), "");
    }
};

}  // namespace

// Every pixel equals its mean; the top bytes of the output stay.
TEST(Rubbing2D, UniformPictureIsAllWhite) {
    rubbing r(40, 30, 0xAB123456u);
    fill_buffer(r.in, [](int, int) { return 0x00406080u; });
    r.fx.render(0);
    for (int k = 0; k < r.out.count; ++k) ASSERT_EQ(r.out.pixels[k], 0xABFFFFFFu) << k;
}

// On an 11 x 11 picture every window holds the centre: the bright pixel is white, every other pixel is
// below its mean (at least 765 / 121 = 6) and black.
TEST(Rubbing2D, SingleBrightPixelOnASmallPicture) {
    rubbing r(11, 11);
    fill_buffer(r.in, [](int x, int y) { return x == 5 && y == 5 ? 0x00FFFFFFu : 0u; });
    r.fx.render(0);
    for (int y = 0; y < 11; ++y)
        for (int x = 0; x < 11; ++x) EXPECT_EQ(pixel_at(r.out, x, y), x == 5 && y == 5 ? 0xFFFFFFu : 0u) << x << "," << y;
}

// At the corner the window is 6 x 6 = 36 pixels: 60 + 35 x 90 = 3210, mean 89, so the corner (60) is
// black. A window counted as larger would bring the mean below 60.
TEST(Rubbing2D, CornerWindowHoldsThirtySixPixels) {
    rubbing r(20, 20);
    fill_buffer(r.in, [](int x, int y) { return x == 0 && y == 0 ? 0x00141414u : 0x001E1E1Eu; });
    r.fx.render(0);
    EXPECT_EQ(pixel_at(r.out, 0, 0), 0u);
    EXPECT_EQ(pixel_at(r.out, 1, 1), 0xFFFFFFu);
}

// The running sums give the same thresholds as the 121 reads, on busy pictures of any size.
TEST(Rubbing2D, MatchesTheWindowMeanEverywhere) {
    for (auto [w, h] : {std::pair{320, 240}, {37, 23}, {1, 1}, {3, 20}, {20, 3}, {11, 12}}) {
        rubbing r(w, h);
        fill_buffer(r.in, busy_pixel);
        r.fx.render(0);
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) ASSERT_EQ(pixel_at(r.out, x, y), expected_colour(r.in, x, y)) << w << "x" << h << " at " << x << "," << y;
    }
}

TEST(Rubbing2D, BufferFaultsAreFatal) {
    imagebuffer in(40, 30), out(40, 30), other(40, 31);
    Rubbing2D fx;
    EXPECT_TRUE(fails_with(fx.set_imageout(nullptr), "Rubbing2D: set_imageout is NULL"));
    EXPECT_TRUE(fails_with(fx.init(), "Rubbing2D: imagebuffer is NULL"));
    fx.render(0);  // without a target it draws nothing
    fx.set_imagebuffer(&in);
    EXPECT_TRUE(fails_with(fx.init(), "Rubbing2D: imageout is NULL"));
    ASSERT_FALSE(fx.set_imageout(&other).failed());  // written through the target's rows: it must be the target's size
    EXPECT_TRUE(fails_with(fx.init(), "Rubbing2D: imageout and imagebuffer dimensions mismatching"));
    ASSERT_FALSE(fx.set_imageout(&out).failed());
    ASSERT_EQ(fx.init().message, "");
    ASSERT_FALSE(fx.set_imageout(&other).failed());
    // An imageout of another size since init is not written.
    std::fill(other.pixels, other.pixels + other.count, 0x123456u);
    fx.render(0);
    for (int32_t i = 0; i < other.count; ++i) ASSERT_EQ(other.pixels[i], 0x123456u) << i;
}
