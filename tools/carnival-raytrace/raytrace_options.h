#pragma once
#include <cstdint>
#include <optional>
#include <string>

// What carnival-raytrace was asked to do. Times are seconds from the start of the scene's window.
struct raytrace_options {
    bool help = false;
    std::string scene;               // base path, as load_ray_scene takes it
    std::optional<double> at;        // --at: one frame ...
    std::string output;              // -o: ... written here
    std::optional<double> from, to;  // --from/--to: a sequence ...
    std::string out_dir;             // --out-dir: ... written here
    int32_t fps = 30;                // frames per second of a sequence
    int32_t threads = 1;
};

// Reads the command line. On a bad one returns false with a message naming what is wrong.
bool parse_raytrace_options(int argc, const char* const* argv, raytrace_options& options, std::string& error);

extern const char* const raytrace_usage;
