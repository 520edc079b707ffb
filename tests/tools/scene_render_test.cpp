// carnival-render --scene on an imported cube: through the model's camera the cube's sides land on the
// pixels the camera's field of view puts them on, and its animation turns it; without a camera, one is
// made that shows the whole cube.
#include <gtest/gtest.h>

#include <cmath>

#include "display/texture.h"
#include "test_models.h"
#include "tool_run.h"

namespace {

constexpr uint32_t kFront = 0xC08040;  // the side facing the model's +z
constexpr uint32_t kRight = 0x40C080;  // +x
constexpr uint32_t kBlack = 0x000000;

// A cube of side 2 at the origin with a colour a side; it turns a quarter round -y over the first second
// and holds still for the next.
// The camera (when wanted) stands at z = 5 looking down -z, with tan(yfov / 2) = 1/2.
void write_cube(const scratch_folder& folder, bool with_camera) {
    gltf_writer model;
    const float front[3] = {0xC0 / 255.0f, 0x80 / 255.0f, 0x40 / 255.0f};
    const float right[3] = {0x40 / 255.0f, 0xC0 / 255.0f, 0x80 / 255.0f};
    const int f = model.material(colour_material("Front", front[0], front[1], front[2]));
    const int r = model.material(colour_material("Right", right[0], right[1], right[2]));
    const int o = model.material(colour_material("Other", 0.25f, 0.25f, 0.25f));
    const int cube = model.add_node({.name = "Cube", .mesh = add_cube_mesh(model, "cube", 1.0f, {f, o, r, o, o, o})});
    std::vector<int> roots = {cube};
    if (with_camera) {
        gltf_writer::node eye{.name = "Eye", .camera = model.camera(
            "{\"type\":\"perspective\",\"perspective\":{\"yfov\":0.927295218,\"znear\":0.5,\"zfar\":100}}")};
        eye.translation = std::vector<float>{0, 0, 5};
        roots.push_back(model.add_node(eye));
    }
    // The scene loops over its frames, its last being the first of the next turn: the quarter turn is
    // held for a second so that frame 30 shows it.
    std::vector<float> rotations = {0, 0, 0, 1};
    const std::vector<float> quarter = turn(0, 1, 0, -90);  // +x turns towards +z, the camera
    rotations.insert(rotations.end(), quarter.begin(), quarter.end());
    rotations.insert(rotations.end(), quarter.begin(), quarter.end());
    model.animation("Turn", {{cube, "rotation", {0, 1, 2}, rotations}});
    model.save(folder / "cube.gltf", roots);
}

struct rendered {
    texture picture;
    uint32_t at(int x, int y) const { return picture.pixels[y * picture.width + x] & 0xFFFFFF; }
};

void render(const scratch_folder& folder, const std::string& args, rendered& out) {
    const std::string png = folder / "frame.png";
    std::filesystem::remove(png);
    // Unlit: the sides show their own colours, unchanged by a light's angle.
    const run_result run = run_program(CARNIVAL_RENDER, "--scene " + folder / "cube" + " --unlit " + args + " -o " + png);
    ASSERT_EQ(run.status, 0) << run.output;
    ASSERT_EQ(out.picture.load(png.c_str(), 2, "missing").message, "");
    ASSERT_EQ(out.picture.width, 320);
    ASSERT_EQ(out.picture.height, 240);
}

struct expected_pixel {
    int x, y;
    uint32_t colour;
};

}  // namespace

TEST(scene_render, ImportedCubeThroughItsCameraGivesItsPixels) {
    scratch_folder folder;
    write_cube(folder, true);
    const run_result run = run_program(Q3D_IMPORT, folder / "cube.gltf" + " -o " + folder / "cube");
    ASSERT_EQ(run.status, 0) << run.output;

    // The front side is 4 units ahead. Vertically 120 pixels stand for tan(yfov / 2) = 1/2, so its
    // edges at y = +-1 are 60 pixels from the centre: rows 60 to 180. The engine's horizontal scale is
    // 1/0.95 of its vertical one: columns 160 -+ 63.2. Nothing else of the cube shows, unlit.
    rendered still;
    render(folder, "--at 0", still);
    const expected_pixel at_rest[] = {
        {160, 120, kFront}, {160, 63, kFront}, {160, 177, kFront}, {100, 120, kFront}, {220, 120, kFront},
        {100, 63, kFront},  {220, 177, kFront}, {160, 57, kBlack}, {160, 183, kBlack}, {94, 120, kBlack},
        {226, 120, kBlack}, {0, 0, kBlack},     {319, 239, kBlack},
    };
    for (const expected_pixel& p : at_rest)
        EXPECT_EQ(still.at(p.x, p.y), p.colour) << "at (" << p.x << ", " << p.y << ")";

    // At one second, frame 30, the cube has turned a quarter round y: its +x side faces the camera.
    rendered turned;
    render(folder, "--at 1", turned);
    for (const expected_pixel& p : at_rest)
        EXPECT_EQ(turned.at(p.x, p.y), p.colour == kFront ? kRight : p.colour) << "at (" << p.x << ", " << p.y << ")";
    // --scene-fps 60 reaches frame 30 at half a second.
    rendered faster;
    render(folder, "--at 0.5 --scene-fps 60", faster);
    EXPECT_EQ(faster.at(160, 120), kRight);
}

TEST(scene_render, SceneWithoutCameraIsFramed) {
    scratch_folder folder;
    write_cube(folder, false);
    const run_result run = run_program(Q3D_IMPORT, folder / "cube.gltf" + " -o " + folder / "cube");
    ASSERT_EQ(run.status, 0) << run.output;
    rendered framed;
    render(folder, "--at 0", framed);
    // The cube fills the middle, the edges of the picture stay clear.
    EXPECT_NE(framed.at(160, 120), kBlack);
    int rows_touched = 0;
    for (int y = 0; y < 240; ++y) {
        bool any = false;
        for (int x = 0; x < 320; ++x) any |= framed.at(x, y) != kBlack;
        rows_touched += any;
        if (y == 0 || y == 239) {
            EXPECT_FALSE(any) << "row " << y;
        }
    }
    EXPECT_GT(rows_touched, 120);
    for (int y = 0; y < 240; ++y) {
        EXPECT_EQ(framed.at(0, y), kBlack);
        EXPECT_EQ(framed.at(319, y), kBlack);
    }
}

TEST(scene_render, RefusesAMissingScene) {
    scratch_folder folder;
    const run_result run = run_program(CARNIVAL_RENDER, "--scene " + folder / "none" + " --at 0 -o " + folder / "x.png");
    EXPECT_EQ(run.status, 1) << run.output;
    EXPECT_NE(run.output.find("no scene file " + folder / "none.Q3D"), std::string::npos) << run.output;
}
