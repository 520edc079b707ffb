#include "fx2d/fade2D.h"
#include "fx2d/flash2D.h"

#include <gtest/gtest.h>

TEST(flash2D, LevelFollowsOnePeriod) {
    struct { double start, end, t; int level; } cases[] = {
        {0.5, 0.5, 0.5, 0},      // zero-length window: phase 4.7124
        {0.2, 0.6, 0.2, 0},      // start
        {0.2, 0.6, 0.3, 127},    // a quarter
        {0.2, 0.6, 0.4, 253},    // the middle
        {0.2, 0.6, 0.6, 0},      // end
        {0.9, 1.0, 1.7, 0},      // t clamps to 1, the end
        {0.0, 0.2, -3.0, 0},     // t clamps to 0, the start
    };
    for (auto c : cases) {
        flash2D f;
        f.set_time(c.start, c.end);
        EXPECT_EQ(f.level_at(c.t), c.level) << c.start << " .. " << c.end << " at " << c.t;
    }
}

TEST(flash2D, MiddleOfTheWindowSaturatesColourBytes) {
    imagebuffer b(3, 3);  // odd pixel count: the last pixel is left as it is
    const uint32_t before[9] = {0, 0x00102030, 0xAB000000, 0x00FFFFFF, 0x00010203, 0, 0, 0, 0x00102030};
    for (int i = 0; i < 9; ++i) b.pixels[i] = before[i];
    flash2D f;
    f.set_imagebuffer(&b);
    f.set_time(0.2, 0.6);
    f.render(0.4);
    const uint32_t want[9] = {0x00FDFDFD, 0x00FFFFFF, 0xABFDFDFD, 0x00FFFFFF, 0x00FEFFFF,
                              0x00FDFDFD, 0x00FDFDFD, 0x00FDFDFD, 0x00102030};
    for (int i = 0; i < 9; ++i) EXPECT_EQ(b.pixels[i], want[i]) << "pixel " << i;
}

TEST(fade2D, SubtractsAGrowingLevelFromEveryByte) {
    struct { double t; uint32_t want; } cases[] = {
        {0.2, 0xFF80FF10},   // start: level 0
        {0.4, 0x80018000},   // middle: level 127
        {0.6, 0x00000000},   // end: level 255
    };
    for (auto c : cases) {
        imagebuffer b(3, 1);
        for (int i = 0; i < 3; ++i) b.pixels[i] = 0xFF80FF10;
        fade2D f;
        f.set_imagebuffer(&b);
        f.set_time(0.2, 0.6);
        f.render(c.t);
        for (int i = 0; i < 3; ++i) EXPECT_EQ(b.pixels[i], c.want) << "t " << c.t << " pixel " << i;
    }
}
