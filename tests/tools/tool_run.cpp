/*
 * Loads a scene file into a scene_player that has a 320x240 frame and draw context of its own. It
 * then offers lookups by name and per-time transform updates for tests of the tools' output.
 */
#include "tool_run.h"

#include <stdexcept>

#include "failure_text.h"
#include "engine3d/math_init.h"
#include "formats/q3d_loader.h"
#include "raster/rasterizer.h"

namespace fs = std::filesystem;

loaded_scene::loaded_scene(const std::string& base) {
    set_frame(context_, frame_);
    math_init();
    scene.set_imagebuffer(&frame_);
    // Load and init failures become gtest failures through failure_text rather than exceptions, so
    // the constructor always finishes.
    EXPECT_EQ(failure_text(load_scene(scene, base.c_str())), "");
    scene.set_time(0, 1);
    EXPECT_EQ(failure_text(scene.init(context_)), "");
}

scene_object& loaded_scene::object(const std::string& name) {
    scene_object* o = scene.find_object(name.c_str());
    // A missing name throws instead of returning null, so a test fails with the name in the
    // message.
    if (!o) throw std::runtime_error("no object " + name);
    return *o;
}

const material& loaded_scene::material_named(const std::string& name) const {
    for (int i = 0; i < scene.material_count; ++i)
        if (scene.materials[static_cast<std::size_t>(i)].name == name) return scene.materials[static_cast<std::size_t>(i)];
    throw std::runtime_error("no material " + name);
}

void loaded_scene::update(float t) {
    for (auto& o : scene.objects) o->update_transform(t);
}

vector3D world_point(const scene_object& o, const vector3D& p) {
    vector3D out;
    matrix_transform_point(out, o.world, p);
    return out;
}
