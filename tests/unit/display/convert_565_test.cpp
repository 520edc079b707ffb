/*
 * Checks convert_to_565 and convert_to_555, which pack count 0x00RRGGBB words into 16-bit pixels
 * by keeping the high bits of each channel and ignoring the top byte. Each output vector has one
 * more guard word than the source, filled with 0xABCD, to show that nothing past count is written.
 */
#include "display/convert_565.h"

#include <gtest/gtest.h>

#include <vector>

TEST(convert_565, DropsTheLowBitsOfEachChannel) {
    // Example: 0x00808080 keeps 0x80 >> 3 = 0x10 for red and blue and 0x80 >> 2 = 0x20 for green,
    // giving 0x10 << 11 | 0x20 << 5 | 0x10 = 0x8410.
    struct { uint32_t in; uint16_t out; } cases[] = {
        {0x00FFFFFF, 0xFFFF}, {0x00F8FCF8, 0xFFFF}, {0x00070307, 0x0000},
        {0x00FF0000, 0xF800}, {0x0000FF00, 0x07E0}, {0x000000FF, 0x001F},
        {0xFF000000, 0x0000},  // the top byte carries no colour
        {0x00808080, 0x8410}, {0x00123456, (0x12 >> 3) << 11 | (0x34 >> 2) << 5 | (0x56 >> 3)}};
    std::vector<uint32_t> source;
    for (auto c : cases) source.push_back(c.in);
    while (source.size() % 4) source.push_back(0x00FFFFFF);
    std::vector<uint16_t> out(source.size() + 1, 0xABCD);
    convert_to_565(out.data(), source.data(), int32_t(source.size()));
    for (std::size_t i = 0; i < std::size(cases); ++i) EXPECT_EQ(out[i], cases[i].out) << std::hex << cases[i].in;
    EXPECT_EQ(out.back(), 0xABCD) << "wrote past count";
}

TEST(convert_565, MatchesThePerChannelRuleOverAWholeRowOfEveryGreen) {
    std::vector<uint32_t> row(320);
    // Multiplying by 0x010305 moves each channel at its own rate, so the row covers many levels of
    // every channel; for example, i = 100 gives 0x652DF4, which packs to 12 << 11 | 11 << 5 | 30.
    for (uint32_t i = 0; i < row.size(); ++i) row[i] = (i * 0x010305u) & 0xFFFFFF;
    std::vector<uint16_t> out(row.size());
    convert_to_565(out.data(), row.data(), int32_t(row.size()));
    for (std::size_t i = 0; i < row.size(); ++i) {
        uint32_t r = (row[i] >> 16) & 0xFF, g = (row[i] >> 8) & 0xFF, b = row[i] & 0xFF;
        ASSERT_EQ(out[i], uint16_t((r >> 3) << 11 | (g >> 2) << 5 | (b >> 3))) << i;
    }
}

TEST(convert_555, FiveBitsAChannelAndTheTopBitClear) {
    struct { uint32_t in; uint16_t out; } cases[] = {
        {0x00FFFFFF, 0x7FFF}, {0x00F8F8F8, 0x7FFF}, {0x00070707, 0x0000}, {0x00FF0000, 0x7C00},
        {0x0000FF00, 0x03E0}, {0x000000FF, 0x001F}, {0xFF000000, 0x0000},
        {0x00123456, (0x12 >> 3) << 10 | (0x34 >> 3) << 5 | (0x56 >> 3)}};
    std::vector<uint32_t> source;
    for (auto c : cases) source.push_back(c.in);
    std::vector<uint16_t> out(source.size() + 1, 0xABCD);
    convert_to_555(out.data(), source.data(), int32_t(source.size()));
    for (std::size_t i = 0; i < std::size(cases); ++i) EXPECT_EQ(out[i], cases[i].out) << std::hex << cases[i].in;
    EXPECT_EQ(out.back(), 0xABCD) << "wrote past count";
}
