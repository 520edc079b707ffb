// q3d-import on a glTF model with a camera, a point light and node animation: the tracks follow the
// model's keys, exactly where the keys fall on whole frames and sampled at every frame where not.
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <sstream>

#include "test_models.h"
#include "tool_run.h"

namespace {

constexpr float kPi = 3.14159265f;

void expect_near(const vector3D& got, const vector3D& want, float tolerance = 1e-3f) {
    EXPECT_NEAR(got.x, want.x, tolerance);
    EXPECT_NEAR(got.y, want.y, tolerance);
    EXPECT_NEAR(got.z, want.z, tolerance);
}

// A spinner that moves, turns and grows on keys at whole frames (0, 1 and 2 seconds at 30 a second), a
// slider whose second key falls between frames, a rolled camera and a lamp.
void write_show(const scratch_folder& folder) {
    gltf_writer model;
    const int colour = model.material(colour_material("Gold", 1.0f, 0.8f, 0.2f));
    const int spinner = model.add_node({.name = "Spinner", .mesh = add_cube_mesh(model, "spin", 0.5f, {colour})});
    const int slider = model.add_node({.name = "Slider", .mesh = add_cube_mesh(model, "slide", 0.5f, {colour})});

    gltf_writer::node camera{.name = "Eye", .camera = model.camera(
        "{\"type\":\"perspective\",\"perspective\":{\"yfov\":0.6,\"aspectRatio\":1.5,\"znear\":0.5,\"zfar\":200}}")};
    camera.translation = std::vector<float>{0, 1, 8};
    camera.rotation = turn(0, 0, 1, 30);
    const int eye = model.add_node(camera);
    gltf_writer::node lamp{.name = "Lamp", .light = model.light(
        "{\"type\":\"point\",\"color\":[1,0.5,0.25],\"intensity\":4}")};
    lamp.translation = std::vector<float>{2, 3, 4};
    const int lamp_node = model.add_node(lamp);

    std::vector<float> quarter = turn(0, 1, 0, 90), half = turn(0, 1, 0, 180);
    std::vector<float> rotations = {0, 0, 0, 1};
    rotations.insert(rotations.end(), quarter.begin(), quarter.end());
    rotations.insert(rotations.end(), half.begin(), half.end());
    model.animation("Show", {
        {spinner, "translation", {0, 1, 2}, {0, 0, 0, 3, 0, 0, 3, 3, 0}},
        {spinner, "rotation", {0, 0.5f, 1}, rotations},
        {spinner, "scale", {0, 2}, {1, 1, 1, 2, 2, 2}},
        {slider, "translation", {0, 0.55f}, {0, 0, 0, 0, 5.5f, 0}},
    });
    model.save(folder / "show.gltf", {spinner, slider, eye, lamp_node});
}

std::string file_text(const std::string& path) {
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

class q3d_import_animation : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        folder_ = new scratch_folder;
        write_show(*folder_);
        const run_result run = run_program(Q3D_IMPORT, *folder_ / "show.gltf" + " -o " + *folder_ / "show --fps 30");
        ASSERT_EQ(run.status, 0) << run.output;
        loaded_ = new loaded_scene(*folder_ / "show");
    }
    static void TearDownTestSuite() {
        delete loaded_;
        delete folder_;
    }
    static scratch_folder* folder_;
    static loaded_scene* loaded_;
};

scratch_folder* q3d_import_animation::folder_ = nullptr;
loaded_scene* q3d_import_animation::loaded_ = nullptr;

}  // namespace

TEST_F(q3d_import_animation, FrameRangeCoversTheLastKey) {
    EXPECT_EQ(loaded_->scene.frame_count, 61);  // frames 0 to 60: two seconds at 30 a second
}

TEST_F(q3d_import_animation, KeysOnWholeFramesAreKeptAndMoveLinearly) {
    scene_object& spinner = loaded_->object("Spinner");
    ASSERT_EQ(spinner.pos_track.count, 3);
    EXPECT_EQ(spinner.pos_track.keys[1].frame, 30);
    expect_near(spinner.pos_track.keys[1].value, {3, 0, 0});
    expect_near(spinner.pos_track.keys[2].value, {3, 3, 0});

    loaded_->update(15.0f);
    expect_near(spinner.local_position, {1.5f, 0, 0});
    loaded_->update(45.0f);
    expect_near(spinner.local_position, {3, 1.5f, 0});

    // A quarter turn about y at frame 15 (half a second), an eighth at 7.5: the model's x axis turns
    // towards -z, which is the engine's +z.
    loaded_->update(15.0f);
    vector3D x;
    matrix_rotate_vector(x, spinner.rotation, {1, 0, 0});
    expect_near(x, {0, 0, 1});
    loaded_->update(7.5f);
    matrix_rotate_vector(x, spinner.rotation, {1, 0, 0});
    expect_near(x, {std::cos(kPi / 4), 0, std::sin(kPi / 4)});
    loaded_->update(60.0f);
    expect_near(spinner.accumulated_scale, {2, 2, 2});
    loaded_->update(30.0f);
    expect_near(spinner.accumulated_scale, {1.5f, 1.5f, 1.5f});
}

TEST_F(q3d_import_animation, KeysBetweenFramesAreSampledAtEveryFrame) {
    scene_object& slider = loaded_->object("Slider");
    EXPECT_EQ(slider.pos_track.count, 61);  // 0.55 s is frame 16.5: every frame, the last key held
    loaded_->update(10.0f);
    expect_near(slider.local_position, {0, 5.5f * (10.0f / 16.5f), 0});
    loaded_->update(40.0f);
    expect_near(slider.local_position, {0, 5.5f, 0});
}

TEST_F(q3d_import_animation, CameraKeepsPlaceDirectionRollFieldOfViewAndNearPlane) {
    ASSERT_EQ(loaded_->scene.cameras.size(), 1u);
    scene_camera& c = loaded_->scene.cameras[0];
    EXPECT_EQ(c.name, "Eye");
    EXPECT_NEAR(c.near_distance, 0.5f, 1e-6f);
    // glTF gives the vertical angle; the engine's vertical scale is 0.95 x 240/320 of its horizontal one.
    EXPECT_NEAR(std::tan(c.half_fov), std::tan(0.3f) * 320.0f * 0.95f / 240.0f, 1e-5f);
    c.update(0.0f);
    expect_near(c.position, {0, 1, -8});
    vector3D d;
    vector_subtract(d, c.target, c.position);
    vector_normalize(d);
    expect_near(d, {0, 0, 1});
    // Rolled 30 degrees about the model's z: up is (-sin 30, cos 30, 0), the camera's second row.
    expect_near({c.rotation.m[4], c.rotation.m[5], c.rotation.m[6]}, {-0.5f, std::sqrt(3.0f) / 2, 0});
}

TEST_F(q3d_import_animation, PointLightKeepsColourPlaceAndReach) {
    ASSERT_EQ(loaded_->scene.lights.size(), 1u);
    const omni_light& lamp = loaded_->scene.lights[0];
    // Colour x intensity (4, 2, 1): brought to (1, 0.5, 0.25) with the full-strength reach at
    // sqrt(4) = 2, past which it falls with the square of the distance.
    EXPECT_NEAR(lamp.red / LIGHT_FULL, 1.0f, 1e-6f);
    EXPECT_NEAR(lamp.green / LIGHT_FULL, 0.5f, 1e-6f);
    EXPECT_NEAR(lamp.blue / LIGHT_FULL, 0.25f, 1e-6f);
    expect_near(lamp.position, {2, 3, -4});
    EXPECT_NEAR(lamp.near_radius, 2.0f, 1e-5f);
    EXPECT_NEAR(lamp.far_radius, 2.0f, 1e-5f);
    EXPECT_EQ(lamp.flare_texture, nullptr);
    EXPECT_NE(file_text(*folder_ / "show.QXL").find("texture = \"NONE\""), std::string::npos);
}
