// Lights q3d-import carries as the engine's point lights, and the light carnival-render --scene gives a
// scene that brings none.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <set>

#include "display/texture.h"
#include "test_models.h"
#include "tool_run.h"

TEST(q3d_import_lights, DirectionalAndSpotLightsBecomePointLightsNamedInWarnings) {
    scratch_folder folder;
    gltf_writer model;
    const int paint = model.material(colour_material("Paint", 0.8f, 0.8f, 0.8f));
    const int cube = model.add_node({.name = "Cube", .mesh = add_cube_mesh(model, "cube", 1.0f, {paint, paint, paint, paint, paint, paint})});
    // The sun shines along its node's -z, turned a quarter round x: straight down, along the model's -y.
    gltf_writer::node sun{.name = "Sun", .light = model.light("{\"type\":\"directional\",\"color\":[1,0.5,0.25],\"intensity\":1}")};
    sun.rotation = turn(1, 0, 0, -90);
    gltf_writer::node spot{.name = "Spot", .light = model.light("{\"type\":\"spot\",\"color\":[1,1,1],\"intensity\":1,\"spot\":{\"outerConeAngle\":0.6}}")};
    spot.translation = std::vector<float>{0, 0, 4};
    model.save(folder / "lit.gltf", {cube, model.add_node(sun), model.add_node(spot)});

    const run_result run = run_program(Q3D_IMPORT, folder / "lit.gltf" + " -o " + folder / "lit");
    ASSERT_EQ(run.status, 0) << run.output;
    EXPECT_NE(run.output.find("light \"Sun\": a directional light, carried as a far point light in its direction"), std::string::npos) << run.output;
    EXPECT_NE(run.output.find("light \"Spot\": a spot light, carried as a point light"), std::string::npos) << run.output;

    loaded_scene loaded(folder / "lit");
    ASSERT_EQ(loaded.scene.lights.size(), 2u);
    const omni_light& sun_light = loaded.scene.lights[0].name == "Sun" ? loaded.scene.lights[0] : loaded.scene.lights[1];
    // High above the cube (radius sqrt 3), its rays crossing it nearly parallel, at full colour.
    const vector3D& p = sun_light.position;
    const float distance = std::sqrt(p.x * p.x + p.y * p.y + p.z * p.z);
    EXPECT_GT(distance, 100.0f * std::sqrt(3.0f));
    EXPECT_NEAR(p.y / distance, 1.0f, 1e-3f);
    EXPECT_NEAR(sun_light.red, LIGHT_FULL, 1.0f);
    EXPECT_NEAR(sun_light.green, 0.5f * LIGHT_FULL, 1.0f);
    EXPECT_GE(sun_light.near_radius, distance + 2.0f);
}

TEST(scene_render, ASceneWithoutLightOrCameraIsDrawnShaded) {
    // The same cube as it stands, and a hundred times as large under a node that scales it back down,
    // as a model in centimetres arrives: the engine lights it in its own space.
    struct sized {
        float half, scale;
    };
    for (const sized& s : {sized{1.0f, 1.0f}, sized{100.0f, 0.01f}}) {
        SCOPED_TRACE(s.scale);
        scratch_folder folder;
        gltf_writer model;
        const int paint = model.material(colour_material("Paint", 0.8f, 0.8f, 0.8f));
        const int cube = model.add_node({.name = "Cube", .mesh = add_cube_mesh(model, "cube", s.half, {paint, paint, paint, paint, paint, paint})});
        gltf_writer::node units{.name = "Units", .children = {cube}};
        units.scale = std::vector<float>{s.scale, s.scale, s.scale};
        model.save(folder / "cube.gltf", {model.add_node(units)});
        ASSERT_EQ(run_program(Q3D_IMPORT, folder / "cube.gltf" + " -o " + folder / "cube").status, 0);
        const std::string png = folder / "frame.png";
        const run_result render = run_program(CARNIVAL_RENDER, "--scene " + folder / "cube" + " --at 0 -o " + png);
        ASSERT_EQ(render.status, 0) << render.output;
        texture frame;
        ASSERT_EQ(frame.load(png.c_str(), 2, "missing").message, "");
        // Unlit, the one-colour cube would be a flat silhouette of one colour; lit from the framing camera
        // its three visible sides differ, and each darkens away from the light, from near full strength.
        std::set<uint32_t> colours;
        uint32_t brightest = 0;
        for (int32_t p = 0; p < frame.count; ++p) {
            colours.insert(frame.pixels[p] & 0xFFFFFF);
            brightest = std::max(brightest, frame.pixels[p] & 0xFF);
        }
        colours.erase(0);
        EXPECT_GT(colours.size(), 8u);
        EXPECT_GT(brightest, 128u);
    }
}
