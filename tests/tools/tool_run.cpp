#include "tool_run.h"

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fstream>
#include <sstream>

#include "engine3d/math_init.h"
#include "formats/q3d_loader.h"
#include "raster/rasterizer.h"

namespace fs = std::filesystem;

tool_result run_tool(const std::string& program, const std::string& args) {
    const fs::path log = fs::temp_directory_path() / ("carnival_tool_" + std::to_string(::getpid()) + ".log");
    const std::string command = program + " " + args + " > " + log.string() + " 2>&1";
    const int raw = std::system(command.c_str());
    std::ifstream in(log);
    std::stringstream text;
    text << in.rdbuf();
    fs::remove(log);
    return {WIFEXITED(raw) ? WEXITSTATUS(raw) : -1, text.str()};
}

scratch_folder::scratch_folder() {
    // Made by a test, or by a suite's set-up, where there is no current test yet.
    const ::testing::UnitTest& unit = *::testing::UnitTest::GetInstance();
    const auto* test = unit.current_test_info();
    const auto* suite = unit.current_test_suite();
    const std::string owner = test ? std::string(test->test_suite_name()) + "_" + test->name()
                                   : std::string(suite ? suite->name() : "suite");
    path_ = fs::temp_directory_path() / ("carnival_tools_" + std::to_string(::getpid()) + "_" + owner);
    fs::remove_all(path_);
    fs::create_directories(path_);
}

scratch_folder::~scratch_folder() {
    std::error_code ignored;
    fs::remove_all(path_, ignored);
}

loaded_scene::loaded_scene(const std::string& base) {
    set_target(frame_, depth_);
    math_init();
    scene.set_imagebuffer(&frame_);
    load_scene(scene, base.c_str());
    scene.set_time(0, 1);
    scene.init();
}

scene_object& loaded_scene::object(const std::string& name) {
    scene_object* o = scene.find_object(name.c_str());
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
