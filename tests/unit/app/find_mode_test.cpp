/*
 * Tests find_mode over modes gathered by collect_display_modes. The result is the index of the
 * first mode in the collected list that matches width, height and bit depth, or -1.
 */
#include "app/find_mode.h"

#include "display/display_mode.h"

#include <gtest/gtest.h>

namespace {
display_settings device_with(std::initializer_list<raw_display_mode> raw) {
    display_settings s;
    collect_display_modes(s, raw.begin(), int(raw.size()));
    return s;
}
}  // namespace

TEST(find_mode, FindsTheFirstMatchInListOrder) {
    display_settings devices[2] = {
        device_with({{320, 240, format_r5g6b5, 60}, {320, 240, format_x1r5g5b5, 60}, {640, 480, format_x8r8g8b8, 60},
                     {320, 240, format_x8r8g8b8, 60}}),
        device_with({{800, 600, format_r5g6b5, 60}})};
    // List order: 320x240 X1R5G5B5, 320x240 R5G6B5, 320x240 X8R8G8B8, 640x480 X8R8G8B8.
    struct { int device; uint32_t w, h; int bits; int expected; } cases[] = {
        {0, 320, 240, 32, 2}, {0, 320, 240, 16, 0}, {0, 640, 480, 32, 3}, {0, 640, 480, 16, -1},
        {0, 320, 200, 32, -1}, {0, 240, 320, 32, -1}, {0, 320, 240, 24, -1}, {1, 800, 600, 16, 0},
        {1, 320, 240, 32, -1}};
    // A 16-bit query returns 0 (X1R5G5B5) ahead of R5G6B5 at 1, so both formats count as 16 bits
    // and the earlier one wins. A 24-bit query matches nothing.
    for (auto c : cases)
        EXPECT_EQ(find_mode(devices, c.device, c.w, c.h, c.bits), c.expected)
            << c.device << ": " << c.w << "x" << c.h << "x" << c.bits;
    // Collection reorders the modes: the R5G6B5 mode given first ends up second.
    EXPECT_EQ(devices[0].modes[0].format, uint32_t(format_x1r5g5b5));
}

TEST(find_mode, AnEmptyDeviceHasNoMode) {
    display_settings empty;
    EXPECT_EQ(find_mode(&empty, 0, 320, 240, 32), -1);
}
