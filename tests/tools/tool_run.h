#pragma once
#include <filesystem>
#include <string>

#include "display/imagebuffer.h"
#include "engine3d/scene_player.h"
#include "program_run.h"

// Reading back what the tools write (programs are run with run_program).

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
    draw_context context_;
};

// The object-space point transformed by the object's world matrix.
vector3D world_point(const scene_object& o, const vector3D& p);
