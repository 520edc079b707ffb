#pragma once
#include <cstdint>
#include <string>

// What q3d-import was asked to do.
struct import_options {
    bool help = false;
    std::string model;      // the model file
    std::string base;       // -o: the scene's base path; BASE.Q3D, BASE.QXM, BASE.QXL are written
    float scale = 1.0f;     // --scale: scene units per model unit
    int32_t fps = 30;       // --fps: frames per second of the scene's animation
    int32_t animation = 0;  // --animation: which of the model's animations plays
    std::string flare;      // --flare: a picture every light shows as its flare; none: flares off
    int32_t time_limit = 50;      // --time-limit: seconds the import may take
    int32_t memory_limit = 4096;  // --memory-limit: megabytes of address space the import may take
};

// Reads the command line. On a bad one returns false with a message naming what is wrong.
bool parse_import_options(int argc, const char* const* argv, import_options& options, std::string& error);

extern const char* const import_usage;
