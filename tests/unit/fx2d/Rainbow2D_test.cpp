#include "fx2d/Rainbow2D.h"
#include "support/failure_text.h"
#include "unit/fx2d/buffer_fill.h"

#include <gtest/gtest.h>

namespace {

// The recolouring of one pixel, straight from the two conversions.
uint32_t recoloured(uint32_t p, double t) {
    const float r = float((p >> 16) & 0xFF) * (1.0f / 255.0f), g = float((p >> 8) & 0xFF) * (1.0f / 255.0f),
                b = float(p & 0xFF) * (1.0f / 255.0f);
    float h, s, v;
    rgb_to_hsv(r, g, b, h, s, v);
    float r2, g2, b2;
    hsv_to_rgb(rainbow_hue(v, t), s, v, r2, g2, b2);
    auto byte = [](float c) { return uint32_t(int(c * 255.0f)) & 0xFF; };
    return byte(r2) << 16 | byte(g2) << 8 | byte(b2);
}

uint32_t render_one(uint32_t p, double t) {
    imagebuffer b(1, 1);
    b.pixels[0] = p;
    Rainbow2D r;
    r.set_imagebuffer(&b);
    EXPECT_EQ(failure_text(r.init()), "");
    r.render(t);
    return b.pixels[0];
}

}  // namespace

TEST(Rainbow2D, FixedPixels) {
    struct { uint32_t p; double t; uint32_t want; } cases[] = {
        {0x00FF0000, 0.0, 0x00FF0000},   // v = 1: h' = 0, red stays red
        {0x00FF0000, 0.25, 0x0000FFFF},  // h' = 0.5: cyan
        {0x00000000, 0.7, 0x00000000},   // black stays black
        {0xAB000000, 0.3, 0x00000000},   // the top byte is cleared
        {0x00808080, 0.6, 0x00808080},   // grey (s = 0) stays grey
        {0x00FFFFFF, 0.9, 0x00FFFFFF},
    };
    for (auto c : cases) EXPECT_EQ(render_one(c.p, c.t), c.want) << std::hex << c.p << " at " << c.t;
}

TEST(Rainbow2D, GreysStayGreyAtAnyTime) {
    for (uint32_t level = 0; level < 256; ++level)
        for (double t : {0.0, 0.13, 0.5, 1.0}) {
            const uint32_t out = render_one(level * 0x010101u, t);
            ASSERT_EQ(out, (out & 0xFF) * 0x010101u) << level << " at " << t;
        }
}

TEST(Rainbow2D, ConversionsRoundTrip) {
    float h, s, v, r, g, b;
    rgb_to_hsv(1.0f, 0.5f, 0.0f, h, s, v);
    EXPECT_NEAR(h, 1.0f / 12.0f, 1e-6f);
    EXPECT_EQ(s, 1.0f);
    EXPECT_EQ(v, 1.0f);
    hsv_to_rgb(h, s, v, r, g, b);
    EXPECT_NEAR(r, 1.0f, 1e-6f);
    EXPECT_NEAR(g, 0.5f, 1e-6f);
    EXPECT_NEAR(b, 0.0f, 1e-6f);
    rgb_to_hsv(0.2f, 0.0f, 0.4f, h, s, v);  // blue the largest, hue past magenta's side
    EXPECT_NEAR(h, 0.75f, 1e-6f);
    hsv_to_rgb(1.0f, 1.0f, 1.0f, r, g, b);  // a hue of 1 is 0
    EXPECT_EQ(r, 1.0f);
    EXPECT_EQ(g, 0.0f);
}

// The per-frame tables reach exactly what the two conversions give for every pixel.
TEST(Rainbow2D, FrameMatchesTheConversionsPixelForPixel) {
    imagebuffer b(320, 240);
    for (double t : {0.0, 0.001, 0.37, 0.999, 1.0}) {
        fill_buffer(b, busy_pixel);
        Rainbow2D r;
        r.set_imagebuffer(&b);
        EXPECT_EQ(failure_text(r.init()), "");
        r.render(t);
        for (int y = 0; y < 240; ++y)
            for (int x = 0; x < 320; ++x) ASSERT_EQ(pixel_at(b, x, y), recoloured(busy_pixel(x, y), t)) << x << "," << y << " t " << t;
    }
}

TEST(Rainbow2D, NoTargetIsFatal) {
    Rainbow2D r;
    EXPECT_TRUE(fails_with(r.init(), "Rainbow2D: imagebuffer is NULL"));
    r.render(0.5);  // without a target it draws nothing
}
