/*
 * Checks zblur, which reads each target pixel's partner from a slightly magnified input and mixes
 * the two with blur_mix. The column and row maps are checked at fixed points, and then against
 * render's output pixel by pixel. They are also checked for staying in range at every side up to
 * 1200. init's buffer checks are exercised, and render's recheck of an input swapped after init.
 * zoom_pair wires target and input of one size and expects init to succeed, so tests built on it
 * start from an initialised zblur.
 */
#include "fx2d/zblur.h"
#include "support/failure_text.h"
#include "fx2d/blur_mix.h"
#include "unit/fx2d/buffer_fill.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

// Target and input always share a size here, so init's dimension check passes and the maps are
// defined for every pixel.
struct zoom_pair {
    imagebuffer target, input;
    zblur z;
    zoom_pair(int w, int h) : target(w, h), input(w, h) {
        z.set_imagebuffer(&target);
        z.set_imagein(&input);
        EXPECT_EQ(failure_text(z.init()), "");
    }
};

}  // namespace

// With the single-precision 1.01, x0 = y0 = 1 and the input is read a little slower than the target.
TEST(zblur, MapsMagnifyAboutTheCentre) {
    zoom_pair p(320, 240);
    // Compared exactly against the float literal, so the map values below follow from that float
    // and not from the double 1.01.
    EXPECT_EQ(p.z.zoom(), 1.01f);
    const int want[] = {1, 1, 2, 3, 4};
    for (int c = 0; c < 5; ++c) EXPECT_EQ(p.z.source_column(c), want[c]) << c;
    // The last column reads three columns in from the edge, as column 0 reads one column in.
    EXPECT_EQ(p.z.source_column(319), 316);
    EXPECT_EQ(p.z.source_row(0), 1);
    EXPECT_EQ(p.z.source_row(1), 1);
    EXPECT_EQ(p.z.source_row(2), 2);
}

TEST(zblur, EveryPixelMixesWithTheMappedInputPixel) {
    zoom_pair p(320, 240);
    // render changes the target in place, so before is filled the same way to keep the old target
    // pixels for the expected mix.
    fill_buffer(p.target, busy_pixel);
    fill_buffer(p.input, [](int x, int y) { return seeded_busy_pixel(x, y, 9); });
    imagebuffer before(320, 240);
    fill_buffer(before, busy_pixel);
    p.z.render(0.5);
    // Only every seventh row is checked, but every column of it.
    for (int y = 0; y < 240; y += 7)
        for (int x = 0; x < 320; ++x)
            ASSERT_EQ(pixel_at(p.target, x, y),
                      blur_mix(pixel_at(before, x, y), pixel_at(p.input, p.z.source_column(x), p.z.source_row(y))))
                << x << "," << y;
}

// The maps reach no further than the last column and row, whatever the size.
TEST(zblur, MapsStayInsideForEverySize) {
    // Each side from 1 to 1200 is tried in both directions with the other side 1, so single-pixel
    // widths and heights are covered too.
    for (int side = 1; side <= 1200; ++side) {
        zoom_pair p(side, 1);
        ASSERT_LT(p.z.source_column(side - 1), side) << side;
        zoom_pair q(1, side);
        ASSERT_LT(q.z.source_row(side - 1), side) << side;
    }
}

TEST(zblur, BufferFaultsAreFatal) {
    imagebuffer target(320, 240), small(319, 240), shorter(320, 200);
    zblur z;
    z.set_imagebuffer(&target);
    EXPECT_TRUE(fails_with(z.init(), "zblur: input buffer not setted"));
    z.set_imagein(&small);
    // A width short by one and a height short by forty give the same failure.
    EXPECT_TRUE(fails_with(z.init(), "zblur: input and output buffer dimensions mismatching"));
    z.set_imagein(&shorter);
    EXPECT_TRUE(fails_with(z.init(), "zblur: input and output buffer dimensions mismatching"));
    zblur no_target;
    no_target.set_imagein(&target);
    EXPECT_TRUE(fails_with(no_target.init(), "zblur: init\\(\\) error: imagebuffer not assigned"));
    // An input changed after init is tested again before it is read.
    imagebuffer input(320, 240);
    z.set_imagein(&input);
    // With a matching input, init reports an empty message.
    ASSERT_EQ(z.init().message, "");
    z.set_imagein(&small);
    // The target is filled with a marker so that any write by render would show; with the
    // mismatched input, every pixel must keep it.
    std::fill(target.pixels, target.pixels + target.count, 0x123456u);
    z.render(0);
    for (int32_t i = 0; i < target.count; ++i) ASSERT_EQ(target.pixels[i], 0x123456u) << i;
}
