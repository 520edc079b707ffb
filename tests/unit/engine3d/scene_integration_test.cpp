// A scene file written chunk by chunk, loaded, and rendered: the pixels must show what the
// geometry decides.
#include <gtest/gtest.h>

#include <unistd.h>

#include <array>
#include <cmath>
#include <string>
#include <vector>

#include "support/failure_text.h"
#include "display/imagebuffer.h"
#include "engine3d/scene_player.h"
#include "formats/q3d_loader.h"
#include "formats/q3d_writer.h"
#include "raster/rasterizer.h"
#include "unit/display/picture_files.h"

namespace {

// Engine coordinates (y up) to the file's (z up): the loader exchanges y and z back.
q3d_vec file_point(float x, float y, float z) { return {x, z, y}; }

// A cube of side 2 around the origin, its sides' triangles wound so that their normals point out.
void write_cube(q3d_writer& w) {
    std::vector<std::array<float, 3>> p;
    for (int i = 0; i < 8; ++i) p.push_back({i & 1 ? 1.0f : -1.0f, i & 2 ? 1.0f : -1.0f, i & 4 ? 1.0f : -1.0f});
    const int sides[6][4] = {{0, 2, 6, 4}, {1, 5, 7, 3}, {0, 4, 5, 1}, {2, 3, 7, 6}, {0, 1, 3, 2}, {4, 6, 7, 5}};
    std::vector<q3d_face> faces;
    std::vector<q3d_texture_face> texture_faces;
    for (int s = 0; s < 6; ++s) {
        const int* q = sides[s];
        for (const auto& t : {std::array<int, 3>{q[0], q[1], q[2]}, std::array<int, 3>{q[0], q[2], q[3]}}) {
            // (a - b) x (c - b) must point away from the centre.
            float ab[3], cb[3];
            for (int k = 0; k < 3; ++k) {
                ab[k] = p[t[0]][k] - p[t[1]][k];
                cb[k] = p[t[2]][k] - p[t[1]][k];
            }
            const float n[3] = {ab[1] * cb[2] - ab[2] * cb[1], ab[2] * cb[0] - ab[0] * cb[2], ab[0] * cb[1] - ab[1] * cb[0]};
            float out = 0.0f;
            for (int k = 0; k < 3; ++k) out += n[k] * (p[t[0]][k] + p[t[2]][k]);
            const int b = out > 0.0f ? t[1] : t[2];
            const int c = out > 0.0f ? t[2] : t[1];
            faces.push_back({t[0], b, c, 1u << s});
            texture_faces.push_back({0, 1, 2, 7});
        }
    }
    std::vector<q3d_vec> vertices;
    for (const auto& v : p) vertices.push_back(file_point(v[0], v[1], v[2]));
    const q3d_uv uvs[3] = {{0.0f, 0.0f}, {0.5f, 0.0f}, {0.0f, 0.5f}};
    const q3d_material_id ids[1] = {{7, "skin"}};
    w.material_ids(ids);
    w.mesh_object("cube", "", "", file_point(0, 0, 0), file_point(0, 0, 0));
    w.mesh_vertices("cube", vertices);
    w.mesh_faces("cube", faces);
    w.texture_vertices("cube", uvs);
    w.texture_faces("cube", texture_faces);
}

// A camera that stays at one place, looking at the origin, animated until `end`.
void write_camera(q3d_writer& w, const char* name, float z, int32_t end) {
    q3d_camera c;
    c.near_distance = 1.0f;
    c.far_distance = 1000.0f;
    c.fov = 1.5707964f;  // 90 degrees, the full angle
    c.position = file_point(0, 0, z);
    c.target = file_point(0, 0, 0);
    w.camera(name, c);
    q3d_vector_key keys[2];
    keys[0].frame = 0;
    keys[0].value = c.position;
    keys[1].frame = end;
    keys[1].value = c.position;
    w.vector_track(Q3D_CAMERA_POSITION_TRACK, name, Q3D_KEYS_PLAIN, keys);
}

struct integration : ::testing::Test {
    imagebuffer frame{320, 240};
    depthbuffer depth{320, 240};
    draw_context context;
    scene_player scene;
    texture flare;
    std::vector<uint32_t> flare_pixels = std::vector<uint32_t>(16 * 16, 0x404040);
    std::string previous_folder;

    void SetUp() override {
        // The material script names its picture relative to the working folder.
        char here[4096];
        ASSERT_NE(getcwd(here, sizeof here), nullptr);
        previous_folder = here;
        const std::string folder = test_folder();
        ASSERT_EQ(chdir(folder.c_str()), 0);
        write_png("skin.png", 4, 4, std::vector<uint8_t>(4 * 4 * 3, 200));
        const std::string script = "material \"skin\" { texture = \"skin.png\"; }";
        write_file("cube.QXM", std::vector<uint8_t>(script.begin(), script.end()));

        q3d_writer w;
        w.frame_range(0, 100);
        write_cube(w);
        w.light("lamp", 1.0f, 1.0f, 1.0f, file_point(5, 0, 0));
        write_camera(w, "near", -10.0f, 50);
        write_camera(w, "far", -20.0f, 100);
        w.end();
        ASSERT_TRUE(w.save("cube.Q3D"));

        EXPECT_EQ(failure_text(load_scene(scene, "cube")), "");
        // Flares come from the light script; give the lamp a small one here.
        flare.width = 16;
        flare.height = 16;
        flare.pixels = flare_pixels.data();
        ASSERT_EQ(scene.lights.size(), 1u);
        scene.lights[0].flare_texture = &flare;
        scene.lights[0].flare_scale_x = scene.lights[0].flare_scale_y = 20.0f;

        set_target(context.raster, frame, depth);
        scene.set_imagebuffer(&frame);
        scene.set_time(0.0, 1.0);
        EXPECT_EQ(failure_text(scene.init(context)), "");
    }
    void TearDown() override { ASSERT_EQ(chdir(previous_folder.c_str()), 0); }

    uint32_t at(int x, int y) const { return frame.pixels[y * frame.width + x]; }
    void render(double t) {
        frame.clear(0);
        scene.render(context, t);
    }
};

TEST_F(integration, FrontOfTheCubeLandsWhereItsCornersProject) {
    render(0.25);  // frame 25: the camera "near", 9 units from the cube's front side
    ASSERT_EQ(scene.camera->name, "near");
    // The front side spans 160 +- 160/9 across and 120 +- 0.95*160/9 down.
    for (auto [x, y] : {std::pair{160, 120}, {144, 105}, {176, 135}}) EXPECT_NE(at(x, y), 0u) << x << "," << y;
    for (auto [x, y] : {std::pair{140, 120}, {180, 120}, {160, 101}, {160, 139}}) EXPECT_EQ(at(x, y), 0u) << x << "," << y;
}

TEST_F(integration, FartherCameraTakesOverWhenTheFirstHasEnded) {
    render(0.75);  // frame 75
    ASSERT_EQ(scene.camera->name, "far");
    // 19 units away: 160 +- 8.4.
    EXPECT_NE(at(160, 120), 0u);
    EXPECT_NE(at(152, 120), 0u);
    EXPECT_EQ(at(148, 120), 0u);
    EXPECT_EQ(at(172, 120), 0u);
}

TEST_F(integration, FlareAddsLightAtTheLampsProjection) {
    render(0.25);
    // The lamp at x = 5, 10 units ahead: 160 + 5 * 160 / 10 = 240 across; the quad is
    // 0.5 * 20 * 16 / (10 - 1 + 1) = 16 pixels on each side.
    EXPECT_EQ(at(240, 120), 0x404040u);
    EXPECT_EQ(at(230, 110), 0x404040u);
    EXPECT_EQ(at(260, 120), 0u);
    EXPECT_EQ(at(240, 140), 0u);
}

TEST_F(integration, LitSideFacingTheLampIsBrighterThanTheOthers) {
    // From far up and to the right, the camera sees the top, the front and the lamp's side (+x).
    scene_camera& c = scene.cameras[1];
    c.position = {6, 6, -6};
    c.position_track.count = 0;
    render(0.75);
    auto brightness = [](uint32_t p) { return ((p >> 16) & 255) + ((p >> 8) & 255) + (p & 255); };
    // The +x side projects right of the centre line, the front side (z = -1) left of it.
    const uint32_t right_side = brightness(at(175, 125));
    const uint32_t front_side = brightness(at(150, 125));
    EXPECT_GT(right_side, 0u);
    EXPECT_GT(front_side, 0u);
    EXPECT_GT(right_side, front_side);
}

}  // namespace
