#pragma once
#include <assimp/scene.h>

#include <filesystem>
#include <string>
#include <vector>

#include "import_options.h"
#include "model_space.h"

// What every part of one import shares: the model as Assimp read it, the options, the space
// conversion, where files come from and go, and the warnings gathered on the way.
struct import_context {
    const aiScene& model;
    const import_options& options;
    model_space space;
    std::filesystem::path model_folder;  // relative texture paths of the model start here
    std::filesystem::path scene_folder;  // the scene's files and its textures go here
    std::string scene_stem;              // the base path's last part, for texture file names
    bool gltf = false;                   // read from glTF, whose Assimp reader has quirks of its own
    // Read from a LightWave scene (.lws) or a 3ds Max ASCII export (.ase), whose cameras look along their
    // node's -z in Assimp's space while Assimp's readers leave the camera's default look, +z.
    bool cameras_look_down_z = false;
    std::vector<std::string> warnings;

    void warn(std::string text) { warnings.push_back(std::move(text)); }
};
