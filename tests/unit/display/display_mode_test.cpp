/*
 * Tests format_bits, which gives a pixel format's bit count (0 for formats it does not know), and
 * collect_display_modes, which turns raw adapter modes into display_settings.modes. Modes that
 * differ only in refresh rate become one entry, and entries are ordered by format, then width,
 * then height, as the expected list shows. Each entry gets its format's bits, behaviour_flags 0x20
 * and depth_format 0, and at most max_collected_modes entries are kept.
 */
#include "display/display_mode.h"

#include <gtest/gtest.h>

#include <vector>

namespace {
// Holds only the fields that collapsing and ordering depend on, so a mismatch prints as short
// triples.
struct mode_key {
    uint32_t width, height, format;
    bool operator==(const mode_key&) const = default;
};

std::vector<mode_key> keys(const display_settings& s) {
    std::vector<mode_key> result;
    for (uint32_t i = 0; i < s.mode_count; ++i)
        result.push_back({s.modes[i].width, s.modes[i].height, s.modes[i].format});
    return result;
}
}  // namespace

TEST(display_mode, FormatBitsFollowTheTable) {
    struct { uint32_t format; int bits; } cases[] = {
        {format_r8g8b8, 24}, {format_a8r8g8b8, 32}, {format_x8r8g8b8, 32},
        {format_r5g6b5, 16}, {format_x1r5g5b5, 16}, {0, 0}, {25, 0}, {19, 0}};
    for (auto c : cases) EXPECT_EQ(format_bits(c.format), c.bits) << c.format;
}

TEST(display_mode, RefreshRatesCollapseAndTheOrderIsFormatDescendingThenWidthThenHeight) {
    raw_display_mode raw[] = {
        {640, 480, format_x8r8g8b8, 60}, {320, 240, format_x8r8g8b8, 60}, {640, 480, format_x8r8g8b8, 75},
        {320, 240, format_r5g6b5, 60},   {320, 240, format_x1r5g5b5, 60}, {320, 200, format_r5g6b5, 70},
        {320, 240, format_x8r8g8b8, 85}, {640, 240, format_r5g6b5, 60},   {320, 240, format_r5g6b5, 72}};
    display_settings s;
    collect_display_modes(s, raw, int(std::size(raw)));
    std::vector<mode_key> expected = {
        {320, 240, format_x1r5g5b5}, {320, 200, format_r5g6b5}, {320, 240, format_r5g6b5},
        {640, 240, format_r5g6b5},   {320, 240, format_x8r8g8b8}, {640, 480, format_x8r8g8b8}};
    EXPECT_EQ(keys(s), expected);
    for (uint32_t i = 0; i < s.mode_count; ++i) {
        EXPECT_EQ(s.modes[i].bits, format_bits(s.modes[i].format));
        EXPECT_EQ(s.modes[i].behaviour_flags, 0x20u);
        EXPECT_EQ(s.modes[i].depth_format, 0u);
    }
}

TEST(display_mode, ModesBeyondTheWorkingListAreDropped) {
    std::vector<raw_display_mode> raw;
    // All 150 widths are distinct, so nothing collapses and the list overflows; input order and
    // sorted order are the same here, so the first and last kept widths show that the smallest
    // max_collected_modes widths remain.
    for (uint32_t i = 0; i < 150; ++i) raw.push_back({100 + i, 100, format_x8r8g8b8, 60});
    display_settings s;
    collect_display_modes(s, raw.data(), int(raw.size()));
    ASSERT_EQ(s.mode_count, uint32_t(max_collected_modes));
    EXPECT_EQ(s.modes[0].width, 100u);
    EXPECT_EQ(s.modes[max_collected_modes - 1].width, 100u + max_collected_modes - 1);
}

TEST(display_mode, NoModesGiveAnEmptyList) {
    display_settings s;
    // A null array with count 0 must give an empty list without being read.
    collect_display_modes(s, nullptr, 0);
    EXPECT_EQ(s.mode_count, 0u);
}
