#include "display/png_writer.h"

#include "display/imagebuffer.h"
#include "display/texture.h"
#include "unit/display/picture_files.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

// Packed pixels, given as a run or as a buffer, come back from the file as they went in (the top byte
// is not stored); a folder that does not exist is reported, not written.
TEST(png_writer, PackedPixelsComeBackAsWritten) {
    const std::vector<uint32_t> pixels = {0x123456, 0xFF010203, 0xFFFFFF, 0, 0x090807, 0x800001};
    imagebuffer buffer(3, 2);
    for (int i = 0; i < 6; ++i) buffer.pixels[buffer.row_offsets[i / 3] + i % 3] = pixels[size_t(i)];
    const std::string run = test_folder() + "/run.png", whole = test_folder() + "/buffer.png";
    std::string error;
    ASSERT_TRUE(write_png(run, 3, 2, pixels.data(), error)) << error;
    ASSERT_TRUE(write_png(whole, buffer, error)) << error;
    for (const std::string& path : {run, whole}) {
        texture t;
        ASSERT_EQ(t.load(path.c_str(), 2, "missing").message, "") << path;
        ASSERT_EQ(t.count, 6);
        for (int i = 0; i < 6; ++i) EXPECT_EQ(t.pixels[i], pixels[size_t(i)] & 0xFFFFFF) << path << " " << i;
    }
    EXPECT_FALSE(write_png(test_folder() + "/missing/x.png", 3, 2, pixels.data(), error));
    EXPECT_NE(error.find("missing/x.png"), std::string::npos) << error;
}
