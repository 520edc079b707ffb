#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "import_options.h"

// What one import wrote.
struct import_summary {
    int64_t objects = 0;
    int64_t meshes = 0;  // model meshes carried
    int64_t vertices = 0;
    int64_t faces = 0;
    int materials = 0;
    int textures = 0;
    int cameras = 0;
    int lights = 0;
    int32_t last_frame = 0;
    std::vector<std::string> warnings;
    std::vector<std::string> files;  // every file written
};

// Reads the model through Assimp and writes the scene. False, with the reason in error, when the model
// cannot be read or a file cannot be written.
bool import_model(const import_options& options, import_summary& summary, std::string& error);
