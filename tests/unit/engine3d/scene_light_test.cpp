/*
 * Tests how lights and cameras are prepared. omni_light::prepare orders and bounds its radii and
 * turns colour keys into 16.16 channel values, and update keeps animated colour in the channel
 * range. A light with a flare texture builds an additive textured quad that is drawn only in front
 * of the camera. scene_camera::prepare and update derive the half field of view, the frustum
 * planes, the screen scales and the view matrix.
 */
#include <gtest/gtest.h>

#include "support/failure_text.h"
#include "engine3d/draw_context.h"
#include "scene_fixture.h"

using namespace scene_test;

namespace {

// Radii set before prepare and the values expected after it.
struct radius_case {
    float near_in, far_in, near_out, far_out;
};

class LightRadii : public ::testing::TestWithParam<radius_case> {};

TEST_P(LightRadii, OrderedAndPositive) {
    omni_light l;
    l.near_radius = GetParam().near_in;
    l.far_radius = GetParam().far_in;
    EXPECT_EQ(failure_text(l.prepare()), "");
    EXPECT_FLOAT_EQ(l.near_radius, GetParam().near_out);
    EXPECT_FLOAT_EQ(l.far_radius, GetParam().far_out);
    EXPECT_FLOAT_EQ(l.inv_near_radius, 1.0f / GetParam().near_out);
    EXPECT_FLOAT_EQ(l.inv_far_radius, 1.0f / GetParam().far_out);
}

// Reversed radii are swapped, and zero or negative ones become 1e-9 so the inverses stay finite:
// 500 and 100 become 100 and 500, and -3 and -2 both become 1e-9.
INSTANTIATE_TEST_SUITE_P(Cases, LightRadii,
                         ::testing::Values(radius_case{100, 500, 100, 500}, radius_case{500, 100, 100, 500},
                                           radius_case{0, 50, 1e-9f, 50}, radius_case{-3, -2, 1e-9f, 1e-9f}));

TEST(Light, ColourKeyUndoesTheAxisExchangeAndScales) {
    omni_light l;
    // The file's (1, 0.5, 0) as the loader stores every vector key: y and z exchanged.
    set_keys(l.colour_track, {position_key(0, {1.0f, 0.0f, 0.5f})});
    EXPECT_EQ(failure_text(l.prepare()), "");
    // A channel of 1 scales to 254 in 16.16 fixed point, so the 0.5 held in the key's z slot gives
    // green 127 * 65536.
    EXPECT_FLOAT_EQ(l.red, 254.0f * 65536.0f);
    EXPECT_FLOAT_EQ(l.green, 127.0f * 65536.0f);
    EXPECT_FLOAT_EQ(l.blue, 0.0f);
    // A single key is folded into the fixed channel values, leaving no track to animate.
    EXPECT_EQ(l.colour_track.count, 0);
}

TEST(Light, AnimatedColourIsLimitedToTheChannelRange) {
    omni_light l;
    // Both keys hold red 2, blue -1 in the y slot and green 0.5 in the z slot. At frame 5, update
    // clamps red to 1 and blue to 0 and keeps green at 0.5.
    set_keys(l.colour_track, {position_key(0, {2.0f, -1.0f, 0.5f}), position_key(10, {2.0f, -1.0f, 0.5f})});
    EXPECT_EQ(failure_text(l.prepare()), "");
    scene_camera cam;
    matrix_identity(cam.view);
    draw_context context;
    l.update(context, 5.0f, cam);
    EXPECT_FLOAT_EQ(l.red, 254.0f * 65536.0f);
    EXPECT_FLOAT_EQ(l.green, 127.0f * 65536.0f);
    EXPECT_FLOAT_EQ(l.blue, 0.0f);
}

// Joins a gtest fixture with scene_fixture and gives each test a 64x64 texture of dark grey texels
// for the flare.
struct light_flare : ::testing::Test, scene_fixture {
    texture flare;
    std::vector<uint32_t> pixels = std::vector<uint32_t>(64 * 64, 0x202020);
    void SetUp() override {
        flare.width = 64;
        flare.height = 64;
        flare.pixels = pixels.data();
    }
};

TEST_F(light_flare, QuadSizeAndTextureCorners) {
    scene_camera& cam = add_camera("only", {0, 0, 0}, {0, 0, 1});
    cam.near_distance = 2.0f;
    add_builtins();
    omni_light& l = scene.lights.emplace_back();
    l.flare_texture = &flare;
    l.position = {0, 0, 100};
    init_recording();
    // The flare material must be textured, transparent and mixed additively.
    EXPECT_EQ(l.flare_material.flags & (MATERIAL_TEXTURED | MATERIAL_TRANSPARENT), MATERIAL_TEXTURED | MATERIAL_TRANSPARENT);
    EXPECT_EQ(l.flare_material.trasparency_type, MIX_ADD);
    // Texture coordinates are 16.16 fixed point and reach 0.99 of the 64-texel side. Corner 2 is
    // the bottom-left one, with u 0 and v at its maximum, and the first face's second corner
    // points at it.
    EXPECT_FLOAT_EQ(l.flare_corners[3].u, 65536.0f * 64.0f * 0.99f);
    EXPECT_FLOAT_EQ(l.flare_corners[2].u, 0.0f);
    EXPECT_FLOAT_EQ(l.flare_corners[2].v, 65536.0f * 64.0f * 0.99f);
    EXPECT_EQ(l.flare_faces[0].corners[1], &l.flare_corners[2]);
    scene.render(context, 0.0);
    ASSERT_EQ(drawn().size(), 2u);
    // Same camera and distance as in the file_flare test: near 2 and depth 100 give 0.5 * 160 * 64
    // / 99.
    const float half = 0.5f * 160.0f * 64.0f / 99.0f;
    EXPECT_NEAR(l.flare_corners[0].x, 160.0f - half, 1e-3f);
    EXPECT_NEAR(l.flare_corners[3].y, 120.0f + half, 1e-3f);
}

TEST_F(light_flare, BehindTheCameraNoFlareButStillLight) {
    add_camera("only", {0, 0, 0}, {0, 0, 1});
    const int m = add_material("m", 0);
    scene.materials[m].lightmixtype = MIX_BLEND50;
    add_builtins();
    omni_light& l = scene.lights.emplace_back();
    l.flare_texture = &flare;
    // The lamp is 5 units behind the camera, so its flare quad is rejected, yet it must still
    // light the face at z 10.
    l.position = {0, 0, -5};
    l.red = l.green = l.blue = 100.0f * 65536.0f;
    mesh_object& o = add_object<mesh_object>("mesh");
    // Seen from behind (doubleface), its normal towards the light behind the camera.
    build_mesh(o, {{0, 1, 10}, {0, 0, 10}, {1, 0, 10}}, {{0, 1, 2, m}}, scene.materials);
    scene.materials[m].doubleface = 1;
    init_recording();
    scene.render(context, 0.0);
    ASSERT_EQ(drawn().size(), 1u);  // the mesh face only
    // Blending 50% with a lit colour of 100 must leave more than 5 on red, showing the light
    // reached the face.
    EXPECT_GT(drawn()[0].b.red, 5.0f * 65536.0f);
}

TEST(Camera, PrepareHalvesTheFieldOfViewAndSizesTheScreen) {
    scene_camera c;
    float_key k;
    k.frame = 0;
    k.value = 90.0f;  // degrees, the full angle
    c.fov_track.keys = {k};
    c.fov_track.count = 1;
    // An odd size checks that the half sizes come out as 160 and 120.
    imagebuffer odd(321, 241);
    c.prepare(odd);
    // Half of 90 degrees is pi / 4, whose tangent is 1, and the side planes' normals lean at 45
    // degrees, hence the components near 0.7071.
    EXPECT_NEAR(c.half_fov, 0.7853982f, 1e-6f);
    EXPECT_NEAR(c.fov_tangent, 1.0f, 1e-6f);
    EXPECT_NEAR(c.planes[0].x, 0.7071068f, 1e-6f);
    EXPECT_NEAR(c.planes[3].y, -0.7071068f, 1e-6f);
    EXPECT_FLOAT_EQ(c.half_width, 160.0f);
    EXPECT_FLOAT_EQ(c.half_height, 120.0f);
    EXPECT_EQ(c.end_frame, -1);  // the single key at frame 0 became static
}

struct view_case {
    const char* what;
    vector3D position, target;
    float roll;
    vector3D point, expected;  // a world point and where the view matrix puts it
};

class CameraView : public ::testing::TestWithParam<view_case> {};

TEST_P(CameraView, LooksFromPositionToTarget) {
    const view_case& p = GetParam();
    scene_camera c;
    c.position = p.position;
    c.target = p.target;
    c.roll = p.roll;
    c.half_fov = 0.7853982f;
    c.fov_tangent = 1.0f;
    imagebuffer screen(320, 240);
    c.prepare(screen);
    c.update(0.0f);
    vector3D v;
    matrix_transform_point(v, c.view, p.point);
    EXPECT_NEAR(v.x, p.expected.x, 1e-4f) << p.what;
    EXPECT_NEAR(v.y, p.expected.y, 1e-4f) << p.what;
    EXPECT_NEAR(v.z, p.expected.z, 1e-4f) << p.what;
    // The screen scales: 160 across and 152 down, which is 0.95 of the horizontal one.
    EXPECT_FLOAT_EQ(c.px, 160.0f);
    EXPECT_FLOAT_EQ(c.py, 152.0f);
}

// A target straight ahead at distance 20 lands at view z 20. A target on the camera itself must
// still give a matrix that takes the camera position to the origin.
INSTANTIATE_TEST_SUITE_P(
    Cases, CameraView,
    ::testing::Values(view_case{"along +z", {0, 0, -10}, {0, 0, 0}, 0, {1, 2, 0}, {1, 2, 10}},
                      view_case{"target straight ahead", {3, 4, 5}, {3, 4, 25}, 0, {3, 4, 25}, {0, 0, 20}},
                      view_case{"along +x", {0, 0, 0}, {10, 0, 0}, 0, {10, 0, 0}, {0, 0, 10}},
                      view_case{"looking down", {0, 10, 0}, {0, 0, 0}, 0, {0, 0, 0}, {0, 0, 10}},
                      view_case{"target on the camera", {1, 1, 1}, {1, 1, 1}, 0, {1, 1, 1}, {0, 0, 0}}));

}  // namespace
