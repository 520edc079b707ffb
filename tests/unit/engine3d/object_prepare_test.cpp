/*
 * Exercises mesh_object::prepare on meshes built by build_mesh. The tests cover how smoothing
 * masks decide how many vertex normals are stored, and how texture coordinates are shifted and
 * scaled into texels. They also cover how faces are reordered by material and split into lit,
 * environment and plain lists, the face and bounding geometry computed, and the error on a null
 * vertex. The last tests show how attached modifiers are reversed, prepared and given the mesh's
 * box. The calls log is shared by the whole file, so the test that reads it clears it first.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <set>
#include <string>
#include <vector>

#include "support/failure_text.h"
#include "engine3d/modifier.h"
#include "scene_fixture.h"

using namespace scene_test;

namespace {

// A unit cube around the origin as 12 triangles with outward normals; side s gets mask masks[s].
void build_cube(scene_object& o, std::vector<material>& materials, const uint32_t (&masks)[6]) {
    // The eight corners come from the index bits: bit 0 picks x, bit 1 y, bit 2 z, each -1 or 1;
    // index 5 is (1, -1, 1).
    std::vector<vector3D> p;
    for (int i = 0; i < 8; ++i) p.push_back({i & 1 ? 1.0f : -1.0f, i & 2 ? 1.0f : -1.0f, i & 4 ? 1.0f : -1.0f});
    // Each side as four corners in order around it.
    const int sides[6][4] = {{0, 2, 6, 4}, {1, 5, 7, 3}, {0, 4, 5, 1}, {2, 3, 7, 6}, {0, 1, 3, 2}, {4, 6, 7, 5}};
    std::vector<tri> tris;
    for (int s = 0; s < 6; ++s) {
        const int* q = sides[s];
        // Each side splits into two triangles that share corner q[0].
        for (const auto& t : {std::array<int, 3>{q[0], q[1], q[2]}, std::array<int, 3>{q[0], q[2], q[3]}}) {
            vector3D ab, cb, n, centre;
            vector_subtract(ab, p[t[0]], p[t[1]]);
            vector_subtract(cb, p[t[2]], p[t[1]]);
            // Same product as FaceGeometry checks: (a - b) x (c - b).
            vector_cross(n, ab, cb);
            vector_add(centre, p[t[0]], p[t[2]]);
            // Any two corners of one side share its outward coordinate, so their sum doubles it
            // while the normal lies along that axis; a positive dot product means the winding
            // already points outward, otherwise the last two indices swap.
            const bool outward = vector_dot(n, centre) > 0.0f;
            // Material index -1, since the materials vector given is empty; the side's smoothing
            // mask is the fifth field.
            tris.push_back({t[0], outward ? t[1] : t[2], outward ? t[2] : t[1], -1, masks[s]});
        }
    }
    build_mesh(o, p, tris, materials);
}

struct cube_case {
    uint32_t masks[6];
    // The size cube.normals must have after prepare.
    size_t normals;
};

class CubeNormals : public ::testing::TestWithParam<cube_case> {};

TEST_P(CubeNormals, SmoothingGroupsDecideTheNormalCount) {
    std::vector<material> none;
    mesh_object cube;
    build_cube(cube, none, GetParam().masks);
    ASSERT_EQ(cube.prepare().message, "");
    EXPECT_EQ(cube.normals.size(), GetParam().normals);
    // 12 triangles times 3: without modifiers each face corner gets its own corner, unlike the
    // shared path in the modifier test below.
    EXPECT_EQ(cube.corners.size(), 36u);
    for (const face3D& f : cube.faces) {
        for (int k = 0; k < 3; ++k) {
            const vector3D& n = *f.normals[k];
            EXPECT_NEAR(vector_length(n), 1.0f, 1e-5f);
            // Six normals means every side kept its own; eight means one per cube vertex.
            if (GetParam().normals == 6) {
                EXPECT_NEAR(vector_dot(n, f.normal), 1.0f, 1e-5f);  // faceted: the side's own normal
            } else {
                // smooth: leans towards the vertex's corner of the cube
                EXPECT_GT(vector_dot(n, f.vertices[k]->position), 1.0f);
            }
        }
    }
}

// Distinct single-bit masks share no group, giving six; all masks 1 merge everything at each
// vertex, giving eight; with mask 0 the two triangles of a side have equal normals, which are
// stored once, so six again.
INSTANTIATE_TEST_SUITE_P(Cases, CubeNormals,
                         ::testing::Values(cube_case{{1, 2, 4, 8, 16, 32}, 6}, cube_case{{1, 1, 1, 1, 1, 1}, 8},
                                           // mask 0: every face stands alone, the two of a side still merge
                                           cube_case{{0, 0, 0, 0, 0, 0}, 6}));

struct mapping_case {
    float u[3];
    float shift;  // the whole number the values move by
};

class MappingShift : public ::testing::TestWithParam<mapping_case> {};

// Worked case: u = -0.5 moves by the shift 1 to 0.5, then times u_tile 2, width 8 and 65536 gives
// 524288; -2.5 needs a shift of 3, since 2 would leave it at -0.5.
TEST_P(MappingShift, BecomesNonNegativeTexels) {
    texture tex;
    tex.width = 8;
    tex.height = 4;
    std::vector<material> mats(1);
    mats[0].texture = &tex;
    mats[0].flags = MATERIAL_TEXTURED;
    mats[0].u_tile = 2.0f;
    mesh_object o;
    build_mesh(o, {{0, 1, 0}, {0, 0, 0}, {1, 0, 0}}, {{0, 1, 2, 0, 0}}, mats);
    for (int k = 0; k < 3; ++k) {
        // v is 0.25 on all three, so only u needs shifting; times height 4 it is one texel.
        o.mapping.push_back({GetParam().u[k], 0.25f});
        o.faces[0].mapping[k] = k;
    }
    EXPECT_EQ(failure_text(o.prepare()), "");
    ASSERT_EQ(o.faces.size(), 1u);
    for (int k = 0; k < 3; ++k) {
        const corner3D& c = *o.faces[0].corners[k];
        EXPECT_FLOAT_EQ(c.u, (GetParam().u[k] + GetParam().shift) * 2.0f * 8.0f * 65536.0f);
        EXPECT_FLOAT_EQ(c.v, 0.25f * 4.0f * 65536.0f);
    }
    // The source coordinates are dropped once copied into the corners.
    EXPECT_TRUE(o.mapping.empty());
}

INSTANTIATE_TEST_SUITE_P(Cases, MappingShift,
                         ::testing::Values(mapping_case{{0.2f, 1.0f, 1.7f}, 0.0f},
                                           mapping_case{{-0.5f, 0.0f, 0.5f}, 1.0f},
                                           mapping_case{{-2.5f, -1.0f, 0.0f}, 3.0f}));

TEST(MeshPrepare, UntexturedCoordinatesKeepTheirMark) {
    std::vector<material> mats(1);
    mesh_object o;
    build_mesh(o, {{0, 1, 0}, {0, 0, 0}, {1, 0, 0}}, {{0, 1, 2, 0, 0}}, mats);
    o.mapping = {{0.5f, 0.5f}, {0.25f, 0.5f}, {1.0f, 0.5f}};
    for (int k = 0; k < 3; ++k) o.faces[0].mapping[k] = k;
    EXPECT_EQ(failure_text(o.prepare()), "");
    EXPECT_FLOAT_EQ(o.faces[0].corners[0]->u, -0.5f);
    EXPECT_FLOAT_EQ(o.faces[0].corners[2]->u, -1.0f);
}

// Faces given with materials 0, 1, 2 come out in the order 2, 1, 0.
TEST(MeshPrepare, LaterMaterialsComeFirst) {
    std::vector<material> mats(3);
    mesh_object o;
    build_mesh(o, {{0, 1, 0}, {0, 0, 0}, {1, 0, 0}}, {{0, 1, 2, 0}, {0, 1, 2, 1}, {0, 1, 2, 2}}, mats);
    EXPECT_EQ(failure_text(o.prepare()), "");
    ASSERT_EQ(o.faces.size(), 3u);
    EXPECT_EQ(o.faces[0].mat, &mats[2]);
    EXPECT_EQ(o.faces[1].mat, &mats[1]);
    EXPECT_EQ(o.faces[2].mat, &mats[0]);
}

TEST(MeshPrepare, SmoothingMasksTravelWithTheirFaces) {
    // Two faces share an edge; after the material reordering the one with mask 1 must still merge
    // with nothing else and the two faces keep distinct normals.
    std::vector<material> mats(2);
    mesh_object o;
    build_mesh(o, {{0, 1, 0}, {0, 0, 0}, {1, 0, 0}, {0, 0, 1}},
               {{0, 1, 2, 0, 1}, {0, 3, 1, 1, 2}}, mats);
    EXPECT_EQ(failure_text(o.prepare()), "");
    EXPECT_EQ(o.normals.size(), 2u);
}

TEST(MeshPrepare, FacesSplitIntoFourClassesByFlags) {
    std::vector<material> mats(4);
    mats[0].flags = MATERIAL_LIT | MATERIAL_ENVMAPPED;
    mats[1].flags = MATERIAL_LIT;
    mats[2].flags = MATERIAL_ENVMAPPED;
    mats[3].flags = MATERIAL_TEXTURED;
    mesh_object o;
    // Material 1 is used twice, so the lit-only list gets two faces; a face whose material has
    // neither LIT nor ENVMAPPED stays in faces.
    build_mesh(o, {{0, 1, 0}, {0, 0, 0}, {1, 0, 0}}, {{0, 1, 2, 0}, {0, 1, 2, 1}, {0, 1, 2, 2}, {0, 1, 2, 3}, {0, 1, 2, 1}},
               mats);
    EXPECT_EQ(failure_text(o.prepare()), "");
    ASSERT_EQ(o.lit_env_faces.size(), 1u);
    ASSERT_EQ(o.lit_faces.size(), 2u);
    ASSERT_EQ(o.env_faces.size(), 1u);
    ASSERT_EQ(o.faces.size(), 1u);
    EXPECT_EQ(o.lit_env_faces[0].mat, &mats[0]);
    EXPECT_EQ(o.env_faces[0].mat, &mats[2]);
    EXPECT_EQ(o.faces[0].mat, &mats[3]);
}

TEST(MeshPrepare, FaceGeometry) {
    std::vector<material> mats(1);
    mesh_object o;
    build_mesh(o, {{0, 3, 0}, {0, 0, 0}, {3, 0, 0}, {9, 9, 9}}, {{0, 1, 2, 0}}, mats);
    EXPECT_EQ(failure_text(o.prepare()), "");
    const face3D& f = o.faces[0];
    EXPECT_FLOAT_EQ(f.centre.x, 1.0f);
    EXPECT_FLOAT_EQ(f.centre.y, 1.0f);
    EXPECT_FLOAT_EQ(f.normal.z, -1.0f);  // (a - b) x (c - b) = (0,3,0) x (3,0,0)
    // From the centre (1, 1, 0) to the farthest corner, (0, 3, 0) or (3, 0, 0), is sqrt(1 + 4).
    EXPECT_FLOAT_EQ(f.radius, std::sqrt(5.0f));
    // The bounding centre is the mean of all four vertices, the unused (9, 9, 9) included: x = (0
    // + 0 + 3 + 9) / 4 = 3, z = 9 / 4 = 2.25.
    EXPECT_FLOAT_EQ(o.bounding_centre.x, 3.0f);
    EXPECT_FLOAT_EQ(o.bounding_centre.z, 2.25f);
    EXPECT_FLOAT_EQ(o.bounding_radius, std::sqrt(36.0f + 36.0f + 6.75f * 6.75f));  // to (9, 9, 9)
    EXPECT_FLOAT_EQ(o.box_max.z, 9.0f);
}

TEST(MeshPrepare, NoVerticesMeansRadiusMinusOne) {
    mesh_object o;
    o.bounding_radius = 5.0f;
    EXPECT_EQ(o.prepare().message, "");
    // An empty mesh still succeeds and marks its radius -1, overwriting the 5 set above.
    EXPECT_FLOAT_EQ(o.bounding_radius, -1.0f);
}

TEST(MeshPrepare, MissingVertexFails) {
    std::vector<material> mats(1);
    mesh_object o;
    build_mesh(o, {{0, 1, 0}, {0, 0, 0}, {1, 0, 0}}, {{0, 1, 2, 0}}, mats);
    o.faces[0].vertices[1] = nullptr;
    // prepare reports the null vertex in its returned result; fails_with checks the message.
    EXPECT_TRUE(fails_with(o.prepare(), "Lod error, NULL vertex reference"));
}

// Records the order of the calls it receives.
std::vector<std::string> calls;

class named_modifier : public modifier {
public:
    explicit named_modifier(std::string n) : name(std::move(n)) {}
    // Each callback appends to the shared calls log, so a test can read back the order of calls.
    void prepare() override { calls.push_back("prepare " + name); }
    void begin_frame(float) override { calls.push_back("frame " + name); }
    void deform(const vector3D& p, vector3D& out) override {
        out = p;
        out.x += 1.0f;  // each modifier moves the point one unit along x
    }
    std::string name;
};

TEST(MeshPrepare, ModifiersRunInReverseFileOrderAndGetTheBox) {
    calls.clear();
    std::vector<material> mats(1);
    mesh_object o;
    build_mesh(o, {{0, 1, 0}, {0, 0, 0}, {1, 0, 0}}, {{0, 1, 2, 0}}, mats);
    // Attached as A, B, C; prepare reverses the array, so modifiers[0] holds C.
    for (const char* n : {"A", "B", "C"}) o.modifiers[o.modifier_count++] = new named_modifier(n);
    EXPECT_EQ(failure_text(o.prepare()), "");
    EXPECT_EQ(calls, (std::vector<std::string>{"prepare C", "prepare B", "prepare A"}));
    EXPECT_EQ(static_cast<named_modifier*>(o.modifiers[0])->name, "C");
    // modifiers[2] holds the box of the undeformed triangle, x and y each from 0 to 1.
    EXPECT_FLOAT_EQ(o.modifiers[2]->box_max.y, 1.0f);
    EXPECT_FLOAT_EQ(o.modifiers[2]->box_min.x, 0.0f);
    // Shared path: one corner and one normal per vertex.
    EXPECT_EQ(o.corners.size(), 3u);
    EXPECT_EQ(o.normals.size(), 3u);
    EXPECT_EQ(o.faces[0].corners[1], &o.corners[1]);
}

}  // namespace

namespace {

struct merge_case {
    float tilt;  // x component of the second face's normal
    size_t normals;
};

class NormalMerge : public ::testing::TestWithParam<merge_case> {};

TEST_P(NormalMerge, NearlyEqualNormalsAreStoredOnce) {
    // Two separate faces, one facing -z, one tilted towards +x by about `tilt`.
    const float e = GetParam().tilt;
    std::vector<material> mats(1);
    mesh_object o;
    // The second face's normal is (e, 0, -1) before normalising, as (0, 1, 0) x (1, 0, e); masks 1
    // and 2 keep the faces apart, so only near-equality can merge them.
    build_mesh(o, {{0, 1, 0}, {0, 0, 0}, {1, 0, 0}, {5, 1, 0}, {5, 0, 0}, {6, 0, e}}, {{0, 1, 2, 0, 1}, {3, 4, 5, 0, 2}},
               mats);
    EXPECT_EQ(failure_text(o.prepare()), "");
    EXPECT_EQ(o.normals.size(), GetParam().normals);
}

// Tilts up to 0.00009 in either direction merge into one stored normal; 0.00011 and beyond stay
// apart.
INSTANTIATE_TEST_SUITE_P(Cases, NormalMerge,
                         ::testing::Values(merge_case{0.0f, 1}, merge_case{0.00005f, 1}, merge_case{-0.00009f, 1},
                                           merge_case{0.00011f, 2}, merge_case{0.0003f, 2}, merge_case{-0.0003f, 2}));

}  // namespace
