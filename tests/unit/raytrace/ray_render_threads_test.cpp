// Rows shared out over threads give the pixels and ray counts of one thread.
#include <gtest/gtest.h>

#include <vector>

#include "raytrace/ray_render_threads.h"
#include "unit/raytrace/ray_scene_fixture.h"

using namespace ray_fixture;

namespace {

// Every shape kind, turning and moving, under two lamps.
ray_writer busy_scene() {
    // The moon names ball as its parent. Ball and crate share one pair of rotation keys: a is left
    // as constructed, and b turns 2 about the same axis at frame 20, the end of the range.
    ray_writer w;
    w.frame_range(0, 20);
    q3d_camera cam;
    cam.fov = 1.0f;
    cam.position = file_point(10, 40, -120);
    cam.target = file_point(0, 0, 0);
    w.camera("cam", cam);
    w.light("red", 1.0f, 0.3f, 0.2f, file_point(-60, 80, -40));
    w.light("blue", 0.2f, 0.4f, 1.0f, file_point(70, 60, 20));
    w.rectangle("floor", {"", "floor", file_point(0, -20, 0), {}}, 300, 300);
    w.box("crate", {"", "shiny", file_point(-30, 0, 10), {}}, 30, 20, 40);
    w.sphere("ball", {"", "shiny", file_point(25, 5, -10), {}}, 18);
    w.sphere("moon", {"ball", "floor", file_point(0, 30, 0), {}}, 6);
    q3d_rotation_key a, b;
    a.axis = b.axis = {0.3f, 0.2f, 1.0f};
    b.frame = 20;
    b.angle = 2.0f;
    w.rotation_track(Q3D_OBJECT_ROTATION_TRACK, "crate", Q3D_KEYS_TCB, std::vector<q3d_rotation_key>{a, b});
    w.rotation_track(Q3D_OBJECT_ROTATION_TRACK, "ball", Q3D_KEYS_TCB, std::vector<q3d_rotation_key>{a, b});
    w.end();
    return w;
}

// These names match the shapes' material fields, so every shape in busy_scene gets a material.
const std::vector<ray_material> kMaterials = {
    plain_material("floor", {200, 180, 120}, 0.6f, {255, 255, 255}, 0.3f, 20.0f),
    plain_material("shiny", {40, 60, 90}, 0.5f, {255, 240, 200}, 1.0f, 50.0f)};

}  // namespace

// one renders on its own. shared renders through a pool of 2 threads and then 3, each built on its
// scene, at three times per pool. Pixels and every ray count must match.
TEST(ray_render_threads, AnyNumberOfThreadsGivesThePixelsOfOne) {
    traced_scene one(96, 64), shared(96, 64);
    ray_writer w = busy_scene();
    one.load(w, kMaterials);
    shared.load(w, kMaterials);
    for (int32_t threads : {2, 3}) {
        ray_render_threads pool(shared.scene, threads);
        for (double t : {0.0, 0.35, 0.8}) {
            SCOPED_TRACE(testing::Message() << threads << " threads at " << t);
            one.scene.render(t);
            // Filling shared's picture with 0x55 first means a row that no thread writes keeps the
            // fill instead of the previous render's pixels, so it shows as a difference.
            shared.target.clear(0x55);
            ray_counts counts;
            ASSERT_TRUE(pool.render(t, counts));
            EXPECT_TRUE(std::equal(one.target.pixels, one.target.pixels + one.target.count, shared.target.pixels));
            EXPECT_EQ(counts.primary, one.scene.last_counts().primary);
            EXPECT_EQ(counts.shadow, one.scene.last_counts().shadow);
            EXPECT_EQ(counts.reflection, one.scene.last_counts().reflection);
        }
    }
    // The picture has something in it: lit, shadowed and black pixels.
    int lit = 0, black = 0;
    // This tallies the last render of one, at 0.8: nonzero pixels count as lit, zero ones as
    // black.
    for (int32_t i = 0; i < one.target.count; ++i) (one.target.pixels[i] ? lit : black)++;
    EXPECT_GT(lit, 1000);
    EXPECT_GT(black, 100);
    // More than 1000 reflection rays show the shiny shapes are reached and reflect.
    EXPECT_GT(one.scene.last_counts().reflection, 1000);
}

// With no camera, the pool's render returns false and counts no rays at all.
TEST(ray_render_threads, ASceneWithoutCameraRendersNothing) {
    traced_scene t(8, 8);
    ray_writer w;
    // The empty braces give the sphere no parent and no material, and the load gets no materials.
    w.sphere("s", {}, 1.0f);
    t.load(w, {});
    ray_render_threads pool(t.scene, 2);
    ray_counts counts;
    EXPECT_FALSE(pool.render(0.5, counts));
    EXPECT_EQ(counts.total(), 0);
}
