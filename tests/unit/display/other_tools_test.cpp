// Pictures written by another tool (ImageMagick, run at test time) in the forms common tools write:
// each loads with the pixels that ImageMagick itself decodes from the same file.
#include "support/failure_text.h"
#include "display/texture.h"

#include "unit/app/logged_fatal.h"
#include "unit/display/picture_files.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

// Every test in this file runs ImageMagick's convert from this fixed path.
const char* const kConvert = "/usr/bin/convert";

void convert(const std::string& arguments) {
    // stderr is sent to stdout so that ImageMagick's messages appear in the test output; an ASSERT
    // in this helper returns only from the helper, so the test is marked failed but carries on.
    const std::string command = std::string(kConvert) + " " + arguments + " 2>&1";
    ASSERT_EQ(std::system(command.c_str()), 0) << command;
}

// A source picture: a plasma of many colours, or a few flat rectangles (for palettes that need no
// colour reduction).
std::string source(const std::string& folder, int width, int height, bool few_colours) {
    // The name holds the size and kind, so different sources in one folder do not collide; calling
    // again rewrites the same file.
    const std::string path = folder + "/source_" + std::to_string(width) + "x" + std::to_string(height) +
                             (few_colours ? "_flat.ppm" : ".ppm");
    // The flat picture has three colours (red, a blue rectangle and one #123456 pixel), so png8:
    // needs no reduction and -transparent blue has whole pixels to clear; -seed 7 makes the plasma
    // the same on every run.
    if (few_colours)
        convert("-size " + std::to_string(width) + "x" + std::to_string(height) +
                " xc:red -fill blue -draw 'rectangle 2,1 4,3' -fill '#123456' -draw 'point 0,0' " + path);
    else
        convert("-seed 7 -size " + std::to_string(width) + "x" + std::to_string(height) + " plasma:fractal " + path);
    return path;
}

// What ImageMagick decodes from the file, red-green-blue or grey (alpha dropped), 8 bits a sample. Samples
// of 16 bits are taken whole and rounded to 8 (v x 255 / 65535): ImageMagick's own reduction truncates.
std::vector<uint8_t> decoded_by_imagemagick(const std::string& path, bool grey, int depth = 8) {
    const std::string raw = path + (grey ? ".gray" : ".rgb");
    // -endian MSB puts the high byte of each 16-bit sample first, which the reduction below
    // depends on.
    convert(path + " -depth " + std::to_string(depth) + " -endian MSB " + (grey ? "gray:" : "rgb:") + raw);
    const std::vector<uint8_t> samples = read_file(raw);
    if (depth == 8) return samples;
    std::vector<uint8_t> reduced;
    // (v + 128) / 257 rounds v x 255 / 65535 to the nearest level, because 65535 = 255 x 257; for
    // example, 0x1234 = 4660 gives 4788 / 257 = 18.
    for (std::size_t i = 0; i + 1 < samples.size(); i += 2) reduced.push_back(uint8_t(((samples[i] << 8 | samples[i + 1]) + 128) / 257));
    return reduced;
}

// The header fields that say which form a PNG file has.
struct png_form {
    int depth, colour, interlace;
    bool transparency;
};

png_form form_of_png(const std::vector<uint8_t>& file) {
    // Fields of the first chunk at their standard PNG offsets: bit depth at 24, colour type at 25,
    // interlace method at 28; at() throws if the file is shorter.
    png_form form{file.at(24), file.at(25), file.at(28), false};
    for (std::size_t i = 8; i + 8 <= file.size();) {
        // Each chunk is a 4-byte big-endian length, a 4-byte type, the data and a 4-byte CRC,
        // hence the step of length + 12; the walk starts after the 8-byte signature.
        const std::size_t length = std::size_t(file[i]) << 24 | std::size_t(file[i + 1]) << 16 |
                                   std::size_t(file[i + 2]) << 8 | file[i + 3];
        // Any tRNS chunk in the file marks it as having transparency.
        form.transparency = form.transparency || std::string(file.begin() + long(i) + 4, file.begin() + long(i) + 8) == "tRNS";
        i += length + 12;
    }
    return form;
}

std::vector<uint8_t> samples_of(const texture& t) {
    std::vector<uint8_t> samples;
    for (int32_t i = 0; i < t.count; ++i) {
        // Grey textures give one sample per pixel from data; all others give three from the packed
        // word, red first, matching the byte order of rgb: output.
        if (t.format == 0) {
            samples.push_back(t.data[i]);
        } else {
            samples.push_back(uint8_t(t.pixels[i] >> 16));
            samples.push_back(uint8_t(t.pixels[i] >> 8));
            samples.push_back(uint8_t(t.pixels[i]));
        }
    }
    return samples;
}

struct png_case {
    const char* name;
    const char* options;  // ImageMagick's, with the output format
    bool few_colours;
    // The header form expected of the written file, checked before anything is loaded.
    png_form form;
};

TEST(other_tools, PngPicturesInTheFormsCommonToolsWrite) {
    const std::string folder = test_folder();
    // Colour types 0, 2 and 3 are grey, truecolour and palette; interlace 1 is the PNG interlaced
    // form.
    const png_case cases[] = {
        {"rgb16.png", "-depth 16 png48:", false, {16, 2, 0, false}},
        {"grey16.png", "-colorspace Gray -depth 16 png:", false, {16, 0, 0, false}},
        {"palette_transparent.png", "-transparent blue png8:", true, {8, 3, 0, true}},
        {"interlaced.png", "-interlace PNG png24:", false, {8, 2, 1, false}},
        {"interlaced16.png", "-interlace PNG -depth 16 png48:", false, {16, 2, 1, false}},
    };
    for (const png_case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string path = folder + "/" + c.name;
        convert(source(folder, 9, 6, c.few_colours) + " " + c.options + path);
        // The header is checked first, so a change in what ImageMagick writes fails here instead
        // of testing a different form.
        const png_form form = form_of_png(read_file(path));
        ASSERT_EQ(form.depth, c.form.depth);
        ASSERT_EQ(form.colour, c.form.colour);
        ASSERT_EQ(form.interlace, c.form.interlace);
        ASSERT_EQ(form.transparency, c.form.transparency);
        texture t;
        ASSERT_EQ(t.load(path.c_str(), 2, "missing").message, "");
        EXPECT_EQ(t.width, 9);
        EXPECT_EQ(t.height, 6);
        // Only grey PNGs load as one byte per pixel; palette, 16-bit and interlaced files load as
        // packed words because 2 is asked for.
        EXPECT_EQ(t.format, c.form.colour == 0 ? 0 : 2);
        // 16-bit cases compare against ImageMagick's samples rounded to 8 bits, and the palette
        // case against its expanded colours.
        EXPECT_EQ(samples_of(t), decoded_by_imagemagick(path, c.form.colour == 0, c.form.depth));
    }
}

// A picture ImageMagick writes at 16 bits a channel loads as the same picture does when ImageMagick
// writes it at 8 (its PNG writer's reduction, png:bit-depth=8): every channel rounded to the nearest of
// 256 levels, not cut to its high byte.
TEST(other_tools, SixteenBitPngLoadsAsImageMagicksEightBitPng) {
    const std::string folder = test_folder();
    for (const bool grey : {false, true}) {
        SCOPED_TRACE(grey ? "grey" : "rgb");
        const std::string deep = folder + (grey ? "/grey16.png" : "/rgb16.png");
        const std::string shallow = folder + (grey ? "/grey8.png" : "/rgb8.png");
        const std::string colours = grey ? "-colorspace Gray " : "";
        convert(source(folder, 64, 48, false) + " " + colours + "-depth 16 png:" + deep);
        // ImageMagick's PNG writer reduces the 16-bit file to 8 bits, and the 16-bit load must
        // match what loads from that file.
        convert(deep + " -define png:bit-depth=8 png:" + shallow);
        ASSERT_EQ(form_of_png(read_file(deep)).depth, 16);
        ASSERT_EQ(form_of_png(read_file(shallow)).depth, 8);
        // Cutting to the high byte would give other levels somewhere in this picture.
        const std::vector<uint8_t> words = decoded_by_imagemagick(deep, grey, 16);
        std::vector<uint8_t> wide;
        convert(deep + " -depth 16 -endian MSB " + (grey ? "gray:" : "rgb:") + deep + ".raw");
        wide = read_file(deep + ".raw");
        bool high_byte_differs = false;
        // wide[i] is a sample's high byte and words[i / 2] its rounded value; they differ when the
        // low byte is large enough to round up, for example 0x12F0 gives 4976 / 257 = 19 = 0x13.
        for (std::size_t i = 0; i + 1 < wide.size(); i += 2)
            high_byte_differs = high_byte_differs || wide[i] != words[i / 2];
        // Without a sample that rounds up, the comparison below could not tell rounding from
        // truncation.
        ASSERT_TRUE(high_byte_differs);

        texture t16, t8;
        ASSERT_EQ(t16.load(deep.c_str(), 2, "missing").message, "");
        ASSERT_EQ(t8.load(shallow.c_str(), 2, "missing").message, "");
        EXPECT_EQ(t16.format, grey ? 0 : 2);
        // Equality here means the loader rounds 16-bit samples the same way ImageMagick's 8-bit
        // writer does.
        EXPECT_EQ(samples_of(t16), samples_of(t8));
    }
}

TEST(other_tools, JpegPicturesBaselineProgressiveAndGrey) {
    const std::string folder = test_folder();
    struct { const char* name; const char* options; bool grey; } cases[] = {
        {"baseline.jpg", "-quality 90", false},
        {"progressive.jpg", "-quality 90 -interlace JPEG", false},
        {"grey.jpg", "-colorspace Gray", true},
        {"grey_progressive.jpg", "-colorspace Gray -interlace JPEG", true},
    };
    for (auto c : cases) {
        SCOPED_TRACE(c.name);
        const std::string path = folder + "/" + c.name;
        // 21x13 is a whole multiple of neither 8 nor 16, so the edge blocks are only partly
        // covered by the picture.
        convert(source(folder, 21, 13, false) + " " + c.options + " " + path);
        const std::vector<uint8_t> file = read_file(path);
        // 0xFF 0xC2 is the JPEG marker that starts a progressive frame.
        const bool progressive = std::string(file.begin(), file.end()).find("\xFF\xC2") != std::string::npos;
        ASSERT_EQ(progressive, std::string(c.options).find("JPEG") != std::string::npos);
        texture t;
        ASSERT_EQ(t.load(path.c_str(), 2, "missing").message, "");
        EXPECT_EQ(t.width, 21);
        EXPECT_EQ(t.format, c.grey ? 0 : 2);
        // The samples must match ImageMagick's decode exactly, with no tolerance as in the
        // reader's own tests.
        EXPECT_EQ(samples_of(t), decoded_by_imagemagick(path, c.grey));
    }
}

// ImageMagick writes PCX lines of exactly the width, odd or even.
TEST(other_tools, PcxPicturesOfOneAndThreePlanes) {
    const std::string folder = test_folder();
    // Widths 7 and 8 give an odd and an even line length, each written both as a three-plane
    // picture and as a palette picture.
    for (int width : {7, 8}) {
        for (bool palette : {false, true}) {
            SCOPED_TRACE(std::to_string(width) + (palette ? " palette" : " rgb"));
            const std::string path = folder + "/w" + std::to_string(width) + (palette ? "p.pcx" : ".pcx");
            convert(source(folder, width, 5, false) + (palette ? " -colors 40 -type Palette " : " ") + path);
            const std::vector<uint8_t> file = read_file(path);
            // In the PCX header, byte 65 is the plane count and bytes 66-67 the little-endian
            // bytes per line, which must equal the width.
            ASSERT_EQ(file.at(65), palette ? 1 : 3);
            ASSERT_EQ(file.at(66) | file.at(67) << 8, width);
            texture t;
            ASSERT_EQ(t.load(path.c_str(), 2, "missing").message, "");
            ASSERT_EQ(t.width, width);
            const std::vector<uint8_t> want = decoded_by_imagemagick(path, false);
            if (!palette) {
                EXPECT_EQ(samples_of(t), want);
                continue;
            }
            // A palette PCX loads as one index byte per pixel plus a palette, not as packed words,
            // even though 2 is asked for.
            ASSERT_EQ(t.format, 0);
            ASSERT_NE(t.palette, nullptr);
            // Each palette entry must equal ImageMagick's 8-bit colour shifted right by 2, so the
            // palette holds 6-bit levels; for example, 0xFF becomes 63.
            for (int32_t i = 0; i < t.count; ++i)
                for (int c = 0; c < 3; ++c)
                    ASSERT_EQ(t.palette[t.data[i] * 3 + c], want[std::size_t(i) * 3 + std::size_t(c)] >> 2) << i;
        }
    }
}

TEST(other_tools, PngWithAlphaFailsWithTheReadersMessage) {
    const std::string folder = test_folder();
    const std::string path = folder + "/rgba.png";
    convert(source(folder, 9, 6, true) + " -transparent blue png32:" + path);
    // png32: with -transparent writes colour type 6, truecolour with alpha, which the reader
    // refuses.
    ASSERT_EQ(form_of_png(read_file(path)).colour, 6);
    EXPECT_TRUE(fails_logged(texture().load(path.c_str(), 2, "missing"), "PNG Texture reader: alpha not supported"));
}

}  // namespace
