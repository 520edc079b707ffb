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
    std::string video;                // --video: the frames from --from (default 0) with the music ...
    int32_t scale = 1;                // --scale: ... enlarged this many times
    std::string wav;                  // --wav: the music alone
    int32_t fps = 60;
    std::string data_dir;             // --data; empty: the Data folder beside the program
};

// Whether the run records a video or a soundtrack.
bool capturing(const render_options& options);

// Reads the command line. On a bad one returns false with a message naming what is wrong.
bool parse_render_options(int argc, const char* const* argv, render_options& options, std::string& error);

extern const char* const render_usage;
