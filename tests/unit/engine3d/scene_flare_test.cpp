/*
 * Checks file_flare, which turns a view-space point into a screen-aligned square of four corners
 * and two faces and files those faces in the context's deferred list. The camera's view is the
 * identity, so the points given are already view coordinates. quad() passes the fixture's own
 * corner and face arrays, so each test reads the projected square back from them.
 */
#include <gtest/gtest.h>

#include "engine3d/flare_quad.h"
#include "engine3d/draw_context.h"
#include "engine3d/scene_camera.h"

namespace {

// A camera at the origin looking down +z, 320x240 screen, projection scale 160 on both axes.
struct flare_fixture : ::testing::Test {
    draw_context context;
    scene_camera cam;
    corner3D corners[4];
    face3D faces[2];

    void SetUp() override {
        matrix_identity(cam.view);
        cam.near_distance = 2.0f;
        cam.far_distance = 2000.0f;
        cam.half_width = 160.0f;
        cam.half_height = 120.0f;
        cam.px = 160.0f;
        cam.py = 160.0f;
        // Room for two faces, one filed flare.
        context.deferred_list.allocate(4);
    }
    // The 64s and 160s enter the half size as 0.5 * 160 * 64 divided by the depth term.
    flare_quad quad() { return {corners, faces, 64.0f, 64.0f, 160.0f, 160.0f}; }
};

TEST_F(flare_fixture, SizeShrinksWithDistance) {
    file_flare(context, quad(), {0.0f, 0.0f, 100.0f}, cam);
    ASSERT_EQ(context.deferred_list.size(), 2);
    // Depth 100 with near distance 2 gives the divisor 100 - 2 + 1 = 99.
    const float half = 0.5f * 160.0f * 64.0f / 99.0f;  // about 51.7 pixels
    EXPECT_NEAR(corners[0].x, 160.0f - half, 1e-3f);
    EXPECT_NEAR(corners[0].y, 120.0f - half, 1e-3f);
    EXPECT_NEAR(corners[3].x, 160.0f + half, 1e-3f);
    EXPECT_NEAR(corners[3].y, 120.0f + half, 1e-3f);
    EXPECT_NEAR(corners[1].x, 160.0f + half, 1e-3f);
    EXPECT_NEAR(corners[2].y, 120.0f + half, 1e-3f);
    // Corners carry the reciprocal of the view depth, 1 / 100, while the first face keeps the
    // depth itself.
    for (const corner3D& c : corners) EXPECT_FLOAT_EQ(c.depth, 0.01f);
    EXPECT_FLOAT_EQ(faces[0].depth, 100.0f);
    EXPECT_EQ(*context.deferred_list.begin(), &faces[0]);
}

// filed tells whether file_flare should add the quad, and what labels the failure message.
struct placement_case {
    const char* what;
    vector3D view;
    bool filed;
};

class FlarePlacement : public flare_fixture, public ::testing::WithParamInterface<placement_case> {};

// Worked case: x -140 puts the centre at 160 - 224 = -64 and the right edge at -12.3, off screen.
// x -120 gives -32 + 51.7 = 19.7, still overlapping. Depths of exactly 2 and 2000 are rejected
// too.
TEST_P(FlarePlacement, FiledOnlyWhenOnScreenAndInDepthRange) {
    file_flare(context, quad(), GetParam().view, cam);
    EXPECT_EQ(context.deferred_list.size(), GetParam().filed ? 2 : 0) << GetParam().what;
}

// At z 100 the half size is about 51.7 pixels and one unit of x or y is 1.6 pixels.
INSTANTIATE_TEST_SUITE_P(Cases, FlarePlacement,
                         ::testing::Values(placement_case{"centre", {0, 0, 100}, true},
                                           placement_case{"behind the camera", {0, 0, -100}, false},
                                           placement_case{"at the near distance", {0, 0, 2}, false},
                                           placement_case{"at the far distance", {0, 0, 2000}, false},
                                           placement_case{"entirely left", {-140, 0, 100}, false},
                                           placement_case{"partly left", {-120, 0, 100}, true},
                                           placement_case{"entirely right", {140, 0, 100}, false},
                                           placement_case{"entirely above", {0, 110, 100}, false},
                                           placement_case{"entirely below", {0, -110, 100}, false}));

}  // namespace
