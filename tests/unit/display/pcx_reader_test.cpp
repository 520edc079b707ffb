/*
 * Checks that texture::load decodes PCX files the tests build byte by byte: runs and literals,
 * windows whose origin is not zero, one-plane pictures with a 256-colour palette, three-plane RGB
 * pictures, padded lines, very wide rows, and the exact error text for malformed files. Each file
 * is a pcx_header followed by encoded bytes and, for one plane, the 768 palette bytes from
 * with_palette.
 */
#include "display/texture.h"

#include "support/failure_text.h"
#include "unit/app/logged_fatal.h"
#include "unit/display/picture_files.h"

#include <gtest/gtest.h>

#include <string>

namespace {
// Appends 768 bytes, entry i being (i, 255 - i, i * 4 cut to a byte), so any channel of the loaded
// palette can be predicted from its index; the checks expect each value shifted right by two.
std::vector<uint8_t> with_palette(std::vector<uint8_t> file) {
    for (int i = 0; i < 256; ++i) file.insert(file.end(), {uint8_t(i), uint8_t(255 - i), uint8_t(i * 4)});
    return file;
}

std::vector<uint8_t> concat(std::vector<uint8_t> a, const std::vector<uint8_t>& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}
}  // namespace

TEST(pcx_reader, RunsLiteralsAndDroppedRunTails) {
    const std::string path = test_folder() + "/runs.pcx";
    // 6 x 2: row 0 = run of five 0x7F, literal 0x3F; row 1 = run of 9 x 0x01 (3 dropped).
    write_file(path, with_palette(concat(pcx_header(0, 0, 5, 1, 1), {0xC5, 0x7F, 0x3F, 0xC9, 0x01})));
    texture t;
    // Here layout 2 gives packed words for RGB and layout 1 gives planes (see
    // ThreePlanesArePackedRedGreenBlueOrPlanar); an empty message means the load succeeded.
    ASSERT_EQ(t.load(path.c_str(), 2, "missing").message, "");
    EXPECT_EQ(t.format, 0);
    EXPECT_EQ(t.width, 6);
    EXPECT_EQ(t.height, 2);
    // A byte from 0xC0 up starts a run whose length is its low six bits: 0xC5 gives 5, and 0xC9
    // gives 9, of which row 1 keeps 6.
    const uint8_t want[] = {0x7F, 0x7F, 0x7F, 0x7F, 0x7F, 0x3F, 1, 1, 1, 1, 1, 1};
    for (int i = 0; i < 12; ++i) EXPECT_EQ(t.data[i], want[i]) << i;
    ASSERT_NE(t.palette, nullptr);
    EXPECT_EQ(t.palette[0], 0);
    EXPECT_EQ(t.palette[1], 63);  // 255 >> 2
    EXPECT_EQ(t.palette[3 * 10 + 2], 10);  // 40 >> 2
    // Entry 255 has blue 255 * 4 = 1020, cut to 252 by with_palette, and 252 >> 2 = 63.
    EXPECT_EQ(t.palette[767], (255 * 4 & 0xFF) >> 2);
}

TEST(pcx_reader, WindowOriginDoesNotMatterAndRowsStartAfterTheDroppedBytes) {
    const std::string path = test_folder() + "/window.pcx";
    // 3 x 2 at (10, 20): row 0 = run of 5 x 9 (two dropped), row 1 = 4, 5, 6.
    write_file(path, with_palette(concat(pcx_header(10, 20, 12, 21, 1), {0xC5, 9, 4, 5, 6})));
    texture t;
    ASSERT_EQ(t.load(path.c_str(), 2, "missing").message, "");
    EXPECT_EQ(t.count, 6);
    const uint8_t want[] = {9, 9, 9, 4, 5, 6};
    for (int i = 0; i < 6; ++i) EXPECT_EQ(t.data[i], want[i]) << i;
}

TEST(pcx_reader, ThreePlanesArePackedRedGreenBlueOrPlanar) {
    const std::string path = test_folder() + "/rgb.pcx";
    // 2 x 1: planes red (0x12, 0xAA), green (0x34, 0xBB), blue (0x56 twice, as a run).
    write_file(path, concat(pcx_header(0, 0, 1, 0, 3), {0x12, 0xAA, 0x34, 0xBB, 0xC2, 0x56}));
    texture packed, planar;
    ASSERT_EQ(packed.load(path.c_str(), 2, "missing").message, "");
    EXPECT_EQ(packed.format, 2);
    EXPECT_EQ(packed.palette, nullptr);
    EXPECT_EQ(packed.pixels[0], 0x123456u);
    EXPECT_EQ(packed.pixels[1], 0xAABB56u);
    ASSERT_EQ(planar.load(path.c_str(), 1, "missing").message, "");
    EXPECT_EQ(planar.format, 1);
    // Planar layout keeps the file's plane order, red, green, blue, each a row of width bytes; the
    // PNG reader's planar layout puts blue first instead.
    const uint8_t want[] = {0x12, 0xAA, 0x34, 0xBB, 0x56, 0x56};
    for (int i = 0; i < 6; ++i) EXPECT_EQ(planar.data[i], want[i]) << i;
}

// Painting programs round the bytes per line up to an even count and pad every plane line: the padding
// is read and dropped, so the rows do not shear. A header whose bytes per line is below the width
// (unset) gives lines of the width.
TEST(pcx_reader, PaddedLinesOfOddWidths) {
    const std::string folder = test_folder();
    std::vector<uint8_t> grey = pcx_header(0, 0, 2, 1, 1);
    // Byte 66 is the low byte of the 16-bit bytes-per-line field, which pcx_header set to the
    // width 3; 4 adds one padding byte (0x2E) to each line.
    grey[66] = 4;
    write_file(folder + "/grey.pcx", with_palette(concat(grey, {1, 2, 3, 0x2E, 4, 0xC2, 5, 0x2E})));
    std::vector<uint8_t> rgb = pcx_header(0, 0, 2, 0, 3);
    rgb[66] = 4;
    // Each plane line is 4 bytes: red 0x10..0x12 then a pad, green 0x20..0x22 then a pad, blue as
    // a run of three 0x30 then a pad.
    write_file(folder + "/rgb.pcx", concat(rgb, {0x10, 0x11, 0x12, 0, 0x20, 0x21, 0x22, 0, 0xC3, 0x30, 0}));
    std::vector<uint8_t> unset = pcx_header(0, 0, 2, 1, 1);
    // Zero is below the width, so lines are read as 3 bytes with no padding.
    unset[66] = 0;
    write_file(folder + "/unset.pcx", with_palette(concat(unset, {1, 2, 3, 4, 5, 6})));

    texture t;
    ASSERT_EQ(t.load((folder + "/grey.pcx").c_str(), 2, "missing").message, "");
    ASSERT_EQ(t.width, 3);
    const uint8_t want[] = {1, 2, 3, 4, 5, 5};
    for (int i = 0; i < 6; ++i) EXPECT_EQ(t.data[i], want[i]) << i;
    ASSERT_EQ(t.load((folder + "/rgb.pcx").c_str(), 2, "missing").message, "");
    EXPECT_EQ(t.pixels[0], 0x102030u);
    EXPECT_EQ(t.pixels[1], 0x112130u);
    EXPECT_EQ(t.pixels[2], 0x122230u);
    ASSERT_EQ(t.load((folder + "/unset.pcx").c_str(), 2, "missing").message, "");
    for (int i = 0; i < 6; ++i) EXPECT_EQ(t.data[i], i + 1) << i;
}

TEST(pcx_reader, RowsOfAnyWidthDecode) {
    const std::string path = test_folder() + "/wide.pcx";
    const int width = 5000;  // far beyond a 1024-byte line buffer
    // Each plane line is 100 runs of 0xF2, a run of 50, making exactly 5000 bytes of value plane *
    // 2 + row.
    std::vector<uint8_t> file = pcx_header(0, 0, width - 1, 1, 3);
    for (int row = 0; row < 2; ++row)
        for (int plane = 0; plane < 3; ++plane) {
            for (int i = 0; i < width / 50; ++i) file.insert(file.end(), {0xF2, uint8_t(plane * 2 + row)});
        }
    write_file(path, file);
    texture t;
    ASSERT_EQ(t.load(path.c_str(), 2, "missing").message, "");
    EXPECT_EQ(t.width, width);
    // 5000 = 8 * 625, so the lowest set bit, and the shift, is 3.
    EXPECT_EQ(t.width_shift, 3);
    EXPECT_EQ(t.pixels[0], 0x000204u);
    EXPECT_EQ(t.pixels[width - 1], 0x000204u);
    EXPECT_EQ(t.pixels[width], 0x010305u);
    EXPECT_EQ(t.pixels[2 * width - 1], 0x010305u);
}

TEST(pcx_reader, MalformedFilesFailWithAClearMessage) {
    const std::string folder = test_folder();
    // Width 4096 with three planes needs 12288 bytes; 3 * 4095 / 63 = 195 runs of 63 give 12285,
    // three short.
    std::vector<uint8_t> wide = concat(pcx_header(0, 0, 4095, 0, 3), {});
    for (int i = 0; i < 3 * 4095 / 63; ++i) wide.insert(wide.end(), {0xFF, 1});  // 63-byte runs, a few short
    // In order: fewer bytes than the 128-byte header; only palette bytes after the header; a run
    // byte 0xC4 without its value; 16 of the 24 bytes a 4 x 2 RGB picture needs; the wide case
    // above; a one-plane picture without palette; xmin 5 above xmax 2; a 65536 x 65536 window; two
    // planes.
    struct { const char* name; std::vector<uint8_t> bytes; const char* what; } cases[] = {
        {"short.pcx", std::vector<uint8_t>(100, 0), "header incomplete"},
        {"nodata.pcx", with_palette(pcx_header(0, 0, 3, 0, 1)), "picture data ends early"},
        {"halfrun.pcx", with_palette(concat(pcx_header(0, 0, 3, 0, 1), {0xC4})), "picture data ends early"},
        {"cut.pcx", concat(pcx_header(0, 0, 3, 1, 3), {0xC4, 1, 0xC4, 2, 0xC4, 3, 0xC4, 4}), "picture data ends early"},
        {"wide.pcx", wide, "picture data ends early"},
        {"nopalette.pcx", concat(pcx_header(0, 0, 1, 0, 1), {1, 2}), "palette missing"},
        {"reversed.pcx", with_palette(pcx_header(5, 0, 2, 0, 1)), "picture size out of range"},
        {"huge.pcx", with_palette(pcx_header(0, 0, 65535, 65535, 1)), "picture size out of range"},
        {"planes.pcx", with_palette(pcx_header(0, 0, 1, 0, 2)), "only 1 or 3 planes of 8 bits are supported"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string path = folder + "/" + c.name;
        write_file(path, c.bytes);
        // The expected text joins the reader's prefix, the full path and the reason.
        EXPECT_TRUE(fails_logged(texture().load(path.c_str(), 2, "missing"), std::string("PCX Texture reader: ") + path + ": " + c.what));
    }
}
