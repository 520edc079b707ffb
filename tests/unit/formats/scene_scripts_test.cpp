// load_scene runs the light and dummy scripts after the binary file, finds every picture the scripts
// name beside the scene from any working directory, and the lights' flares reach the picture.
#include <gtest/gtest.h>

#include <filesystem>
#include <numbers>
#include <string>

#include "support/failure_text.h"
#include "display/imagebuffer.h"
#include "engine3d/math_init.h"
#include "engine3d/scene_player.h"
#include "formats/q3d_loader.h"
#include "formats/q3d_writer.h"
#include "raster/rasterizer.h"
#include "scene_files.h"

using namespace scene_files;
namespace fs = std::filesystem;

namespace {

// A light, a dummy and a textured mesh; the camera at the origin looks along the file's +y (z is up),
// with a right-angled field of view, so a point 100 ahead and 25 to the right is 25 * 160 / 100
// pixels right of the centre.
void write_scene(const std::string& base, float light_x) {
    q3d_writer w;
    w.frame_range(0, 100);
    w.material_ids(std::vector<q3d_material_id>{{0, "paint"}});
    w.mesh_object("box", "", "paint", {}, {});
    w.dummy_object("glow", 0, "", {0, -300, 0}, {});  // behind the camera: only the lamp shows
    w.light("lamp", 1.0f, 1.0f, 1.0f, {light_x, 100, 0});
    q3d_camera c;
    c.near_distance = 1.0f;
    c.far_distance = 1000.0f;
    c.fov = std::numbers::pi_v<float> / 2;
    c.target = {0, 100, 0};
    w.camera("eye", c);
    w.end();
    ASSERT_TRUE(w.save((base + ".Q3D").c_str()));
}

// The scene's folder with the binary file, the three scripts and their pictures, named relatively.
std::string write_scene_folder(const std::string& folder, const std::string& flare = "flare.png",
                               float light_x = 0.0f) {
    const std::string base = folder + "/scene";
    write_scene(base, light_x);
    write_flat_png(folder + "/paint.png", 4, 4, 0x010203);
    write_flat_png(folder + "/flare.png", 4, 4, 0x402000);
    write_flat_pcx(folder + "/glow.pcx", 8, 8, 0x203040);
    write_text(base + ".QXM", "material \"paint\" { texture = \"paint.png\"; }");
    write_text(base + ".QXL", "light \"lamp\" {\n  texture = \"" + flare +
                                  "\"; // a lamp\n  scale_x = \"100\"; scale_y = \"100\";\n  near_radius = \"220\";\n}");
    write_text(base + ".QXD", "dummy \"glow\" { texture = \"glow.pcx\"; scale_y = \"80\"; }");
    return base;
}

void expect_scripts_applied(const scene_player& scene) {
    ASSERT_EQ(scene.material_count, 1);
    ASSERT_NE(scene.materials[0].texture, nullptr);
    EXPECT_EQ(scene.materials[0].texture->pixels[0], 0x010203u);
    ASSERT_EQ(scene.lights.size(), 1u);
    const omni_light& lamp = scene.lights[0];
    ASSERT_NE(lamp.flare_texture, nullptr);
    EXPECT_EQ(lamp.flare_texture->pixels[15], 0x402000u);
    EXPECT_EQ(lamp.flare_scale_x, 100.0f);
    EXPECT_EQ(lamp.near_radius, 220.0f);
    EXPECT_EQ(lamp.far_radius, 50000.0f);
    ASSERT_EQ(scene.objects.size(), 2u);
    const scene_object& glow = *scene.objects[1];
    ASSERT_NE(glow.flare_texture, nullptr);
    EXPECT_EQ(glow.flare_texture->width, 8);
    EXPECT_EQ(glow.flare_texture->pixels[0], 0x203040u);
    EXPECT_EQ(glow.flare_scale_x, 160.0f);
    EXPECT_EQ(glow.flare_scale_y, 80.0f);
}

TEST(scene_scripts, LightAndDummyScriptsFollowTheBinaryFile) {
    const std::string base = write_scene_folder(test_folder());
    scene_player scene;
    EXPECT_EQ(failure_text(load_scene(scene, base.c_str())), "");
    expect_scripts_applied(scene);
}

TEST(scene_scripts, MissingOptionalScriptsAreNoError) {
    const std::string base = write_scene_folder(test_folder());
    fs::remove(base + ".QXL");
    fs::remove(base + ".QXD");
    scene_player scene;
    EXPECT_EQ(failure_text(load_scene(scene, base.c_str())), "");
    ASSERT_EQ(scene.lights.size(), 1u);
    EXPECT_EQ(scene.lights[0].flare_texture, nullptr);
    EXPECT_EQ(scene.lights[0].flare_scale_x, 160.0f);
    EXPECT_EQ(scene.objects[1]->flare_texture, nullptr);
}

// Pictures are found beside the scene, not in the working directory: with the base path absolute or
// relative to the working directory, from a folder without any picture, and from the scene's own.
TEST(scene_scripts, LoadsFromAnyWorkingDirectory) {
    const fs::path folder = test_folder();
    const fs::path scenes = folder / "show" / "Data";
    fs::create_directories(scenes);
    fs::create_directories(folder / "elsewhere");
    write_scene_folder(scenes.string());
    // A base path longer than 51 characters, as the Data folder beside the program often has.
    const fs::path deep = folder / std::string(60, 'd');
    fs::create_directories(deep);
    write_scene_folder(deep.string());
    struct { fs::path working; std::string base; } cases[] = {
        {folder / "elsewhere", (scenes / "scene").string()},
        {folder, "show/Data/scene"},
        {scenes, "scene"},
        {folder / "elsewhere", "../show/Data/scene"},
        {"/", (deep / "scene").string()},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.working.string() + " + " + c.base);
        working_directory here(c.working);
        scene_player scene;
        EXPECT_EQ(failure_text(load_scene(scene, c.base.c_str())), "");
        expect_scripts_applied(scene);
    }
}

TEST(scene_scripts, MissingPicturesAreFatal) {
    const std::string folder = test_folder();
    const std::string base = write_scene_folder(folder);
    fs::remove(folder + "/flare.png");
    scene_player scene;
    EXPECT_TRUE(fails_with(load_scene(scene, base.c_str()), "QXL script loader error: texture\\(flare\\) file not found!"));
    write_flat_png(folder + "/flare.png", 4, 4, 0x402000);
    fs::remove(folder + "/glow.pcx");
    EXPECT_TRUE(fails_with(load_scene(scene, base.c_str()), "QXD script loader error: texture\\(flare\\) file not found!"));
}

// The lamp's flare is added to the picture around the lamp's projected point, and nowhere else.
TEST(scene_scripts, LightFlareAddsLightWhereTheLampIs) {
    struct { const char* flare; float light_x; int centre_x; } cases[] = {
        {"flare.png", 0.0f, 160},
        {"flare.png", 25.0f, 200},
        {"NONE", 25.0f, 200},
    };
    constexpr uint32_t background = 0x101010;
    for (auto c : cases) {
        SCOPED_TRACE(std::string(c.flare) + " at x " + std::to_string(c.light_x));
        const std::string base = write_scene_folder(test_folder(), c.flare, c.light_x);
        imagebuffer frame(320, 240);
        depthbuffer depth(320, 240);
        draw_context context;
        set_target(context.raster, frame, depth);
        scene_player scene;
        scene.set_imagebuffer(&frame);
        EXPECT_EQ(failure_text(load_scene(scene, base.c_str())), "");
        scene.set_time(0, 1);
        EXPECT_EQ(failure_text(scene.init(context)), "");
        math_init();
        frame.clear(background);
        scene.render(context, 0.0);

        const bool flared = std::string(c.flare) != "NONE";
        EXPECT_EQ(frame.pixels[120 * 320 + c.centre_x], flared ? 0x503010u : background);
        // 100 ahead with near 1, a 4-pixel flare at scale 100 reaches 0.5 * 100 * 4 / 100 = 2 pixels.
        int changed = 0;
        for (int y = 0; y < 240; ++y)
            for (int x = 0; x < 320; ++x) {
                if (frame.pixels[y * 320 + x] == background) continue;
                ++changed;
                EXPECT_LE(std::abs(x - c.centre_x), 2) << x << ", " << y;
                EXPECT_LE(std::abs(y - 120), 2) << x << ", " << y;
            }
        EXPECT_EQ(changed > 0, flared);
    }
}

}  // namespace
