/*
 * Checks texture::load as a whole: the reader is picked from the text after the last dot in any
 * letter case, missing files and null paths fail with the caller's words (or not at all when no
 * words are given) and leave the loaded picture in place, absent or unknown extensions fail with
 * fixed messages, and JPEG and PCX loads record their path as the name.
 */
#include "display/texture.h"

#include "support/failure_text.h"
#include "unit/app/logged_fatal.h"
#include "unit/display/picture_files.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

namespace {
// A 2x1 RGB PNG, a 2x1 grey JPEG and a 2x1 grey PCX under the given names.
void write_png_as(const std::string& path) { write_png(path, 2, 1, {1, 2, 3, 4, 5, 6}); }
// Grey 128 gives format 0, as the one-plane PCX does.
void write_jpeg_as(const std::string& path) { write_jpeg(path, 2, 1, 1, {128, 128}); }
// A 2 x 1 one-plane header, the picture bytes 7 and 8, then a palette of 768 zero bytes.
void write_pcx_as(const std::string& path) {
    std::vector<uint8_t> file = pcx_header(0, 0, 1, 0, 1);
    file.insert(file.end(), {7, 8});
    file.resize(file.size() + 768, 0);
    write_file(path, file);
}
}  // namespace

TEST(texture, ConstructedEmpty) {
    texture t;
    EXPECT_EQ(t.index, -1);
    EXPECT_EQ(t.width, 0);
    EXPECT_EQ(t.count, 0);
    EXPECT_EQ(t.format, 2);
    EXPECT_EQ(t.name[0], '\0');
    EXPECT_EQ(t.data, nullptr);
    EXPECT_EQ(t.pixels, nullptr);
    EXPECT_EQ(t.palette, nullptr);
    EXPECT_EQ(t.view.pixels, nullptr);
    EXPECT_EQ(t.view.row_offsets, nullptr);
}

TEST(texture, ReaderIsChosenByTheExtensionAfterTheLastDot) {
    const std::string folder = test_folder();
    std::filesystem::create_directories(folder + "/dir.v2/Data");
    // Dots in folder names such as dir.v2 and in base names such as x.y must not pick the reader;
    // only the text after the last dot does.
    struct { const char* name; void (*write)(const std::string&); int format; } cases[] = {
        {"a.png", write_png_as, 2},        {"a.PnG", write_png_as, 2},
        {"dir.v2/b.jpg", write_jpeg_as, 0}, {"b.jpeg", write_jpeg_as, 0},
        {"b.JPG", write_jpeg_as, 0},        {"c.pcx", write_pcx_as, 0},
        {"dir.v2/Data/x.y.PCX", write_pcx_as, 0},
    };
    for (auto c : cases) {
        c.write(folder + "/" + c.name);
        texture t;
        ASSERT_EQ(t.load((folder + "/" + c.name).c_str(), 2, "missing").message, "") << c.name;
        EXPECT_EQ(t.width, 2) << c.name;
        EXPECT_EQ(t.format, c.format) << c.name;
    }
    // A relative path that starts with two dots.
    const auto here = std::filesystem::current_path();
    // The working directory changes for the whole process, so it is restored at the end of the
    // test.
    std::filesystem::current_path(folder + "/dir.v2/Data");
    texture relative;
    EXPECT_EQ(relative.load("../../a.png", 2, "missing").message, "");
    EXPECT_EQ(relative.pixels[0], 0x010203u);
    std::filesystem::current_path(here);
}

TEST(texture, MissingFileOrNullPathFailsWithTheCallersWordsAndKeepsThePicture) {
    const std::string folder = test_folder();
    write_png_as(folder + "/kept.png");
    texture t;
    t.index = 5;
    ASSERT_EQ(t.load((folder + "/kept.png").c_str(), 2, "missing").message, "");
    const uint32_t* pixels = t.pixels;
    for (const char* missing : {"/none.png", "/none.jpg", "/none.pcx"}) {
        // The failure text is the caller's words followed by the path in parentheses.
        EXPECT_EQ(t.load((folder + missing).c_str(), 2, "gone").message, "gone (" + folder + missing + ")");
        // With null words a missing file is not a failure, and the earlier picture still stays.
        EXPECT_FALSE(t.load((folder + missing).c_str(), 2, nullptr).failed()) << missing;  // optional pictures
        EXPECT_EQ(t.pixels, pixels);
        EXPECT_EQ(t.width, 2);
    }
    EXPECT_EQ(t.load(nullptr, 2, "gone").message, "gone (no file)");
    EXPECT_EQ(t.index, 5);  // loaders never change the index
    texture fresh;
    // A failed load into a fresh texture leaves it empty.
    EXPECT_TRUE(fresh.load((folder + "/none.jpeg").c_str(), 2, "gone").failed());
    EXPECT_EQ(fresh.data, nullptr);
    EXPECT_EQ(fresh.count, 0);
}

TEST(texture, PathsWithoutExtensionOrWithAnUnknownOneFail) {
    const std::string folder = test_folder();
    // The extension is shown upper-cased; a path whose only dots are in folder names has none, and
    // a trailing dot gives an empty one.
    struct { std::string path, message; } cases[] = {
        {"picture", "texture::load error: picture file has no extention! (only .PNG, .JPG, .PCX are valid)"},
        {"../Data/a", "texture::load error: ../Data/a file has no extention! (only .PNG, .JPG, .PCX are valid)"},
        {"dir.v2/a", "texture::load error: dir.v2/a file has no extention! (only .PNG, .JPG, .PCX are valid)"},
        {"a.bmp", "texture::load error: extension BMP is not supported! (only .PNG, .JPG, .PCX are allowed)"},
        {"a.jp", "texture::load error: extension JP is not supported! (only .PNG, .JPG, .PCX are allowed)"},
        {"a.pngx", "texture::load error: extension PNGX is not supported! (only .PNG, .JPG, .PCX are allowed)"},
        {"a.", "texture::load error: extension  is not supported! (only .PNG, .JPG, .PCX are allowed)"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path);
        EXPECT_TRUE(fails_logged(texture().load(c.path.c_str(), 2, "missing"), c.message));
    }
}

TEST(texture, NameIsTheJpegOrPcxPathCutToFit) {
    const std::string folder = test_folder();
    write_jpeg_as(folder + "/n.jpg");
    write_pcx_as(folder + "/n.pcx");
    texture jpeg, pcx;
    ASSERT_EQ(jpeg.load((folder + "/n.jpg").c_str(), 2, "missing").message, "");
    // Only the first 71 characters of the path are kept.
    EXPECT_EQ(std::string(jpeg.name), (folder + "/n.jpg").substr(0, 71));
    // The 90 'd's make the path longer than 71 characters, so the cut is exercised.
    const std::string deep = folder + "/" + std::string(90, 'd');
    std::filesystem::create_directories(deep);
    write_pcx_as(deep + "/n.pcx");
    ASSERT_EQ(pcx.load((deep + "/n.pcx").c_str(), 2, "missing").message, "");
    EXPECT_EQ(std::string(pcx.name), (deep + "/n.pcx").substr(0, 71));
}
