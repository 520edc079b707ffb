/*
 * Checks how texture::load reads PNG files made by write_png: RGB becomes packed 0xRRGGBB words in
 * layout 2 or blue, green and red planes in layout 1, grey stays one byte per pixel, and palette,
 * interlaced, 16-bit and sub-byte pictures come out at eight bits per channel. It also checks the
 * width and height shifts and the error text for alpha, damaged and oversized files.
 */
#include "display/texture.h"

#include "support/failure_text.h"
#include "unit/app/logged_fatal.h"
#include "unit/display/picture_files.h"

#include <gtest/gtest.h>

#include <random>
#include <string>

namespace {
// The fixed seed makes the bytes the same on every run; each byte is the low eight bits of one
// draw.
std::vector<uint8_t> noise(std::size_t n, unsigned seed) {
    std::mt19937 random(seed);
    std::vector<uint8_t> bytes(n);
    for (uint8_t& b : bytes) b = uint8_t(random());
    return bytes;
}
}  // namespace

TEST(png_reader, RgbBecomesPackedWordsWithTheImagebufferView) {
    const std::string path = test_folder() + "/rgb.png";
    write_png(path, 3, 2, {0x12, 0x34, 0x56, 1, 2, 3, 0xFF, 0xFF, 0xFF, 0, 0, 0, 9, 8, 7, 0x80, 0, 0x01});
    texture t;
    ASSERT_EQ(t.load(path.c_str(), 2, "missing").message, "");
    EXPECT_EQ(t.format, 2);
    EXPECT_EQ(t.count, 6);
    EXPECT_EQ(t.twice_count, 12);
    const uint32_t want[] = {0x123456, 0x010203, 0xFFFFFF, 0, 0x090807, 0x800001};
    for (int i = 0; i < 6; ++i) EXPECT_EQ(t.pixels[i], want[i]) << i;
    // data and pixels share one storage, and the view describes that same storage, its second row
    // starting at offset 3, the width.
    EXPECT_EQ(static_cast<void*>(t.data), static_cast<void*>(t.pixels));
    EXPECT_EQ(t.view.pixels, t.pixels);
    EXPECT_EQ(t.view.width, 3);
    EXPECT_EQ(t.view.height, 2);
    EXPECT_EQ(t.view.count, 6);
    EXPECT_EQ(t.view.row_offsets[1], 3);
    // A PNG load leaves the name empty, while JPEG and PCX loads store their path (see
    // texture_load_test).
    EXPECT_EQ(t.name[0], '\0');
    EXPECT_EQ(t.palette, nullptr);
}

TEST(png_reader, PlanarLayoutPutsBlueGreenRedPlanes) {
    const std::string path = test_folder() + "/planar.png";
    write_png(path, 2, 1, {0x12, 0x34, 0x56, 0xAA, 0xBB, 0xCC});
    texture t;
    ASSERT_EQ(t.load(path.c_str(), 1, "missing").message, "");
    EXPECT_EQ(t.format, 1);
    // Pixel 0 is (0x12, 0x34, 0x56) and pixel 1 (0xAA, 0xBB, 0xCC); each plane is a row of width
    // bytes, blue first.
    const uint8_t want[] = {0x56, 0xCC, 0x34, 0xBB, 0x12, 0xAA};
    for (int i = 0; i < 6; ++i) EXPECT_EQ(t.data[i], want[i]) << i;
}

TEST(png_reader, GreyIsOneBytePerPixelWhateverTheLayout) {
    const std::string path = test_folder() + "/grey.png";
    write_png(path, 4, 1, {0, 50, 200, 255}, {.colour_type = 0});
    for (int layout : {1, 2}) {
        texture t;
        ASSERT_EQ(t.load(path.c_str(), layout, "missing").message, "");
        EXPECT_EQ(t.format, 0);
        EXPECT_EQ(t.count, 4);
        EXPECT_EQ(t.data[2], 200);
        // Storage is counted in four-byte units here, so one unit holds the four grey bytes and no
        // packed words are added.
        EXPECT_EQ(t.storage.size() * 4, 4u);
    }
}

TEST(png_reader, ShiftsAreTheLowestSetBitCappedAt16) {
    const std::string folder = test_folder();
    struct { int width, height, width_shift, height_shift; } cases[] = {
        {320, 34, 6, 1}, {256, 1, 8, 0}, {1, 3, 0, 0}, {65536, 1, 16, 0}, {1, 40960, 0, 13},
    };
    for (auto c : cases) {
        const std::string path = folder + "/" + std::to_string(c.width) + "x" + std::to_string(c.height) + ".png";
        write_png(path, c.width, c.height, std::vector<uint8_t>(std::size_t(c.width * c.height), 7), {.colour_type = 0});
        texture t;
        ASSERT_EQ(t.load(path.c_str(), 2, "missing").message, "");
        EXPECT_EQ(t.width_shift, c.width_shift) << c.width;
        EXPECT_EQ(t.height_shift, c.height_shift) << c.height;
    }
}

TEST(png_reader, InterlacedPicturesDecodeToTheSamePixels) {
    const std::string folder = test_folder();
    const int w = 13, h = 11;  // odd sizes leave some Adam7 passes short or empty
    const std::vector<uint8_t> rgb = noise(std::size_t(w * h * 3), 1);
    write_png(folder + "/plain.png", w, h, rgb);
    write_png(folder + "/adam7.png", w, h, rgb, {.interlaced = true});
    texture plain, adam7;
    ASSERT_EQ(plain.load((folder + "/plain.png").c_str(), 2, "missing").message, "");
    ASSERT_EQ(adam7.load((folder + "/adam7.png").c_str(), 2, "missing").message, "");
    for (int i = 0; i < w * h; ++i) {
        // Expected word is red << 16 | green << 8 | blue of pixel i.
        const uint32_t want = uint32_t(rgb[size_t(3 * i)]) << 16 | uint32_t(rgb[size_t(3 * i + 1)]) << 8 | rgb[size_t(3 * i + 2)];
        ASSERT_EQ(plain.pixels[i], want) << i;
        ASSERT_EQ(adam7.pixels[i], want) << i;
    }
}

TEST(png_reader, PalettePicturesAreExpandedToRgb) {
    const std::string folder = test_folder();
    const std::vector<uint8_t> palette = {10, 20, 30, 40, 50, 60, 70, 80, 90, 0xFF, 0, 0x80};
    write_png(folder + "/p8.png", 4, 1, {3, 0, 2, 1}, {.colour_type = 3, .palette = palette});
    // At two bits per pixel, 0b11001001 holds indices 3, 0, 2, 1 from the high bits down, the same
    // as p8.
    write_png(folder + "/p2.png", 4, 1, {0b11001001}, {.colour_type = 3, .bit_depth = 2, .palette = palette});
    for (const char* name : {"/p8.png", "/p2.png"}) {
        texture t;
        ASSERT_EQ(t.load((folder + name).c_str(), 2, "missing").message, "") << name;
        EXPECT_EQ(t.format, 2);
        // Index 3 is (0xFF, 0, 0x80), index 0 is (10, 20, 30) = 0x0A141E, and so on.
        const uint32_t want[] = {0xFF0080, 0x0A141E, 0x46505A, 0x28323C};
        for (int i = 0; i < 4; ++i) EXPECT_EQ(t.pixels[i], want[i]) << name << " " << i;
    }
}

// 16-bit channels are scaled to 8 bits (rounded), grey of 1, 2 or 4 bits is spread over 0..255.
TEST(png_reader, DepthsOtherThanEightAreReadAtEightBits) {
    const std::string folder = test_folder();
    // Pixel 0 is (0x1234, 0xABCD, 0xFFFF), pixel 1 (0x0080, 0x7F7F, 0); 128 / 257 is below one
    // half, so 0x0080 becomes 0, and 32639 / 257 = 127 gives 0x7F.
    write_png(folder + "/deep.png", 2, 1, {0x12, 0x34, 0xAB, 0xCD, 0xFF, 0xFF, 0x00, 0x80, 0x7F, 0x7F, 0, 0}, {.bit_depth = 16});
    write_png(folder + "/grey16.png", 2, 1, {0x12, 0x34, 0xFF, 0xFF}, {.colour_type = 0, .bit_depth = 16});
    // 0x1F holds the 4-bit values 1 and 15, which spread over 0..255 become 17 = 0x11 and 255.
    write_png(folder + "/grey4.png", 2, 1, {0x1F}, {.colour_type = 0, .bit_depth = 4});
    // The bits 1010 give white, black, white, black; the four low bits only pad the row.
    write_png(folder + "/grey1.png", 4, 1, {0b10100000}, {.colour_type = 0, .bit_depth = 1});
    texture t;
    ASSERT_EQ(t.load((folder + "/deep.png").c_str(), 2, "missing").message, "");
    EXPECT_EQ(t.pixels[0], 0x12ABFFu);
    EXPECT_EQ(t.pixels[1], 0x007F00u);
    ASSERT_EQ(t.load((folder + "/grey16.png").c_str(), 2, "missing").message, "");
    EXPECT_EQ(t.format, 0);
    EXPECT_EQ(t.data[0], 0x12);
    EXPECT_EQ(t.data[1], 0xFF);
    ASSERT_EQ(t.load((folder + "/grey4.png").c_str(), 2, "missing").message, "");
    EXPECT_EQ(t.data[0], 0x11);
    EXPECT_EQ(t.data[1], 0xFF);
    ASSERT_EQ(t.load((folder + "/grey1.png").c_str(), 2, "missing").message, "");
    const uint8_t want[] = {255, 0, 255, 0};
    for (int i = 0; i < 4; ++i) EXPECT_EQ(t.data[i], want[i]) << i;
}

TEST(png_reader, UnsupportedOrBrokenFilesFail) {
    const std::string folder = test_folder();
    write_png(folder + "/rgba.png", 1, 1, {1, 2, 3, 4}, {.colour_type = 6});
    write_png(folder + "/greyalpha.png", 1, 1, {1, 2}, {.colour_type = 4});
    write_png(folder + "/whole.png", 16, 16, noise(16 * 16 * 3, 2));
    std::vector<uint8_t> whole = read_file(folder + "/whole.png");
    // Half of a valid file; both this and the random bytes are expected to end in the reader's
    // setjmp message.
    whole.resize(whole.size() / 2);
    write_file(folder + "/truncated.png", whole);
    write_file(folder + "/garbage.png", noise(300, 3));
    // One row of 70000 grey pixels is refused as too large, while the 65536-wide picture in
    // ShiftsAreTheLowestSetBitCappedAt16 loads.
    write_png(folder + "/wide.png", 70000, 1, std::vector<uint8_t>(70000, 1), {.colour_type = 0});
    struct { const char* name, *message; } cases[] = {
        {"rgba.png", "PNG Texture reader: alpha not supported"},
        {"greyalpha.png", "PNG Texture reader: alpha not supported"},
        {"truncated.png", "PNG Texture reader: setjmp() failed!"},
        {"garbage.png", "PNG Texture reader: setjmp() failed!"},
        {"wide.png", "PNG Texture reader: picture too large"},
    };
    for (auto c : cases) {
        SCOPED_TRACE(c.name);
        const std::string path = folder + "/" + c.name;
        EXPECT_TRUE(fails_logged(texture().load(path.c_str(), 2, "missing"), c.message));
    }
}
