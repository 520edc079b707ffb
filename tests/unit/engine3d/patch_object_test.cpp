// Patch objects: tessellation of flat and curved control nets, normals, texture coordinates, lighting
// from either side, culling and what each material class draws. The camera sits at (0, 0, -10) and
// looks along +z with a right-angled view: px = 160, py = 152.
#include <gtest/gtest.h>

#include <cmath>

#include "engine3d/frame_state.h"
#include "engine3d/modifier.h"
#include "engine3d/patch_object.h"
#include "scene_fixture.h"

using namespace scene_test;

namespace {

constexpr float PX = 160.0f;
constexpr float PY = 152.0f;

// Sets the patch object's one patch from a 4 x 4 control net, rows along v, columns along u.
void set_net(patch_object& p, const vector3D (&net)[4][4]) {
    p.patch_vertices = {net[0][0], net[3][0], net[3][3], net[0][3]};
    p.handles = {net[1][0], net[2][0], net[3][1], net[3][2], net[2][3], net[1][3], net[0][2], net[0][1],
                 net[1][1], net[2][1], net[2][2], net[1][2]};
    p.vertex_tracks.assign(4, vector_track{});
    p.handle_tracks.assign(12, vector_track{});
    patch_record r;
    for (int i = 0; i < 4; ++i) r.corners[i] = i;
    for (int i = 0; i < 8; ++i) r.edges[i] = i;
    for (int i = 0; i < 4; ++i) r.interior[i] = 8 + i;
    p.patches = {r};
}

// A flat net in the plane z = depth: u runs along -x (so the side towards the camera is drawn), v
// along +y, a third of `size` between neighbours, so the surface is the square it spans.
void flat_net(vector3D (&net)[4][4], float size, float depth, float bulge = 0.0f) {
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c) {
            const bool inner = (r == 1 || r == 2) && (c == 1 || c == 2);
            net[r][c] = {size / 2 - size * c / 3.0f, -size / 2 + size * r / 3.0f, depth - (inner ? bulge : 0.0f)};
        }
}

// The flat (or bulging) patch of 6 x 6 units around the origin, with the scene's material m (none: -1).
patch_object& add_patch(scene_fixture& f, int material, float bulge = 0.0f) {
    patch_object& p = f.add_object<patch_object>("patch");
    vector3D net[4][4];
    flat_net(net, 6.0f, 0.0f, bulge);
    set_net(p, net);
    if (material >= 0) p.default_material = &f.scene.materials[material];
    return p;
}

struct patch_scene : testing::Test, scene_fixture {
    patch_object& add_patch(int material, float bulge = 0.0f) { return ::add_patch(*this, material, bulge); }
};

TEST_F(patch_scene, FlatPatchMakesAPlanarGridOfTheDefaultSteps) {
    add_camera("eye");
    const int m = add_material("m", 0);
    scene.materials[m].flags = MATERIAL_TEXTURED;
    add_builtins();
    patch_object& p = add_patch(m);
    init_recording();
    scene.render(context, 0.0);
    ASSERT_EQ(p.vertices.size(), 25u);
    ASSERT_EQ(p.faces.size(), 32u);
    EXPECT_EQ(drawn().size(), 32u);
    for (int r = 0; r < 5; ++r)
        for (int k = 0; k < 5; ++k) {
            SCOPED_TRACE(testing::Message() << "row " << r << " column " << k);
            const vertex3D& v = p.vertices[r * 5 + k];
            // u = k/4 runs from x = 3 to -3, v = r/4 from y = -3 to 3, all at depth 10 from the camera.
            const float x = 3.0f - 6.0f * k / 4.0f, y = -3.0f + 6.0f * r / 4.0f;
            EXPECT_NEAR(v.view.x, PX * x, 1e-3f);
            EXPECT_NEAR(v.view.y, PY * y, 1e-3f);
            EXPECT_NEAR(v.view.z, 10.0f, 1e-5f);
            EXPECT_NEAR(v.screen_x, 160.0f + PX * x / 10.0f, 1e-3f);
            EXPECT_NEAR(v.screen_y, 120.0f - PY * y / 10.0f, 1e-3f);
        }
    // The triangles of one cell: (a[k], a[k+1], b[k+1]) and (b[k+1], b[k], a[k]).
    EXPECT_EQ(p.faces[0].vertices[0], &p.vertices[0]);
    EXPECT_EQ(p.faces[0].vertices[1], &p.vertices[1]);
    EXPECT_EQ(p.faces[0].vertices[2], &p.vertices[6]);
    EXPECT_EQ(p.faces[1].vertices[0], &p.vertices[6]);
    EXPECT_EQ(p.faces[1].vertices[1], &p.vertices[5]);
    EXPECT_EQ(p.faces[1].vertices[2], &p.vertices[0]);
}

TEST_F(patch_scene, TwoStepsMakeTwoTrianglesOnTheCorners) {
    add_camera("eye");
    const int m = add_material("m", MATERIAL_TEXTURED);
    add_builtins();
    patch_object& p = add_patch(m);
    p.u_steps = 2.0f;
    p.v_steps = 2.9f;  // whole steps: 2
    init_recording();
    scene.render(context, 0.0);
    ASSERT_EQ(p.faces.size(), 2u);
    ASSERT_EQ(drawn().size(), 2u);
    EXPECT_NEAR(p.vertices[0].view.x, PX * 3.0f, 1e-3f);
    EXPECT_NEAR(p.vertices[3].view.x, PX * -3.0f, 1e-3f);
    EXPECT_NEAR(p.vertices[3].view.y, PY * 3.0f, 1e-3f);
}

TEST_F(patch_scene, CurvedPatchBulgesWithNormalsAlongTheSurface) {
    add_camera("eye");
    const int m = add_material("m", MATERIAL_LIT);
    scene.materials[m].lightmixtype = MIX_BLEND50;
    add_builtins();
    omni_light& l = scene.lights.emplace_back();
    l.position = {0, 0, -5};
    l.red = l.green = l.blue = 100.0f * 65536.0f;
    patch_object& p = add_patch(m, 4.0f);
    init_recording();
    scene.render(context, 0.0);
    // The interior points pull the middle towards the camera by 4·(B1 + B2)² = 4·0.5625 at u = v = 1/2.
    const vertex3D& middle = p.vertices[12];
    EXPECT_NEAR(middle.view.z, 10.0f - 4.0f * 0.5625f, 1e-4f);
    EXPECT_NEAR(middle.view.x, 0.0f, 1e-3f);
    // The corners stay on the corner vertices.
    EXPECT_NEAR(p.vertices[0].view.z, 10.0f, 1e-5f);
    EXPECT_NEAR(p.vertices[24].view.x, PX * -3.0f, 1e-3f);
    // Normals: towards the camera in the middle, tilted outwards towards the rim, unit length.
    const vector3D& n = p.normals[12];
    EXPECT_NEAR(n.x, 0.0f, 1e-5f);
    EXPECT_NEAR(n.y, 0.0f, 1e-5f);
    EXPECT_NEAR(n.z, -1.0f, 1e-5f);
    const vector3D& side = p.normals[10];  // u = 0, v = 1/2: the +x edge
    EXPECT_GT(side.x, 0.1f);
    EXPECT_NEAR(vector_length(side), 1.0f, 1e-5f);
    // The curved surface is seen from the camera's side: every triangle is drawn.
    EXPECT_EQ(drawn().size(), 32u);
}

TEST(PatchObject, TheOtherSideIsCulledUnlessDoubleface) {
    for (int doubleface : {0, 1}) {
        SCOPED_TRACE(doubleface);
        scene_fixture f;
        f.add_camera("eye", {0, 0, 10}, {0, 0, 0});  // behind the patch
        const int m = f.add_material("m", MATERIAL_TEXTURED);
        f.scene.materials[m].doubleface = doubleface;
        f.add_builtins();
        add_patch(f, m);
        f.init_recording();
        f.scene.render(f.context, 0.0);
        EXPECT_EQ(drawn().size(), doubleface ? 32u : 0u);
    }
}

TEST_F(patch_scene, TextureCoordinatesRunBetweenTheCornerTextureVertices) {
    add_camera("eye");
    const int m = add_material("m", MATERIAL_TEXTURED);
    texture tex;
    tex.width = 64;
    tex.height = 32;
    std::vector<uint32_t> texels(64 * 32, 0x808080);
    tex.pixels = texels.data();
    tex.count = 64 * 32;
    scene.materials[m].texture = &tex;
    add_builtins();
    patch_object& p = add_patch(m);
    // t0..t3 belong to the corners c0..c3: (0, 0) at u = v = 0, (0, 1) at v = 1, (1, 1), (1, 0) at u = 1.
    p.texture_vertices = {{0, 0}, {0, 1}, {1, 1}, {1, 0}};
    for (int i = 0; i < 4; ++i) p.patches[0].texture[i] = i;
    init_recording();
    scene.render(context, 0.0);
    const float w = 64 * 65536.0f, h = 32 * 65536.0f;
    EXPECT_FLOAT_EQ(p.corners[0].u, 0.0f);
    EXPECT_FLOAT_EQ(p.corners[4].u, w);        // u = 1 along row 0
    EXPECT_FLOAT_EQ(p.corners[4].v, 0.0f);
    EXPECT_FLOAT_EQ(p.corners[20].v, h);       // v = 1 on the last row
    EXPECT_FLOAT_EQ(p.corners[12].u, 0.5f * w);  // the middle
    EXPECT_FLOAT_EQ(p.corners[12].v, 0.5f * h);
    EXPECT_FLOAT_EQ(p.corners[7].u, 0.5f * w);   // row 1, column 2
    EXPECT_FLOAT_EQ(p.corners[7].v, 0.25f * h);
}

TEST(PatchObject, SwappedNormalsLightTheOtherSide) {
    float red[2] = {};
    size_t count[2] = {};
    for (int swap : {0, 1}) {
        scene_fixture f;
        f.add_camera("eye");
        const int m = f.add_material("m", MATERIAL_LIT);
        f.scene.materials[m].lightmixtype = MIX_BLEND50;
        f.add_builtins();
        omni_light& l = f.scene.lights.emplace_back();
        l.position = {0, 0, -5};  // between the camera and the patch
        l.red = l.green = l.blue = 100.0f * 65536.0f;
        patch_object& p = add_patch(f, m);
        p.swap_normals = swap;
        f.init_recording();
        f.scene.render(f.context, 0.0);
        red[swap] = p.corners[12].red;
        count[swap] = drawn().size();
    }
    // The middle faces the light at 5 units: 1000 + 100·65536 inside the near radius.
    EXPECT_NEAR(red[0], 1000.0f + 100.0f * 65536.0f, 100.0f * 65536.0f / 128.0f);
    EXPECT_EQ(red[1], 1000.0f) << "lit from behind: only the patch's ambient";
    EXPECT_EQ(count[0], count[1]) << "culling does not change";
}

TEST_F(patch_scene, AMaterialWithoutTextureLightOrMirrorDrawsNothing) {
    add_camera("eye");
    const int m = add_material("m", 0);
    add_builtins();
    patch_object& p = add_patch(m);
    init_recording();
    scene.render(context, 0.0);
    EXPECT_EQ(drawn().size(), 0u);
    EXPECT_EQ(p.vertices[12].stamp, 0) << "nothing tessellated";
}

TEST_F(patch_scene, WithoutAMaterialThePatchGetsTheSceneBuiltIn) {
    add_camera("eye");
    add_builtins();
    scene.lights.emplace_back();
    patch_object& p = add_patch(-1);
    init_recording();
    EXPECT_EQ(p.default_material, scene.builtin_rgb());
    EXPECT_EQ(scene.builtin_rgb()->face_capacity, 32);
    scene.render(context, 0.0);
    EXPECT_EQ(drawn().size(), 32u);
}

TEST_F(patch_scene, AnimatedControlPointsFollowTheirTracks) {
    add_camera("eye");
    const int m = add_material("m", MATERIAL_TEXTURED);
    add_builtins();
    patch_object& p = add_patch(m);
    // Corner c2 (u = v = 1) moves 2 units towards the camera over 100 frames.
    set_keys(p.vertex_tracks[2], {position_key(0, p.patch_vertices[2]), position_key(100, {-3, 3, -2})});
    init_recording();
    scene.render(context, 0.0);
    EXPECT_NEAR(p.vertices[24].view.z, 10.0f, 1e-4f);
    scene.render(context, 1.0);  // frame 100
    EXPECT_NEAR(p.vertices[24].view.z, 8.0f, 1e-4f);
    EXPECT_NEAR(p.vertices[0].view.z, 10.0f, 1e-4f);
}

TEST_F(patch_scene, TransparentPatchesGoToTheDeferredList) {
    add_camera("eye");
    const int m = add_material("m", MATERIAL_TEXTURED | MATERIAL_TRANSPARENT, MIX_ADD);
    add_builtins();
    add_patch(m);
    init_recording();
    EXPECT_GE(context.deferred_list.capacity(), 32);
    scene.render(context, 0.0);
    EXPECT_EQ(context.deferred_list.size(), 32);
}

TEST_F(patch_scene, VerticesBehindTheNearPlaneAreClippedAndWhollyHiddenFacesDropped) {
    add_camera("eye", {0, 0, -10}, {0, 0, 10});
    const int m = add_material("m", MATERIAL_TEXTURED);
    scene.materials[m].doubleface = 1;
    add_builtins();
    patch_object& p = add_object<patch_object>("patch");
    vector3D net[4][4];
    // A floor from behind the camera (z = -20) to well in front (z = 10).
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c) net[r][c] = {3.0f - 2.0f * c, -2.0f, -20.0f + 10.0f * r};
    set_net(p, net);
    p.default_material = &scene.materials[m];
    init_recording();
    scene.render(context, 0.0);
    // Rows at z = -20, -12.5, -5, 2.5, 10, view depths -10, -2.5, 5, 12.5, 20: the first two lie behind
    // the near plane.
    for (int k = 0; k < 5; ++k) {
        EXPECT_TRUE(p.vertices[k].stamp & VERTEX_CLIPPED);
        EXPECT_FALSE(p.vertices[20 + k].stamp & VERTEX_CLIPPED);
    }
    // Three rows of cells reach in front of the near plane: 24 triangles, of which the row that crosses
    // it is clipped into more; the row wholly behind it is dropped.
    EXPECT_GE(drawn().size(), 24u);
    EXPECT_LE(drawn().size(), 32u);
}

}  // namespace
