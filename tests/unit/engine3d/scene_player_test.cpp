/*
 * Exercises scene_player from init through render. The tests cover which camera is used at each
 * frame, how render time maps to frames, when depth is cleared, the order in which faces reach the
 * rasterizer, near-plane clipping inside render, default and lit materials, list sizes, and the
 * linking of parents and skin bones. Each test builds a scene with scene_fixture's helpers and
 * starts it with init_recording. It then renders and inspects drawn() or the scene's state.
 */
#include <gtest/gtest.h>

#include <bit>
#include <cstring>
#include <map>
#include <ostream>

#include "support/failure_text.h"
#include "engine3d/frame_state.h"
#include "scene_fixture.h"

using namespace scene_test;

namespace {

// Plain fixture that most tests here use or derive from.
struct player : ::testing::Test, scene_fixture {};

TEST_F(player, CameraInUseIsTheFirstWhoseAnimationHasNotEnded) {
    // long's animation ends at frame 100, short's at frame 50.
    set_keys(add_camera("long").position_track, {position_key(0, {0, 0, -10}), position_key(100, {0, 0, -20})});
    set_keys(add_camera("short").position_track, {position_key(0, {0, 0, -10}), position_key(50, {0, 0, -20})});
    add_builtins();
    init_recording();
    const struct {
        double t;  // 101 frames over [0, 1]: frame time = 100 t
        const char* camera;
    } cases[] = {{0.0, "short"}, {0.499, "short"}, {0.5, "long"}, {0.99, "long"}, {1.0, "long"}};
    for (const auto& c : cases) {
        scene.render(context, c.t);
        ASSERT_NE(scene.camera, nullptr);
        EXPECT_EQ(scene.camera->name, c.camera) << "t = " << c.t;
    }
    scene.frame_count = 201;  // frame time 150 lies after both animations: the last camera stays
    scene.render(context, 0.75);
    EXPECT_EQ(scene.camera->name, "long");
}

TEST_F(player, FrameTimeSpansTheFramesOfTheWindow) {
    // x runs from 0 to 100 over frames 0 to 100, so reading x gives the frame time back.
    set_keys(add_camera("only").position_track, {position_key(0, {0, 0, 0}), position_key(100, {100, 0, 0})});
    add_builtins();
    init_recording();
    scene.render(context, 0.5);
    EXPECT_NEAR(scene.camera->position.x, 50.0f, 1e-3f);
    // With the window at [0.5, 1], t 0.75 lies halfway through it: (0.75 - 0.5) / 0.5 * 100 =
    // frame 50 again.
    scene.set_time(0.5, 1.0);
    scene.render(context, 0.75);
    EXPECT_NEAR(scene.camera->position.x, 50.0f, 1e-3f);
}

TEST_F(player, DepthIsClearedOnlyInTheFirstPassAtItsQuarters) {
    add_camera("only");
    add_builtins();
    init_recording();
    // A cleared depth reads as the bits of -1.0f. Each case fills the buffer with another pattern
    // first, so only a fresh clear can match.
    const uint32_t cleared = std::bit_cast<uint32_t>(-1.0f);
    const struct {
        double t;
        bool clears;
    } cases[] = {{0.0, true},  {0.1, false}, {0.25, false}, {0.3, true},  {0.4, false}, {0.6, true},
                 {0.8, true},  {0.9, false}, {0.1, false},  {0.3, false}, {0.6, false}, {0.8, false}};
    for (const auto& c : cases) {
        depth.fill(0x12345678u);
        scene.render(context, c.t);
        EXPECT_EQ(depth.data[1000] == cleared, c.clears) << "t = " << c.t;
    }
}

// Which face each recorded triangle came from, by the depth of the face's first vertex.
struct ordering : player {
    // Set by each test before rendering.
    mesh_object* mesh = nullptr;
    std::vector<float> face_z_of_drawn() {
        // Keyed by each face's first corner pointer, which is matched against a drawn triangle's
        // first; the value is the z of the face's vertices[1].
        std::map<const corner3D*, float> z_of;
        for (auto* list : {&mesh->faces, &mesh->lit_faces, &mesh->env_faces, &mesh->lit_env_faces}) {
            for (face3D& f : *list) z_of[f.corners[0]] = f.vertices[1]->position.z;
        }
        std::vector<float> out;
        // Triangles that no mesh face produced show up as -999.
        for (const drawn_triangle& t : drawn()) out.push_back(z_of.count(t.first) ? z_of[t.first] : -999.0f);
        return out;
    }
};

TEST_F(ordering, MaterialsInOrderZsortNearestFirstTransparentLastFarthestFirst) {
    add_camera("only");
    const int plain = add_material("plain", 0);
    const int sorted = add_material("sorted", 0);
    const int glass = add_material("glass", MATERIAL_TRANSPARENT, MIX_BLEND50);
    scene.materials[sorted].zsorting = 1;
    add_builtins();
    std::vector<vector3D> points;
    std::vector<tri> tris;
    // Plain faces may arrive in any order. The zsorted ones come nearest first (0, 5, 10) and the
    // transparent ones last, farthest first (10, 5, 0), whatever the order they were built in.
    for (float z : {5.0f, 0.0f}) facing_triangle(points, tris, -1, -1, z, 1, plain);
    for (float z : {10.0f, 0.0f, 5.0f}) facing_triangle(points, tris, -1, -1, z, 1, sorted);
    for (float z : {0.0f, 10.0f, 5.0f}) facing_triangle(points, tris, -1, -1, z, 1, glass);
    mesh = &add_object<mesh_object>("mesh");
    build_mesh(*mesh, points, tris, scene.materials);
    init_recording();
    scene.render(context, 0.0);
    const std::vector<float> z = face_z_of_drawn();
    ASSERT_EQ(z.size(), 8u);
    EXPECT_EQ(std::multiset<float>(z.begin(), z.begin() + 2), (std::multiset<float>{0.0f, 5.0f}));
    EXPECT_EQ(std::vector<float>(z.begin() + 2, z.begin() + 5), (std::vector<float>{0.0f, 5.0f, 10.0f}));
    EXPECT_EQ(std::vector<float>(z.begin() + 5, z.end()), (std::vector<float>{10.0f, 5.0f, 0.0f}));
}

struct clip_case {
    const char* what;
    float z[3];  // view depths of the triangle's vertices (camera near distance 1)
    size_t triangles;
};

// Lets gtest print a case by its label.
void PrintTo(const clip_case& c, std::ostream* os) { *os << c.what; }

class ClippedByRender : public ordering, public ::testing::WithParamInterface<clip_case> {};

TEST_P(ClippedByRender, TrianglesHandedToTheRasterizer) {
    add_camera("only", {0, 0, 0}, {0, 0, 10});
    const int m = add_material("m", 0);
    // Double-sided, so the winding of the clipped pieces cannot get them culled.
    scene.materials[m].doubleface = 1;
    add_builtins();
    mesh = &add_object<mesh_object>("mesh");
    const float* z = GetParam().z;
    build_mesh(*mesh, {{-1, 1, z[0]}, {-1, -1, z[1]}, {1, -1, z[2]}}, {{0, 1, 2, m}}, scene.materials);
    init_recording();
    scene.render(context, 0.0);
    EXPECT_EQ(drawn().size(), GetParam().triangles) << GetParam().what;
    // Every corner handed on must lie at or beyond the near distance 1.
    for (const drawn_triangle& t : drawn()) {
        for (const corner3D* c : {&t.a, &t.b, &t.c}) EXPECT_GE(c->z, 1.0f) << GetParam().what;
    }
}

// A vertex exactly at the near distance counts as behind, so {1, 5, 5} still splits into two
// triangles.
INSTANTIATE_TEST_SUITE_P(Cases, ClippedByRender,
                         ::testing::Values(clip_case{"all in front", {5, 5, 5}, 1},
                                           clip_case{"one behind", {-2, 5, 5}, 2},
                                           clip_case{"one exactly at near", {1, 5, 5}, 2},
                                           clip_case{"two behind", {-2, 0.5f, 5}, 1},
                                           clip_case{"all behind", {-2, 0.5f, 1}, 0}));

// lights adds one light, object_default gives the mesh its own default material, and expected
// names the material the face ends up with.
struct default_case {
    bool lights;
    bool object_default;
    const char* expected;
};

class DefaultMaterial : public player, public ::testing::WithParamInterface<default_case> {};

TEST_P(DefaultMaterial, FacesWithoutMaterial) {
    add_camera("only");
    const int own = add_material("own", 0);
    add_builtins();
    if (GetParam().lights) scene.lights.emplace_back();
    mesh_object& o = add_object<mesh_object>("mesh");
    // Material index -1 leaves the face without one.
    build_mesh(o, {{0, 1, 0}, {0, 0, 0}, {1, 0, 0}}, {{0, 1, 2, -1}}, scene.materials);
    if (GetParam().object_default) o.default_material = &scene.materials[own];
    init_recording();
    // Only the built-in fallback used with lights lands in lit_faces. The object's own default is
    // unlit here and stays in faces.
    const std::vector<face3D>& list = GetParam().lights && !GetParam().object_default ? o.lit_faces : o.faces;
    ASSERT_EQ(list.size(), 1u);
    EXPECT_EQ(list[0].mat->name, GetParam().expected);
}

// Without lights the fallback is FLAT, with lights it is RGB, and an object default wins over
// both.
INSTANTIATE_TEST_SUITE_P(Cases, DefaultMaterial,
                         ::testing::Values(default_case{false, false, "FLAT"}, default_case{true, false, "RGB"},
                                           default_case{true, true, "own"}));

TEST_F(player, ScriptMaterialsAreLitOnlyWithLightsAndLightMixing) {
    add_camera("only");
    const int mixed = add_material("mixed", 0);
    const int unlit = add_material("unlit", 0);
    scene.materials[mixed].lightmixtype = MIX_BLEND50;
    add_builtins();
    scene.lights.emplace_back();
    init_recording();
    // mixed has a light mix type and a light exists, so it is lit. unlit has no mix type and stays
    // unlit.
    EXPECT_TRUE(scene.materials[mixed].flags & MATERIAL_LIT);
    EXPECT_FALSE(scene.materials[unlit].flags & MATERIAL_LIT);
}

TEST_F(player, CamerasAreOrderedByTheEndOfTheirAnimation) {
    // c100's end comes from its target track, c50's from its position track, and still has no keys
    // at all.
    set_keys(add_camera("c100").target_track, {position_key(0, {0, 0, 0}), position_key(100, {1, 0, 0})});
    add_camera("still");
    set_keys(add_camera("c50").position_track, {position_key(0, {0, 0, -10}), position_key(50, {0, 0, -20})});
    add_builtins();
    init_recording();
    // Sorted by end frame, with -1 for a static camera, so still comes first although it was added
    // second.
    EXPECT_EQ(scene.cameras[0].name, "still");
    EXPECT_EQ(scene.cameras[0].end_frame, -1);
    EXPECT_EQ(scene.cameras[1].name, "c50");
    EXPECT_EQ(scene.cameras[2].name, "c100");
    EXPECT_EQ(scene.cameras[2].end_frame, 100);
}

TEST_F(player, ListsAreSizedExactly) {
    add_camera("only");
    const int solid = add_material("solid", 0);
    const int glass = add_material("glass", MATERIAL_TRANSPARENT, MIX_BLEND50);
    add_builtins();
    scene.lights.emplace_back();
    mesh_object& o = add_object<mesh_object>("mesh");
    build_mesh(o, {{0, 1, 0}, {0, 0, 0}, {1, 0, 0}}, {{0, 1, 2, solid}, {0, 1, 2, glass}, {0, 1, 2, solid}},
               scene.materials);
    add_object<dummy_object>("dummy");
    init_recording();
    // Two of the three faces use solid.
    EXPECT_EQ(scene.materials[solid].face_capacity, 2);
    EXPECT_EQ(context.deferred_list.capacity(), 1 + 2 + 2 * 1 + 2);  // faces, dummy, light flare, spare
}

}  // namespace

namespace {

// root is arm's parent, and orphan's parent name matches no object. skin names one bone that
// exists and one that does not.
TEST_F(player, LinkPassResolvesParentsAndSkinBones) {
    add_camera("only");
    add_builtins();
    mesh_object& root = add_object<mesh_object>("root");
    mesh_object& arm = add_object<mesh_object>("arm");
    arm.parent_name = "root";
    bone_object& bone = add_object<bone_object>("bone");
    mesh_object& skin = add_object<mesh_object>("skin");
    skin.skin_bone_names = {"bone", "missing"};
    mesh_object& orphan = add_object<mesh_object>("orphan");
    orphan.parent_name = "nobody";
    init_recording();
    EXPECT_EQ(arm.parent, &root);
    EXPECT_EQ(root.child_count, 1);
    EXPECT_EQ(orphan.parent, nullptr);
    // The bone list keeps a slot per name, holding nullptr for the missing one, and the bone that
    // was found records the skin using it.
    ASSERT_EQ(skin.skin_bones.size(), 2u);
    EXPECT_EQ(skin.skin_bones[0], &bone);
    EXPECT_EQ(skin.skin_bones[1], nullptr);
    EXPECT_EQ(bone.skin_owner, &skin);
}

TEST_F(player, WithoutCameraNothingIsDrawn) {
    const int m = add_material("m", 0);
    add_builtins();
    mesh_object& o = add_object<mesh_object>("mesh");
    build_mesh(o, {{0, 1, 0}, {0, 0, 0}, {1, 0, 0}}, {{0, 1, 2, m}}, scene.materials);
    init_recording();
    scene.render(context, 0.5);
    // With no camera in the scene, render draws nothing and leaves camera null.
    EXPECT_TRUE(drawn().empty());
    EXPECT_EQ(scene.camera, nullptr);
}

TEST(scene_player, InitWithoutTargetFails) {
    scene_player scene;
    draw_context context;
    // init reports an error when no imagebuffer was assigned.
    EXPECT_TRUE(fails_with(scene.init(context), "scene_player: init\\(\\) error: imagebuffer not assigned"));
}

}  // namespace
