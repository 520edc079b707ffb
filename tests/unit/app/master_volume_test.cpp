/*
 * Checks two things: that a requested master volume is clamped into 0 to 256, and that applying it
 * multiplies each int16 sample by volume / 256 in place, truncating toward zero.
 */
#include "app/master_volume.h"

#include <gtest/gtest.h>

#include <vector>

TEST(master_volume, KeepsZeroTo256) {
    // Values below 0 become 0 and values above 256 become 256; anything in between is kept as
    // asked.
    struct { int asked, kept; } cases[] = {{-5, 0}, {0, 0}, {1, 1}, {128, 128}, {256, 256}, {257, 256}, {100000, 256}};
    for (auto c : cases) EXPECT_EQ(clamp_master_volume(c.asked), c.kept) << c.asked;
}

// Gain is volume / 256, each sample truncated toward zero: a quiet sample of either sign fades alike.
TEST(master_volume, ScalesEverySampleTowardZero) {
    // At volume 128, 32767 gives 16383.5 and is cut to 16383. At volume 1, 1000 gives 3.9 and is
    // cut to 3.
    const std::vector<int16_t> samples = {1000, -1000, 32767, -32768, 3, -3, 1, -1};
    struct { int volume; std::vector<int16_t> want; } cases[] = {
        {256, samples},
        {128, {500, -500, 16383, -16384, 1, -1, 0, 0}},
        {1, {3, -3, 127, -128, 0, 0, 0, 0}},
        {0, {0, 0, 0, 0, 0, 0, 0, 0}},
    };
    for (const auto& c : cases) {
        std::vector<int16_t> scaled = samples;
        // The call scales a fresh copy each time, so every case starts from the same samples.
        apply_master_volume(scaled.data(), scaled.size(), c.volume);
        EXPECT_EQ(scaled, c.want) << c.volume;
    }
}
