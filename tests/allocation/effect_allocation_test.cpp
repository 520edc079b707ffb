// Every effect of the library renders frame after frame without a single allocation once it is
// initialised, and so do the line and path drawers and a scene with a skinned mesh.
#include <gtest/gtest.h>

#include <array>
#include <memory>
#include <new>

#include "failure_text.h"
#include "allocation_count.h"
#include "engine3d/bone_object.h"
#include "engine3d/mesh_object.h"
#include "engine3d/scene_player.h"
#include "formats/q3d_loader.h"
#include "raster/rasterizer.h"
#include "fx2d/Mosaic2D.h"
#include "fx2d/Rainbow2D.h"
#include "fx2d/Rubbing2D.h"
#include "fx2d/Sniper2D.h"
#include "fx2d/blur2D.h"
#include "fx2d/clouds2D.h"
#include "fx2d/noise2D.h"
#include "fx2d/noisetable2D.h"
#include "fx2d/path_draw.h"
#include "fx2d/plasma2D.h"
#include "fx2d/tomato2D.h"
#include "fx2d/zblur.h"

namespace {

// Allocations made by 30 frames of the effect after its init.
template <class Effect, class Setup>
long frame_allocations(Setup setup) {
    imagebuffer target(320, 240), second(320, 240);
    // Pixel k holds k times an odd constant, wrapping in 32 bits, so the effects start from a
    // non-uniform picture.
    for (int32_t k = 0; k < target.count; ++k) target.pixels[k] = uint32_t(k) * 2654435761u;
    Effect fx;
    fx.set_imagebuffer(&target);
    setup(fx, second);
    // init must report no failure; whatever it allocates is not counted, since the count starts
    // after it.
    EXPECT_EQ(failure_text(fx.init()), "");
    const long before = allocations_so_far();
    // Render times run 0, 1/30 … 29/30.
    for (int frame = 0; frame < 30; ++frame) fx.render(frame / 30.0);
    return allocations_so_far() - before;
}

// For effects that need nothing before init; the second buffer goes unused.
constexpr auto no_setup = [](auto&, imagebuffer&) {};

TEST(EffectAllocation, FramesAllocateNothing) {
    const long probe = allocations_so_far();
    ::operator delete(::operator new(16));  // the counter sees this program's allocations
    // Without this check, a counter that saw nothing would let every zero below pass.
    ASSERT_EQ(allocations_so_far(), probe + 1);

    EXPECT_EQ(frame_allocations<blur2D>([](blur2D& b, imagebuffer&) { b.set_center(100, 80, 0.2f); }), 0);
    // zblur reads the spare 320 × 240 buffer as its input.
    EXPECT_EQ(frame_allocations<zblur>([](zblur& z, imagebuffer& in) { z.set_imagein(&in); }), 0);
    EXPECT_EQ(frame_allocations<Rainbow2D>(no_setup), 0);
    EXPECT_EQ(frame_allocations<Rubbing2D>([](Rubbing2D& r, imagebuffer& out) { EXPECT_EQ(r.set_imageout(&out).message, ""); }), 0);
    EXPECT_EQ(frame_allocations<Mosaic2D>(no_setup), 0);
    EXPECT_EQ(frame_allocations<Sniper2D>(no_setup), 0);
    EXPECT_EQ(frame_allocations<tomato2D>(no_setup), 0);
    EXPECT_EQ(frame_allocations<noise2D>(no_setup), 0);
    EXPECT_EQ(frame_allocations<clouds2D>(no_setup), 0);
    EXPECT_EQ(frame_allocations<noisetable2D>(no_setup), 0);
    EXPECT_EQ(frame_allocations<plasma2D>(no_setup), 0);
    // plasma2D again, measured after set_feedback(1, 2, 3), so frames in that setting are held to
    // zero as well.
    EXPECT_EQ(frame_allocations<plasma2D>([](plasma2D& p, imagebuffer&) { p.set_feedback(1, 2, 3); }), 0);
}

TEST(EffectAllocation, PathsAllocateNothing) {
    imagebuffer target(320, 240), copy(320, 240);
    spline2D path;
    // Counting starts before the points are added, so building the spline, its tangents and every
    // draw and blur must allocate nothing.
    const long before = allocations_so_far();
    // x runs 0 to 295 in steps of 5; y cycles 100, 110 … 160 every seven points.
    for (int i = 0; i < 60; ++i) path.add_point(float(i * 5), float(100 + (i % 7) * 10));
    path.path_tangents();
    for (int frame = 0; frame < 10; ++frame) {
        // Rotation is about (160, 120), the middle of the 320 × 240 target, by 7 more each frame.
        path.rotate_path(160, 120, float(frame * 7));
        draw_path(path, 200, 255, 255, 255, target);
        draw_path_aa(path, 200, 255, 255, 255, target);
        EXPECT_EQ(failure_text(tomato2D::blur_image(target, copy)), "");
    }
    EXPECT_EQ(allocations_so_far() - before, 0);
}

TEST(EffectAllocation, SkinnedMeshFramesAllocateNothing) {
    imagebuffer frame(320, 240);
    draw_context context;
    set_frame(context, frame);
    scene_player scene;
    scene.set_imagebuffer(&frame);
    scene.set_time(0.0, 1.0);
    // 101 frames reach frame 100, where the bone's second key lies.
    scene.frame_count = 101;
    scene_camera& camera = scene.cameras.emplace_back();
    camera.position = {0, 0, -10};
    camera.half_fov = 0.7853982f;
    camera.near_distance = 1.0f;
    omni_light& light = scene.lights.emplace_back();
    light.position = {0, 5, -10};
    light.red = light.green = light.blue = 200.0f * 65536.0f;
    append_builtin_materials(scene);
    auto bone = std::make_unique<bone_object>();
    bone->name = "arm";
    bone->rot_track.flags = 1;
    bone->rot_track.keys.resize(2);
    bone->rot_track.keys[0].rotation = {0.0f, 1.0f, 0.0f, 0.0f};
    bone->rot_track.keys[1].frame = 100;
    bone->rot_track.keys[1].rotation = {0.0f, 1.0f, 0.0f, 1.0f};
    bone->rot_track.keys[1].angle = 1.0f;
    // count is set by hand to match the two keys resized above.
    bone->rot_track.count = 2;
    scene.objects.push_back(std::move(bone));
    auto mesh = std::make_unique<mesh_object>();
    mesh->name = "skin";
    for (const vector3D& p : {vector3D{0, 0, 0}, vector3D{2, 0, 0}, vector3D{0, 2, 0}, vector3D{2, 2, 0}}) {
        vertex3D v;
        v.position = p;
        mesh->vertices.push_back(v);
        // Bone 0's weight rises with x: 0 at x = 0 and 1 at x = 2, so the vertices at x = 2 carry
        // the largest weight.
        mesh->skin_weights.push_back({{0, p.x / 2}, {0, SKIN_END_WEIGHT}});
    }
    for (const auto& t : {std::array<int, 3>{0, 2, 1}, std::array<int, 3>{1, 2, 3}}) {
        face3D f;
        // Faces point into mesh->vertices, so every vertex is pushed first; growing vertices
        // afterwards could move them.
        for (int k = 0; k < 3; ++k) f.vertices[k] = &mesh->vertices[static_cast<size_t>(t[k])];
        mesh->faces.push_back(f);
        mesh->smoothing_groups.push_back(1);
    }
    mesh->skin_bone_names = {"arm"};
    // Taken before the move: moving the unique_ptr leaves the mesh where it is, so the reference
    // stays valid.
    scene_object& skinned = *mesh;
    scene.objects.push_back(std::move(mesh));
    ASSERT_EQ(failure_text(scene.init(context)), "");
    // A non-empty pull shows that init bound the skin to the bone, so the frames below exercise
    // skinning.
    ASSERT_FALSE(skinned.skin.pull.empty());
    // Only the render calls after init are counted.
    const long before = allocations_so_far();
    for (int f = 0; f < 30; ++f) scene.render(context, f / 30.0);
    EXPECT_EQ(allocations_so_far() - before, 0);
}

}  // namespace
