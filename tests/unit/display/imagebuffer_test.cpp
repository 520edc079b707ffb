/*
 * Tests imagebuffer and depthbuffer storage and the run helpers from pixels.h. Both buffers index
 * a flat array of count words through row_offsets, which holds y times the width for each row.
 * clear and fill set every word, and fill_pixels and copy_pixels write exactly count words.
 */
#include "display/imagebuffer.h"
#include "display/pixels.h"

#include <gtest/gtest.h>

#include <vector>

TEST(imagebuffer, ClearUsesTheLowByteAsGrey) {
    imagebuffer image(320, 240);
    image.clear(0);
    for (int i = 0; i < image.count; ++i) ASSERT_EQ(image.pixels[i], 0u) << i;
    // Only the low byte 0xFF of 0x1FF is used, copied into all three channels, which gives white
    // with the top byte clear.
    image.clear(0x1FF);
    for (int i = 0; i < image.count; ++i) ASSERT_EQ(image.pixels[i], 0x00FFFFFFu) << i;
}

TEST(imagebuffer, RowOffsetsStepByTheWidth) {
    imagebuffer image(320, 240);
    ASSERT_EQ(image.count, 76800);
    for (int y = 0; y < 240; ++y) ASSERT_EQ(image.row_offsets[y], y * 320);
    EXPECT_EQ(image.row_offsets[239], 76480);
}

TEST(pixels, FillWritesExactlyCountWordsForAnyCount) {
    for (uint32_t count : {0u, 1u, 2u, 3u, 7u, 320u}) {
        // A guard word on each side catches writes before or after the run; the counts include 0
        // and odd lengths.
        std::vector<uint32_t> words(count + 2, 0xDEADBEEF);
        fill_pixels(words.data() + 1, 0x00123456, count);
        EXPECT_EQ(words.front(), 0xDEADBEEFu) << count;
        for (uint32_t i = 0; i < count; ++i) EXPECT_EQ(words[i + 1], 0x00123456u) << count;
        EXPECT_EQ(words.back(), 0xDEADBEEFu) << count;
    }
}

TEST(pixels, CopyMovesTheRunAndNothingElse) {
    std::vector<uint32_t> source = {1, 2, 3, 4, 5};
    std::vector<uint32_t> destination(7, 0);
    copy_pixels(destination.data() + 1, source.data(), 5);
    EXPECT_EQ(destination, (std::vector<uint32_t>{0, 1, 2, 3, 4, 5, 0}));
    copy_pixels(destination.data(), source.data(), 0);
    EXPECT_EQ(destination[0], 0u);
}

TEST(depthbuffer, FillWritesTheRawPattern) {
    depthbuffer depth(4, 3);
    // The word is compared bit for bit, so fill stores the pattern as given.
    depth.fill(0x3F800000);
    for (int i = 0; i < depth.count; ++i) EXPECT_EQ(depth.data[i], 0x3F800000u);
    EXPECT_EQ(depth.row_offsets[2], 8);
}
