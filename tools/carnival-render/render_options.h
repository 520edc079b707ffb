#pragma once
#include <cstdint>
#include <optional>
#include <string>

// What carnival-render was asked to do. Times are seconds from the start of the show.
struct render_options {
    bool help = false;
    std::optional<double> at;         // --at: one frame ...
    std::string output;               // -o: ... written here
    std::optional<double> from, to;   // --from/--to: a sequence ...
    std::string out_dir;              // --out-dir: ... written here; none: only counted
    std::optional<double> ending_at;  // --ending-at: Esc is pressed then
    int32_t fps = 60;
    std::string data_dir;             // --data; empty: the Data folder beside the program
    // A scene alone instead of the show (scene_run.h): --scene names its base path, --at and --from/--to
    // are then seconds of the scene's own time, whose frames run at --scene-fps a second.
    std::string scene;
    int32_t scene_fps = 30;

    bool scene_mode() const { return !scene.empty(); }
};

// Reads the command line. On a bad one returns false with a message naming what is wrong.
bool parse_render_options(int argc, const char* const* argv, render_options& options, std::string& error);

extern const char* const render_usage;
