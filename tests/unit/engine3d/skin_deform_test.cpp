#include <gtest/gtest.h>

#include <cmath>

#include "scene_fixture.h"

using namespace scene_test;

namespace {

// A strip of two triangles in the plane z = 0: A (2, 0) and B (2, 1) hang on the arm bone, C (0, 0) on
// the still root bone, D (0, 1) on no bone, E (1, 0.5) half on each. The arm stands at (1, 0, 0) and
// turns a quarter round y from frame 0 to frame 100 (absolute keys, as bones have them).
struct skinned : ::testing::Test, scene_fixture {
    mesh_object* mesh = nullptr;
    bone_object* arm = nullptr;

    void SetUp() override {
        add_camera("eye");
        add_builtins();
        bone_object& root = add_object<bone_object>("root");
        arm = &add_object<bone_object>("arm");
        arm->position = {1.0f, 0.0f, 0.0f};
        arm->rot_track.flags = 1;
        rotation_key still;
        still.frame = 0;
        still.rotation = {0.0f, 1.0f, 0.0f, 0.0f};
        rotation_key turned = still;
        turned.frame = 100;
        turned.rotation = {0.0f, 1.0f, 0.0f, 1.5707964f};
        turned.angle = 1.5707964f;
        arm->rot_track.keys = {still, turned};
        arm->rot_track.count = 2;
        (void)root;

        mesh = &add_object<mesh_object>("strip");
        build_mesh(*mesh, {{2, 0, 0}, {2, 1, 0}, {0, 0, 0}, {0, 1, 0}, {1, 0.5f, 0}},
                   {{2, 0, 4}, {4, 0, 1}, {2, 4, 3}, {3, 4, 1}}, scene.materials);
        mesh->skin_bone_names = {"root", "arm"};
        const float end = SKIN_END_WEIGHT;
        mesh->skin_weights = {{{1, 1.0f}, {0, end}},
                              {{1, 1.0f}, {0, end}},
                              {{0, 1.0f}, {0, end}},
                              {{0, end}},
                              {{0, 0.5f}, {1, 0.5f}, {0, end}}};
        init_recording();
    }

    const vector3D& at(int vertex) const { return mesh->vertices[static_cast<size_t>(vertex)].position; }
    const vector3D& normal(int vertex) const { return mesh->normals[static_cast<size_t>(vertex)]; }
};

void expect_point(const vector3D& p, float x, float y, float z) {
    EXPECT_NEAR(p.x, x, 1e-4f);
    EXPECT_NEAR(p.y, y, 1e-4f);
    EXPECT_NEAR(p.z, z, 1e-4f);
}

TEST_F(skinned, AtFrameZeroTheMeshKeepsItsShape) {
    scene.render(context, 0.0);
    expect_point(at(0), 2, 0, 0);
    expect_point(at(1), 2, 1, 0);
    expect_point(at(4), 1, 0.5f, 0);
    EXPECT_NEAR(std::fabs(normal(0).z), 1.0f, 1e-4f);
}

TEST_F(skinned, VerticesFollowTheirBonesByTheirWeights) {
    scene.render(context, 1.0);  // frame 100: the arm has turned a quarter
    // A is one unit from the arm's pivot along x: a quarter turn about y takes it to z = +-1.
    const float side = at(0).z;
    expect_point(at(0), 1, 0, side);
    EXPECT_NEAR(std::fabs(side), 1.0f, 1e-4f);
    expect_point(at(1), 1, 1, side);
    expect_point(at(2), 0, 0, 0);    // on the still root
    expect_point(at(3), 0, 1, 0);    // on no bone: stays with the mesh
    // E: half its rest place (1, 0.5, 0), half where the arm takes it (1, 0.5, 0): the pivot itself.
    expect_point(at(4), 1, 0.5f, 0);

    scene.render(context, 0.5);  // frame 50: an eighth of a turn
    EXPECT_NEAR(at(0).x, 1.0f + std::cos(0.7853982f), 2e-3f);
    EXPECT_NEAR(std::fabs(at(0).z), std::sin(0.7853982f), 2e-3f);
}

TEST_F(skinned, NormalsAndFacesTurnWithTheBones) {
    scene.render(context, 1.0);
    // A and B lie on the arm alone: their normal, along z at rest, now lies along x.
    EXPECT_NEAR(std::fabs(normal(0).x), 1.0f, 1e-3f);
    EXPECT_NEAR(normal(0).z, 0.0f, 1e-3f);
    // C and D stay: their normal is still along z, unit length.
    EXPECT_NEAR(std::fabs(normal(3).z), 1.0f, 1e-3f);
    // Every face's centre is the mean of its deformed corners; the bounding sphere holds every vertex.
    for (const auto* list : {&mesh->faces, &mesh->lit_faces, &mesh->env_faces, &mesh->lit_env_faces})
        for (const face3D& f : *list)
            for (int axis = 0; axis < 3; ++axis) {
                auto c = [axis](const vector3D& v) { return axis == 0 ? v.x : axis == 1 ? v.y : v.z; };
                EXPECT_NEAR(c(f.centre), (c(f.vertices[0]->position) + c(f.vertices[1]->position) + c(f.vertices[2]->position)) / 3, 1e-4f);
            }
    for (const vertex3D& v : mesh->vertices) {
        vector3D d;
        vector_subtract(d, v.position, mesh->bounding_centre);
        EXPECT_LE(vector_length(d), mesh->bounding_radius + 1e-4f);
    }
}

TEST_F(skinned, BoundVerticesFollowTheBonesNotTheMesh) {
    // The mesh object moves 5 along x after the scene started; its bones stay. What hangs on a bone stays
    // where the bone holds it in the world (so 5 back in the mesh's own space); what hangs on no bone
    // moves with the mesh.
    mesh->local_position = {5.0f, 0.0f, 0.0f};
    scene.render(context, 0.0);
    expect_point(at(0), -3, 0, 0);
    expect_point(at(2), -5, 0, 0);
    expect_point(at(3), 0, 1, 0);
    expect_point(at(4), -4, 0.5f, 0);  // half on each bone: wholly on bones
}

}  // namespace
