/*
 * Tests the JPEG path of texture::load on pictures made with write_jpeg, allowing each decoded
 * level to be off by up to 4. Format 2 gives packed 0x00RRGGBB words, and format 1 gives three
 * planes of count bytes each, blue first. Grey files load as one byte per pixel in format 0
 * whatever format is asked for, with width and height also stored as shifts. Decoder failures come
 * back as logged failures whose text is the reader's prefix, the path and the library's own
 * message.
 */
#include "display/texture.h"

#include "support/failure_text.h"
#include "unit/app/logged_fatal.h"
#include "unit/display/picture_files.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

namespace {
// 32x32 pictures of four flat 16x16 quadrants (whole coding units) survive JPEG coding within a few
// levels away from the quadrant edges, where chroma upsampling blends.
const uint8_t kQuadrants[4][3] = {{0x12, 0x34, 0x56}, {0xF0, 0x10, 0x10}, {0x10, 0xF0, 0x10}, {0x20, 0x20, 0xE0}};

std::vector<uint8_t> quadrant_rgb() {
    std::vector<uint8_t> rgb;
    for (int y = 0; y < 32; ++y)
        for (int x = 0; x < 32; ++x)
            for (int c = 0; c < 3; ++c) rgb.push_back(kQuadrants[(y / 16) * 2 + x / 16][c]);
    return rgb;
}

// In a 32-wide picture, pixel i sits at x = i % 32 and y = i / 32; for example, i = 600 is (24,
// 18), which is quadrant 1 * 2 + 1 = 3.
int quadrant(int i) { return (i / 32 / 16) * 2 + (i % 32) / 16; }
bool inside_quadrant(int i) {
    // x and y here are positions inside the 16x16 quadrant; the range 3..12 keeps three pixels
    // clear of every quadrant edge.
    const int x = i % 16, y = i / 32 % 16;
    return x >= 3 && x <= 12 && y >= 3 && y <= 12;
}

void expect_near(int got, int want, int i) { EXPECT_LE(std::abs(got - want), 4) << "pixel " << i; }
}  // namespace

TEST(jpeg_reader, RgbInBothLayouts) {
    const std::string path = test_folder() + "/q.jpg";
    write_jpeg(path, 32, 32, 3, quadrant_rgb());
    texture packed, planar;
    ASSERT_EQ(packed.load(path.c_str(), 2, "missing").message, "");
    ASSERT_EQ(planar.load(path.c_str(), 1, "missing").message, "");
    EXPECT_EQ(packed.format, 2);
    EXPECT_EQ(planar.format, 1);
    EXPECT_EQ(std::string(packed.name), path);
    EXPECT_EQ(packed.view.row_offsets[31], 31 * 32);
    for (int i = 0; i < 1024; ++i) {
        EXPECT_EQ(packed.pixels[i] >> 24, 0u);
        if (!inside_quadrant(i)) continue;
        const uint8_t* want = kQuadrants[quadrant(i)];
        expect_near(int(packed.pixels[i] >> 16 & 0xFF), want[0], i);
        expect_near(int(packed.pixels[i] >> 8 & 0xFF), want[1], i);
        expect_near(int(packed.pixels[i] & 0xFF), want[2], i);
        expect_near(planar.data[i], want[2], i);  // blue plane first
        expect_near(planar.data[1024 + i], want[1], i);
        expect_near(planar.data[2048 + i], want[0], i);
    }
}

TEST(jpeg_reader, GreyIsOneBytePerPixel) {
    const std::string path = test_folder() + "/g.jpg";
    std::vector<uint8_t> grey(64 * 8);
    for (std::size_t i = 0; i < grey.size(); ++i) grey[i] = i % 64 < 32 ? 40 : 200;
    write_jpeg(path, 64, 8, 1, grey);
    texture t;
    ASSERT_EQ(t.load(path.c_str(), 2, "missing").message, "");
    EXPECT_EQ(t.format, 0);
    EXPECT_EQ(t.count, 512);
    // The shifts are base-2 logarithms: 64 = 1 << 6 and 8 = 1 << 3.
    EXPECT_EQ(t.width_shift, 6);
    EXPECT_EQ(t.height_shift, 3);
    expect_near(t.data[3], 40, 3);
    // Index 60 + 64 * 7 = 508 lies in the right half of the last row, where the grey level is 200.
    expect_near(t.data[60 + 64 * 7], 200, 60);
}

TEST(jpeg_reader, LibraryErrorsFailLoggedWithTheLibrarysMessage) {
    const std::string folder = test_folder();
    write_jpeg(folder + "/whole.jpg", 32, 32, 3, quadrant_rgb());
    std::vector<uint8_t> bytes = read_file(folder + "/whole.jpg");
    // Cutting the last 60 bytes removes the end of the coded data along with the end marker.
    bytes.resize(bytes.size() - 60);
    write_file(folder + "/truncated.jpg", bytes);
    write_file(folder + "/text.jpg", {'h', 'e', 'l', 'l', 'o'});
    write_file(folder + "/empty.jpg", {});
    struct { const char* name, *library_message; } cases[] = {
        {"truncated.jpg", "Premature end of JPEG file"},
        {"text.jpg", "Not a JPEG file: starts with 0x68 0x65"},
        {"empty.jpg", "Empty input file"},
    };
    for (auto c : cases) {
        SCOPED_TRACE(c.name);
        const std::string path = folder + "/" + c.name;
        EXPECT_TRUE(fails_logged(texture().load(path.c_str(), 2, "missing"), "JPEG Texture reader: " + path + ": " + c.library_message));
    }
}
