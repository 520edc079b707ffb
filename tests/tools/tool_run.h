#pragma once
#include <filesystem>
#include <string>

#include "display/imagebuffer.h"
#include "engine3d/scene_player.h"

// Running the tools and reading back what they write.

struct tool_result {
    int status;
    std::string output;  // stdout and stderr
};

// Runs program with the arguments (a shell command line tail), capturing its output.
tool_result run_tool(const std::string& program, const std::string& args);

// A fresh, empty folder for the running test, removed when it goes.
class scratch_folder {
public:
    scratch_folder();
    ~scratch_folder();
    scratch_folder(const scratch_folder&) = delete;
    scratch_folder& operator=(const scratch_folder&) = delete;
    const std::filesystem::path& path() const { return path_; }
    std::string operator/(const std::string& name) const { return (path_ / name).string(); }

private:
    std::filesystem::path path_;
};

// A scene loaded with load_scene and initialised as the show does, into a frame of its own.
class loaded_scene {
public:
    explicit loaded_scene(const std::string& base);

    scene_player scene;
    scene_object& object(const std::string& name);
    const material& material_named(const std::string& name) const;
    // The object's world transform at frame time t: every object updated in scene order.
    void update(float t);

private:
    imagebuffer frame_{320, 240};
    depthbuffer depth_{320, 240};
};

// The object-space point transformed by the object's world matrix.
vector3D world_point(const scene_object& o, const vector3D& p);
