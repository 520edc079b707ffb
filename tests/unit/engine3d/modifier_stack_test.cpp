// A mesh's stack of real modifiers: applied in the order opposite to the file's, one after the other,
// each frame, and drawn where the composition puts the points.
#include <gtest/gtest.h>

#include <cmath>

#include "engine3d/modifier_kinds.h"
#include "scene_fixture.h"

using namespace scene_test;

namespace {

constexpr float DEG = 0.017453292f;

Twist* quarter_twist() {
    auto* t = new Twist;
    t->angle = 90.0f * DEG;
    return t;
}

// Doubles x (only) at the top.
Taper* doubling_taper() {
    auto* t = new Taper;
    t->amount = 1.0f;
    t->effect_axis = 0;
    return t;
}

// A triangle 10 units high along y at depth 10 (the camera at -10 sees it 20 away): the top vertex
// (1, 10, 0) is what the stack moves.
struct stack_scene : testing::Test, scene_fixture {
    mesh_object* mesh = nullptr;

    void build(modifier* first_in_file, modifier* second_in_file) {
        add_camera("eye");
        const int m = add_material("m", 0);
        scene.materials[m].doubleface = 1;
        add_builtins();
        mesh = &add_object<mesh_object>("mesh");
        build_mesh(*mesh, {{1, 10, 0}, {0, 0, 0}, {-1, 0, 0}}, {{0, 1, 2, m}}, scene.materials);
        mesh->position = {0, -5, 10};
        mesh->modifiers[mesh->modifier_count++] = first_in_file;
        mesh->modifiers[mesh->modifier_count++] = second_in_file;
        init_recording();
        scene.render(context, 0.0);
    }

    // Screen position of an object-space point.
    static vector3D screen(vector3D p) {
        const float z = p.z + 10.0f + 10.0f;
        return {160.0f + 160.0f * p.x / z, 120.0f - 152.0f * (p.y - 5.0f) / z, z};
    }
};

TEST_F(stack_scene, TheLastModifierInTheFileDeformsFirst) {
    // File order: twist, then taper. Applied: the taper doubles the top's x to (2, 10, 0), then the twist
    // turns it a quarter: (0, 10, -2). The other order would turn it to (0, 10, -1) and leave it there.
    build(quarter_twist(), doubling_taper());
    ASSERT_EQ(drawn().size(), 1u);
    EXPECT_NE(dynamic_cast<Taper*>(mesh->modifiers[0]), nullptr);
    EXPECT_NE(dynamic_cast<Twist*>(mesh->modifiers[1]), nullptr);
    const vector3D top = screen({0, 10, -2});
    EXPECT_NEAR(mesh->vertices[0].screen_x, top.x, 1e-3f);
    EXPECT_NEAR(mesh->vertices[0].screen_y, top.y, 1e-3f);
    EXPECT_NEAR(mesh->vertices[0].z, top.z, 1e-4f);
}

TEST_F(stack_scene, OrderMattersForStretchAndBend) {
    // Bend first (applied second): the stretched top (1, 20, 0) is bent over the box's 10 units of
    // height, so it goes twice as far round the arc as the unstretched top would.
    auto* bend = new Bend;
    bend->angle = 90.0f * DEG;
    auto* stretch = new Stretch;
    stretch->stretch = 1.0f;
    build(bend, stretch);
    const float r = 10.0f / (90.0f * DEG);
    // y' = 20, theta = pi - 20/r = 0: x = 2r - 1·1, y = 0 - 1·0.
    const vector3D top = screen({2.0f * r - 1.0f, 0.0f, 0.0f});
    EXPECT_NEAR(mesh->vertices[0].screen_x, top.x, 1e-2f);
    EXPECT_NEAR(mesh->vertices[0].screen_y, top.y, 1e-2f);
}

TEST_F(stack_scene, EveryModifierStartsEachFrame) {
    auto* twist = quarter_twist();
    set_keys(twist->centre_track, {position_key(0, {0, 0, 0}), position_key(100, {0, 10, 0})});
    build(twist, doubling_taper());
    const float x0 = mesh->vertices[0].screen_x;
    // At frame 100 the twist's centre has moved to the top: the top is no longer turned.
    scene.render(context, 1.0);
    const vector3D top = screen({2, 10, 0});
    EXPECT_NEAR(mesh->vertices[0].screen_x, top.x, 1e-3f);
    EXPECT_NE(mesh->vertices[0].screen_x, x0);
}

}  // namespace
