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
    // The effect gallery (effect_gallery.h): --effects lists it, --effect renders one effect at --at or
    // from --from to --to, --effect-sheet draws them all into one picture; --source replaces the show's
    // frames as the picture the effects work on.
    bool list_effects = false;
    std::string effect;
    std::string effect_sheet;
    std::string source;

    bool gallery() const { return list_effects || !effect.empty() || !effect_sheet.empty(); }
    // A scene alone instead of the show (scene_run.h): --scene names its base path, --at and --from/--to
    // are then seconds of the scene's own time, whose frames run at --scene-fps a second.
    std::string scene;
    int32_t scene_fps = 30;
    bool unlit = false;  // --unlit: no light for a scene without one

    bool scene_mode() const { return !scene.empty(); }
    // --legibility: plays the loop and reports how well every scroller row reads (legibility.h).
    bool legibility = false;
};

// Whether the run records a video or a soundtrack.
bool capturing(const render_options& options);

// Reads the command line. On a bad one returns false with a message naming what is wrong.
bool parse_render_options(int argc, const char* const* argv, render_options& options, std::string& error);

extern const char* const render_usage;
