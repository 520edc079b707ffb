// Culling by picture tiles and lamp directions leaves every pixel as testing every shape gives it, on
// random scenes of every shape kind, turned, moving, near the camera and around the lamps; and so do the
// shape tests of every instruction set.
#include <gtest/gtest.h>

#include <random>
#include <vector>

#include "unit/raytrace/ray_scene_fixture.h"

using namespace ray_fixture;

namespace {

// Builds one random scene for the culling test. It has 1 to 4 lamps, each raised 60 in y, and 3 to
// 14 shapes, all of material "m". Each shape gets a two-key rotation track and a two-key position
// track whose second key is frame 20, the end of the frame range. Shapes sit in -80..80 on each
// axis while the camera sits near z -150, so some shapes come close to it. The engine is shared
// across calls, so each scene differs while the seed fixes the whole set.
ray_writer random_scene(std::mt19937& random) {
    std::uniform_real_distribution<float> place(-80.0f, 80.0f), size(2.0f, 60.0f), angle(-3.0f, 3.0f);
    ray_writer w;
    w.frame_range(0, 20);
    q3d_camera cam;
    cam.fov = std::uniform_real_distribution<float>(0.3f, 2.0f)(random);
    // Camera z falls in -230..-70, so a shape reaching out to z -80 can sit right in front of it.
    cam.position = file_point(place(random), place(random), -150.0f + place(random));
    cam.target = file_point(place(random) * 0.3f, place(random) * 0.3f, place(random) * 0.3f);
    w.camera("cam", cam);
    const int lamps = std::uniform_int_distribution<int>(1, 4)(random);
    for (int i = 0; i < lamps; ++i) {
        std::string name = "lamp";
        name += std::to_string(i);
        w.light(name, 0.8f, 0.6f, 0.5f, file_point(place(random), place(random) + 60.0f, place(random)));
    }
    const int shapes = std::uniform_int_distribution<int>(3, 14)(random);
    for (int i = 0; i < shapes; ++i) {
        std::string name = "s";
        name += std::to_string(i);
        const q3d_vec at = file_point(place(random), place(random), place(random));
        // The index modulo 3 picks the kind, and there are at least three shapes, so every scene
        // has a sphere, a box and a rectangle.
        switch (i % 3) {
        case 0: w.sphere(name, {"", "m", at, {}}, size(random) * 0.5f); break;
        case 1: w.box(name, {"", "m", at, {}}, size(random), size(random), size(random)); break;
        default: w.rectangle(name, {"", "m", at, {}}, size(random) * 3.0f, size(random) * 3.0f); break;
        }
        q3d_rotation_key a, b;
        // Axes are random vectors of any length; nothing here normalises them.
        a.axis = {place(random), place(random), place(random)};
        a.angle = angle(random);
        b.axis = {place(random), place(random), place(random)};
        b.angle = angle(random);
        b.frame = 20;
        w.rotation_track(Q3D_OBJECT_ROTATION_TRACK, name, Q3D_KEYS_TCB, std::vector<q3d_rotation_key>{a, b});
        q3d_vector_key from, to;
        from.value = at;
        to.frame = 20;
        to.value = file_point(place(random), place(random), place(random));
        w.vector_track(Q3D_OBJECT_POSITION_TRACK, name, Q3D_KEYS_TCB, std::vector<q3d_vector_key>{from, to});
    }
    w.end();
    return w;
}

}  // namespace

// Each scene is loaded three times: culled and full both use SSE2, and wide uses AVX2. All three
// render at three times and must give byte-equal pictures.
TEST(ray_culling, GivesThePixelsOfTestingEveryShape) {
    std::mt19937 random(20240611);
    const std::vector<ray_material> materials = {plain_material("m", {150, 120, 90}, 0.7f, {255, 255, 255}, 0.5f, 12.0f)};
    int64_t shadowed_points = 0, lit_pixels = 0;
    for (int scene_number = 0; scene_number < 40; ++scene_number) {
        SCOPED_TRACE(scene_number);
        ray_writer w = random_scene(random);
        traced_scene culled(64, 48), full(64, 48), wide(64, 48);
        culled.scene.simd = simd_form::sse2;
        full.scene.simd = simd_form::sse2;
        wide.scene.simd = simd_form::avx2;  // SSE2 again where the processor has no AVX2
        culled.load(w, materials);
        full.load(w, materials);
        wide.load(w, materials);
        // Only full turns culling off, and it does so after loading; culled and wide keep the
        // setting the load leaves them.
        full.scene.cull = false;
        for (double t : {0.0, 0.5, 0.9}) {
            culled.scene.render(t);
            full.scene.render(t);
            wide.scene.render(t);
            ASSERT_TRUE(std::equal(full.target.pixels, full.target.pixels + full.target.count, culled.target.pixels)) << t;
            ASSERT_TRUE(std::equal(full.target.pixels, full.target.pixels + full.target.count, wide.target.pixels)) << t;
            // Between the culled and full renders, only the reflection count is compared.
            ASSERT_EQ(full.scene.last_counts().reflection, culled.scene.last_counts().reflection);
            for (int32_t i = 0; i < full.target.count; ++i) lit_pixels += full.target.pixels[i] != 0;
            shadowed_points += full.scene.last_counts().shadow;
        }
    }
    // The scenes are not empty pictures.
    EXPECT_GT(lit_pixels, 40 * 3 * 64 * 48 / 10);
    EXPECT_GT(shadowed_points, 10000);
}
