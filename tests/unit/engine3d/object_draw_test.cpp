#include <gtest/gtest.h>

#include <ostream>

#include "engine3d/corner_light.h"
#include "engine3d/frame_state.h"
#include "engine3d/modifier.h"
#include "scene_fixture.h"

using namespace scene_test;

namespace {

// One triangle in front of a camera at (0, 0, -10) looking along +z; the case turns and moves it.
struct cull_case {
    const char* what;
    vector3D a, b, c;
    int32_t flags;
    int32_t doubleface;
    size_t drawn;
};

void PrintTo(const cull_case& c, std::ostream* os) { *os << c.what; }

class FaceCulling : public ::testing::Test, public scene_fixture, public ::testing::WithParamInterface<cull_case> {};

TEST_P(FaceCulling, FacesThatCannotBeSeenAreNotDrawn) {
    const cull_case& p = GetParam();
    add_camera("only");
    const int m = add_material("m", p.flags);
    scene.materials[m].doubleface = p.doubleface;
    if (p.flags & MATERIAL_LIT) scene.materials[m].lightmixtype = MIX_BLEND50;
    add_builtins();
    if (p.flags & MATERIAL_LIT) scene.lights.emplace_back();
    mesh_object& o = add_object<mesh_object>("mesh");
    // A far vertex keeps the object's bounding sphere in view when the triangle itself is not.
    build_mesh(o, {p.a, p.b, p.c, {0, 0, 500}}, {{0, 1, 2, m}}, scene.materials);
    init_recording();
    scene.render(context, 0.0);
    EXPECT_EQ(drawn().size(), p.drawn);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, FaceCulling,
    ::testing::Values(cull_case{"facing", {0, 1, 0}, {0, 0, 0}, {1, 0, 0}, 0, 0, 1},
                      cull_case{"facing away", {1, 0, 0}, {0, 0, 0}, {0, 1, 0}, 0, 0, 0},
                      cull_case{"facing away, doubleface", {1, 0, 0}, {0, 0, 0}, {0, 1, 0}, 0, 1, 1},
                      // in the plane x = 0 through the eye: seen exactly edge-on
                      cull_case{"edge-on", {0, 1, 0}, {0, 0, 0}, {0, 0, 1}, 0, 0, 0},
                      cull_case{"edge-on, doubleface", {0, 1, 0}, {0, 0, 0}, {0, 0, 1}, 0, 1, 1},
                      cull_case{"outside the side planes", {100, 1, 0}, {100, 0, 0}, {101, 0, 0}, 0, 0, 0},
                      cull_case{"beyond the far distance", {0, 1, 1200}, {0, 0, 1200}, {1, 0, 1200}, 0, 0, 0},
                      cull_case{"lit, beyond the far distance", {0, 1, 1200}, {0, 0, 1200}, {1, 0, 1200},
                                MATERIAL_LIT, 0, 1},
                      cull_case{"lit, outside the side planes", {100, 1, 0}, {100, 0, 0}, {101, 0, 0},
                                MATERIAL_LIT, 0, 1}));

struct object_case {
    const char* what;
    vector3D position;
    size_t drawn;
};

void PrintTo(const object_case& c, std::ostream* os) { *os << c.what; }

class ObjectCulling : public ::testing::Test, public scene_fixture, public ::testing::WithParamInterface<object_case> {};

TEST_P(ObjectCulling, WholeObjectsOutOfViewDrawNothing) {
    add_camera("only");
    const int m = add_material("m", MATERIAL_LIT);  // the lit class has no face sphere test
    scene.materials[m].lightmixtype = MIX_BLEND50;
    scene.materials[m].doubleface = 1;
    add_builtins();
    scene.lights.emplace_back();
    mesh_object& o = add_object<mesh_object>("mesh");
    build_mesh(o, {{0, 1, 0}, {0, 0, 0}, {1, 0, 0}}, {{0, 1, 2, m}}, scene.materials);
    o.position = GetParam().position;
    init_recording();
    scene.render(context, 0.0);
    EXPECT_EQ(drawn().size(), GetParam().drawn);
}

INSTANTIATE_TEST_SUITE_P(Cases, ObjectCulling,
                         ::testing::Values(object_case{"in view", {0, 0, 0}, 1},
                                           object_case{"behind the near plane", {0, 0, -15}, 0},
                                           object_case{"beyond the far distance", {0, 0, 1200}, 0},
                                           object_case{"left of the view", {-100, 0, 0}, 0},
                                           object_case{"above the view", {0, 100, 0}, 0}));

struct draw_fixture : ::testing::Test, scene_fixture {};

TEST_F(draw_fixture, ProjectionPutsVerticesOnScreen) {
    add_camera("only");  // 90 degrees: px = 160, py = 0.95 * 160
    const int m = add_material("m", 0);
    add_builtins();
    mesh_object& o = add_object<mesh_object>("mesh");
    build_mesh(o, {{0, 4, 10}, {0, 0, 10}, {4, 0, 10}}, {{0, 1, 2, m}}, scene.materials);
    init_recording();
    scene.render(context, 0.0);
    ASSERT_EQ(drawn().size(), 1u);
    const drawn_triangle& t = drawn()[0];
    EXPECT_FLOAT_EQ(t.a.x, 160.0f);
    EXPECT_FLOAT_EQ(t.a.y, 120.0f - 4.0f * 152.0f / 20.0f);
    EXPECT_FLOAT_EQ(t.b.x, 160.0f);
    EXPECT_FLOAT_EQ(t.b.y, 120.0f);
    EXPECT_FLOAT_EQ(t.c.x, 160.0f + 4.0f * 160.0f / 20.0f);
    EXPECT_FLOAT_EQ(t.c.depth, 1.0f / 20.0f);
    EXPECT_FLOAT_EQ(o.faces[0].depth, 20.0f);
}

TEST_F(draw_fixture, TransparentFacesGoToTheDeferredList) {
    add_camera("only");
    const int glass = add_material("glass", MATERIAL_TRANSPARENT, MIX_BLEND50);
    add_builtins();
    mesh_object& o = add_object<mesh_object>("mesh");
    build_mesh(o, {{0, 1, 0}, {0, 0, 0}, {1, 0, 0}}, {{0, 1, 2, glass}}, scene.materials);
    init_recording();
    scene.render(context, 0.0);
    EXPECT_EQ(context.deferred_list.size(), 1);
    EXPECT_EQ(scene.materials[glass].face_list, -1);  // no list of its own
    EXPECT_EQ(drawn().size(), 1u);
}

TEST_F(draw_fixture, EnvironmentCoordinatesFollowTheTurnedNormal) {
    add_camera("only");
    texture env;
    env.width = 64;
    env.height = 32;
    const int m = add_material("chrome", MATERIAL_ENVMAPPED);
    scene.materials[m].envmap = &env;
    scene.materials[m].doubleface = 1;
    add_builtins();
    mesh_object& o = add_object<mesh_object>("mesh");
    build_mesh(o, {{0, 1, 0}, {0, 0, 0}, {1, 0, 0}}, {{0, 1, 2, m}}, scene.materials);
    init_recording();
    // Normal (0, 0, -1) faces the camera: no x or y component, so the map's centre.
    scene.render(context, 0.0);
    ASSERT_EQ(drawn().size(), 1u);
    EXPECT_FLOAT_EQ(drawn()[0].a.env_u, 32.0f * 65536.0f);
    EXPECT_FLOAT_EQ(drawn()[0].a.env_v, 16.0f * 65536.0f);
}

TEST_F(draw_fixture, LitCornersSeeTheLightInObjectSpace) {
    add_camera("only");
    const int m = add_material("m", 0);
    scene.materials[m].lightmixtype = MIX_BLEND50;
    add_builtins();
    omni_light& l = scene.lights.emplace_back();
    l.position = {10, 0, -2};  // in front of the face, which the object moves to x = 10
    l.red = 100.0f * 65536.0f;
    mesh_object& o = add_object<mesh_object>("mesh");
    build_mesh(o, {{0, 1, 0}, {0, 0, 0}, {1, 0, 0}}, {{0, 1, 2, m}}, scene.materials);
    o.position = {10, 0, 0};
    init_recording();
    scene.render(context, 0.0);
    ASSERT_EQ(drawn().size(), 1u);
    // The corner at the object's origin: light straight ahead at distance 2, inside the near radius.
    EXPECT_NEAR(drawn()[0].b.red, 105.0f * 65536.0f, 1.0f);
    EXPECT_FLOAT_EQ(drawn()[0].b.green, 5.0f * 65536.0f);
}

TEST_F(draw_fixture, DummyBillboardIsFiledAtItsWorldPosition) {
    add_camera("only");
    add_builtins();
    texture flare;
    flare.width = 16;
    flare.height = 16;
    std::vector<uint32_t> pixels(256, 0x404040);
    flare.pixels = pixels.data();
    dummy_object& d = add_object<dummy_object>("flare");
    d.flare_texture = &flare;
    d.flare_scale_x = d.flare_scale_y = 10.0f;
    d.position = {0, 0, 10};
    init_recording();
    scene.render(context, 0.0);
    ASSERT_EQ(drawn().size(), 2u);
    const float half = 0.5f * 10.0f * 16.0f / (20.0f - 1.0f + 1.0f);
    // Face 0 runs over corners 0, 1, 3; equal depths leave the two faces in either order.
    const drawn_triangle& t = drawn()[0].first == &d.corners[0] ? drawn()[0] : drawn()[1];
    ASSERT_EQ(t.first, &d.corners[0]);
    EXPECT_FLOAT_EQ(t.a.x, 160.0f - half);
    EXPECT_FLOAT_EQ(t.a.y, 120.0f - half);
    EXPECT_FLOAT_EQ(t.b.x, 160.0f + half);
    EXPECT_FLOAT_EQ(t.b.y, 120.0f - half);
    EXPECT_FLOAT_EQ(t.c.x, 160.0f + half);
    EXPECT_FLOAT_EQ(t.c.y, 120.0f + half);
    EXPECT_FLOAT_EQ(t.c.u, 65536.0f * 16.0f * 0.99f);
    EXPECT_FLOAT_EQ(t.c.depth, 1.0f / 20.0f);
}

}  // namespace

namespace {

// Moves every point one unit along x and counts its frames.
class shift_x : public modifier {
public:
    void begin_frame(float) override { ++frames; }
    void deform(const vector3D& p, vector3D& out) override { out = {p.x + 1.0f, p.y, p.z}; }
    int frames = 0;
};

TEST_F(draw_fixture, DeformedMeshDrawsItsPlainAndEnvironmentFacesMoved) {
    add_camera("only");
    texture env;
    env.width = 64;
    env.height = 64;
    const int plain = add_material("plain", 0);
    const int chrome = add_material("chrome", MATERIAL_ENVMAPPED);
    scene.materials[chrome].envmap = &env;
    const int lit = add_material("lit", 0);
    scene.materials[lit].lightmixtype = MIX_BLEND50;
    add_builtins();
    scene.lights.emplace_back();
    mesh_object& o = add_object<mesh_object>("mesh");
    build_mesh(o, {{0, 4, 10}, {0, 0, 10}, {4, 0, 10}, {0, 4, 12}, {0, 0, 12}, {4, 0, 12}, {0, 1, 5}, {0, 0, 5}, {1, 0, 5}},
               {{0, 1, 2, plain}, {3, 4, 5, chrome}, {6, 7, 8, lit}}, scene.materials);
    auto* shift = new shift_x;
    o.modifiers[o.modifier_count++] = shift;
    init_recording();
    scene.render(context, 0.0);
    EXPECT_EQ(shift->frames, 1);
    ASSERT_EQ(drawn().size(), 2u);  // the lit face of a deformed mesh is not drawn
    // Material order: plain first. Its corner at (0, 0, 10) moved to x = 1: 160 + 160 / 20 pixels.
    EXPECT_FLOAT_EQ(drawn()[0].b.x, 168.0f);
    EXPECT_FLOAT_EQ(drawn()[0].b.y, 120.0f);
    // The environment face's normal is rebuilt from the moved points: still straight at the camera.
    EXPECT_NEAR(drawn()[1].b.env_u, 32.0f * 65536.0f, 1.0f);
    EXPECT_NEAR(drawn()[1].b.env_v, 32.0f * 65536.0f, 1.0f);
    EXPECT_FLOAT_EQ(drawn()[1].b.x, 160.0f + 160.0f / 22.0f);
}

}  // namespace

// Faces meeting at a vertex with different normals get each their own light there, and a light that
// moves between frames relights every corner: each corner holds what lighting it afresh gives.
TEST_F(draw_fixture, SharedVerticesAreLitPerNormalAndPerFrame) {
    add_camera("only");
    const int m = add_material("m", 0);
    scene.materials[m].lightmixtype = MIX_BLEND50;
    scene.materials[m].doubleface = 1;
    add_builtins();
    omni_light& l = scene.lights.emplace_back();
    l.red = l.green = l.blue = 200.0f * 65536.0f;
    mesh_object& o = add_object<mesh_object>("roof");
    // Two faces folded along the ridge from (0, 0, 0) to (2, 0, 0), in no smoothing group: two normals at
    // each ridge vertex. A third face shares the first one's plane and smoothing group with a fourth.
    build_mesh(o, {{0, 0, 0}, {2, 0, 0}, {0, 2, -1}, {0, -2, -1}, {2, 2, -1}},
               {{0, 1, 2, m, 0}, {1, 0, 3, m, 0}, {1, 4, 2, m, 0}}, scene.materials);
    init_recording();
    for (const vector3D& at : {vector3D{1, 3, -3}, vector3D{1, -3, -3}, vector3D{4, 0, -6}}) {
        l.position = at;
        drawn().clear();
        scene.render(context, 0.0);
        ASSERT_EQ(drawn().size(), 3u);
        for (const face3D& f : o.lit_faces) {
            for (int k = 0; k < 3; ++k) {
                corner3D fresh;
                light_corner(fresh, *f.normals[k], f.vertices[k]->position, scene.lights.data(), 1);
                EXPECT_EQ(f.corners[k]->red, fresh.red) << "vertex " << k << ", light at " << at.y;
                EXPECT_EQ(f.corners[k]->blue, fresh.blue);
            }
        }
        // Off the ridge's plane of symmetry the folded faces' ridge corners differ.
        if (at.y != 0.0f) {
            EXPECT_NE(o.lit_faces[0].corners[0]->red, o.lit_faces[1].corners[1]->red);
        }
    }
}
