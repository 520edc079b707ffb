/*
 * Checks effect's time window and the shared blend functions. set_time clamps both ends into 0 to
 * 1, turns a NaN start into 0 and keeps a reversed pair as given. is_active includes both bounds
 * and is false inside a reversed window.
 */
#include "display/pixel_blend.h"
#include "fx2d/effect.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

TEST(effect, SetTimeClampsTheWindow) {
    struct { double start, end, want_start, want_end; } cases[] = {
        {-0.5, 2.0, 0.0, 1.0},
        {std::numeric_limits<double>::quiet_NaN(), 0.5, 0.0, 0.5},
        {0.3, 0.2, 0.3, 0.2},
    };
    for (auto c : cases) {
        effect e;
        e.set_time(c.start, c.end);
        EXPECT_EQ(e.start(), c.want_start);
        EXPECT_EQ(e.end(), c.want_end);
    }
}

TEST(effect, WindowBoundsAreInclusive) {
    effect point;
    point.set_time(0.25, 0.25);
    EXPECT_TRUE(point.is_active(0.25));
    // The nearest doubles on either side fall outside, so a zero-length window is active at one
    // value only.
    EXPECT_FALSE(point.is_active(std::nextafter(0.25, 1.0)));
    EXPECT_FALSE(point.is_active(std::nextafter(0.25, 0.0)));
    effect reversed;
    reversed.set_time(0.5, 0.4);
    EXPECT_FALSE(reversed.is_active(0.45));
}

TEST(blend, SharedBlendsMatchTheirDefinitions) {
    EXPECT_EQ(blend_add(0x00FFFFFF, 0x00010101), 0x00FEFFFFu);
    EXPECT_EQ(blend_add(0x000000F0, 0x00000020), 0x000001FFu);
    EXPECT_EQ(blend_half(0x00FFFFFF, 0x00FFFFFF), 0x00FEFEFEu);
    EXPECT_EQ(blend_add_bytes(0x80F01020, 0x90204040), 0xFFFF5060u);
}
