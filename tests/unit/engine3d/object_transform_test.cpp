/*
 * Checks update_transform after prepare on meshes and bones. The tests show how a child follows a
 * moving or turning parent in both its position and its world matrix, and that a bone ignores its
 * parent's motion. They also cover the opposite order in which meshes and bones apply scale and
 * rotation, and how a one-key position track on an object with no parent becomes its position.
 * Each object is prepared before its first update, and parents are updated before children.
 */
#include <gtest/gtest.h>

#include "support/failure_text.h"
#include "scene_fixture.h"

using namespace scene_test;

namespace {

// 90 degrees about y, as a one-key rotation track at frame 0 (axis and angle before preparation).
void quarter_turn_about_y(rotation_track& track) {
    rotation_key k;
    k.frame = 0;
    // Axis then angle in radians; 1.5707964 is pi / 2.
    k.rotation = {0.0f, 1.0f, 0.0f, 1.5707964f};
    k.angle = 1.5707964f;
    track.keys = {k};
    track.count = 1;
}

void expect_near(const vector3D& a, const vector3D& b) {
    EXPECT_NEAR(a.x, b.x, 1e-4f);
    EXPECT_NEAR(a.y, b.y, 1e-4f);
    EXPECT_NEAR(a.z, b.z, 1e-4f);
}

struct hierarchy : ::testing::Test {
    mesh_object parent;
    mesh_object child;
    bone_object bone;

    void SetUp() override {
        set_keys(parent.pos_track, {position_key(0, {0, 0, 0}), position_key(10, {10, 0, 0})});
        child.position = {1, 2, 3};
        child.parent = &parent;
        bone.position = {1, 2, 3};
        bone.parent = &parent;
        parent.child_count = 2;
        EXPECT_EQ(failure_text(parent.prepare()), "");
        EXPECT_EQ(failure_text(child.prepare()), "");
        EXPECT_EQ(failure_text(bone.prepare()), "");
    }
    // The parent goes first so the child and bone combine with its transform for the same t.
    void update(float t) {
        parent.update_transform(t);
        child.update_transform(t);
        bone.update_transform(t);
    }
};

TEST_F(hierarchy, ChildKeepsItsOffsetFromAMovingParent) {
    // 5.0 appears twice: repeating a time must give the same offset again.
    for (float t : {0.0f, 2.5f, 5.0f, 5.0f, 10.0f}) {
        update(t);
        vector3D expected;
        vector_add(expected, parent.position, {1, 2, 3});
        expect_near(child.position, expected);
        vector3D through_world;
        // The world matrix sends the child's local origin to its world position.
        matrix_transform_point(through_world, child.world, {0, 0, 0});
        expect_near(through_world, expected);
    }
    // At t = 10 the parent sits on its second key.
    EXPECT_NEAR(parent.position.x, 10.0f, 1e-4f);
}

TEST_F(hierarchy, BoneIgnoresItsParent) {
    update(10.0f);
    expect_near(bone.position, {1, 2, 3});
}

TEST(Transform, ChildTurnsWithItsParent) {
    mesh_object parent;
    mesh_object child;
    quarter_turn_about_y(parent.rot_track);
    parent.position = {5, 0, 0};
    child.position = {1, 2, 3};
    child.parent = &parent;
    parent.child_count = 1;
    EXPECT_EQ(failure_text(parent.prepare()), "");
    EXPECT_EQ(failure_text(child.prepare()), "");
    parent.update_transform(0.0f);
    child.update_transform(0.0f);
    // The quarter turn maps (x, y, z) to (z, y, -x).
    expect_near(child.position, {5 + 3, 2, -1});
    vector3D forward;
    matrix_rotate_vector(forward, child.rotation, {1, 0, 0});
    // The rotation sends the child's x axis to -z, and the inverse rotation sends it back.
    expect_near(forward, {0, 0, -1});
    matrix_rotate_vector(forward, child.inverse_rotation, {0, 0, -1});
    expect_near(forward, {1, 0, 0});
}

TEST(Transform, BoneScalesAfterTurningAMeshBefore) {
    mesh_object mesh;
    bone_object bone;
    for (scene_object* o : {static_cast<scene_object*>(&mesh), static_cast<scene_object*>(&bone)}) {
        quarter_turn_about_y(o->rot_track);
        set_keys(o->scale_track, {position_key(0, {2, 1, 1})});
        EXPECT_EQ(failure_text(o->prepare()), "");
        o->update_transform(0.0f);
        expect_near(o->accumulated_scale, {2, 1, 1});
    }
    vector3D p;
    matrix_transform_point(p, mesh.world, {1, 0, 0});  // scaled to (2,0,0), then turned
    expect_near(p, {0, 0, -2});
    matrix_transform_point(p, bone.world, {1, 0, 0});  // turned to (0,0,-1), then scaled (x only)
    expect_near(p, {0, 0, -1});
}

TEST(Transform, SingleKeyOfALoneObjectBecomesItsPosition) {
    mesh_object lone;
    set_keys(lone.pos_track, {position_key(0, {4, 5, 6})});
    EXPECT_EQ(failure_text(lone.prepare()), "");
    // The single key is moved into the position and the track emptied, so any later time, here 3,
    // gives (4, 5, 6).
    EXPECT_EQ(lone.pos_track.count, 0);
    lone.update_transform(3.0f);
    expect_near(lone.position, {4, 5, 6});
}

}  // namespace
