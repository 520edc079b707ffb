// Registering a texture checks that it can be drawn: present, with power-of-two sides.
#include <gtest/gtest.h>

#include "support/failure_text.h"
#include "unit/raster/raster_fixture.h"

namespace {

// Checks that registering a texture accepts colour pictures whose sides are both powers of two,
// and rejects other sizes with a message naming the file. It also checks that a null texture stops
// both registration calls, that a grey picture is refused only when it is to be drawn, and that
// preparing a material checks its envmap as well as its texture. Every texture is filled black by
// this lambda, since only sizes and formats matter here.
auto black = [](int, int) { return 0u; };

TEST(texture_check, accepts_power_of_two_sides) {
    // A side of 1 counts as 2 to the power 0, and sides as unequal as 1024 by 2 pass, so width and
    // height are checked separately and need not match.
    for (auto [w, h] : {std::pair{256, 128}, {1, 1}, {1, 64}, {1024, 2}}) {
        auto t = make_texture(w, h, black);
        EXPECT_EQ(AddUpdate_Texture(t.get()).message, "") << w << "x" << h;
        EXPECT_EQ(AddUpdate_AlphaTexture(t.get()).message, "") << w << "x" << h;
    }
}

struct bad_size {
    int32_t width, height;
};

class texture_check_rejects : public ::testing::TestWithParam<bad_size> {};

TEST_P(texture_check_rejects, sides_that_are_not_powers_of_two) {
    auto t = make_texture(GetParam().width, GetParam().height, black, "WOOD.PNG");
    EXPECT_TRUE(fails_with(AddUpdate_Texture(t.get()), "WOOD\\.PNG has no power of 2 dimensions"));
}

// Zero is not a power of two, and one bad side is enough, as in 256 by 100, where 256 is valid.
INSTANTIATE_TEST_SUITE_P(sizes, texture_check_rejects,
                         ::testing::Values(bad_size{256, 100}, bad_size{0, 4}, bad_size{3, 4}, bad_size{0, 0},
                                           bad_size{6, 6}));

TEST(texture_check, stops_on_a_missing_texture) {
    EXPECT_TRUE(fails_with(AddUpdate_Texture(nullptr), "AddUpdate_Texture: texture passed is NULL"));
    EXPECT_TRUE(fails_with(AddUpdate_AlphaTexture(nullptr), "AddUpdate_AlphaTexture: texture passed is NULL"));
}

// A grey picture keeps one byte per pixel, too little for the spans' packed reads; an alpha map is
// never drawn and may be grey.
TEST(texture_check, drawn_textures_hold_packed_colour_pixels) {
    auto grey = make_texture(8, 8, black, "GREY.JPG");
    grey->format = 0;
    EXPECT_TRUE(fails_with(AddUpdate_Texture(grey.get()), "GREY\\.JPG is not a colour picture"));
    EXPECT_EQ(AddUpdate_AlphaTexture(grey.get()).message, "");
}

TEST(texture_check, preparing_a_material_checks_both_maps) {
    auto good = make_texture(8, 8, black);
    auto bad = make_texture(8, 12, black, "SKY.JPG");
    material m;
    m.texture = good.get();
    // The texture map is valid, so the failure below can only come from the envmap.
    m.envmap = bad.get();
    EXPECT_TRUE(fails_with(prepare_material(m), "SKY\\.JPG has no power of 2 dimensions"));
}

}  // namespace
