/*
 * Writes small PNG pictures with a known pixel pattern and checks how two effects read them as
 * packed words. quadro2D draws the loaded picture centred on its given point and puts its outline
 * corners on the picture's border. bump2D fills its light and height maps from the same file and
 * then initialises.
 */
#include "fx2d/bump2D.h"
#include "support/failure_text.h"
#include "fx2d/quadro2D.h"
#include "unit/display/picture_files.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// A 6x4 RGB picture whose pixel (x, y) is 0x00 (10x) (20y) 07.
std::string write_test_picture(int width = 6, int height = 4) {
    std::vector<uint8_t> samples;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) samples.insert(samples.end(), {uint8_t(10 * x), uint8_t(20 * y), 7});
    const std::string path = test_folder() + "/picture.png";
    write_png(path, width, height, samples);
    return path;
}

}  // namespace

// The effects read their pictures through texture::load as packed 0x00RRGGBB words.
TEST(picture_loading, Quadro2DShowsTheLoadedPictureAroundItsCentre) {
    const std::string path = write_test_picture();
    imagebuffer target(20, 10);
    target.clear(0);
    quadro2D q;
    q.set_imagebuffer(&target);
    // The centre (10, 5) and the 6 x 4 picture put the picture's top-left at (10 - 3, 5 - 2) = (7,
    // 3), which is the area the loop below reads.
    EXPECT_EQ(failure_text(q.set_parameteres(path.c_str(), 10, 5, 45, 8, 0.5f, 0)), "");
    EXPECT_EQ(failure_text(q.init()), "");
    q.render(0.75);  // the middle of the picture phase
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 6; ++x)
            EXPECT_EQ(target.pixels[(3 + y) * 20 + 7 + x], (uint32_t(10 * x) << 16) | (uint32_t(20 * y) << 8) | 7u);
    EXPECT_EQ(target.pixels[3 * 20 + 6], 0u);
    q.draw_outline(1.0f, 255);
    // At p = 1, corner 0 lies on the picture's border at (centre x - 3, centre y + 2) = (7, 7).
    EXPECT_FLOAT_EQ(q.rotated_x[0], 7.0f);
    EXPECT_FLOAT_EQ(q.rotated_y[0], 7.0f);
}

TEST(picture_loading, Bump2DLoadsItsMaps) {
    const std::string path = write_test_picture(16, 110);
    bump2D b;
    EXPECT_EQ(failure_text(b.load_lightmap(path.c_str())), "");
    EXPECT_EQ(failure_text(b.load_heightmap(path.c_str())), "");
    EXPECT_EQ(b.lightmap.width, 16);
    EXPECT_EQ(b.lightmap.height, 110);
    // Pixel (3, 2) packs 10 x 3 = 0x1E, 20 x 2 = 0x28 and 7.
    EXPECT_EQ(b.lightmap.pixels[2 * 16 + 3], 0x001E2807u);
    EXPECT_EQ(b.heightmap.pixels[1], 0x000A0007u);
    imagebuffer target(16, 110);
    b.set_imagebuffer(&target);
    EXPECT_EQ(failure_text(b.init()), "");
}
