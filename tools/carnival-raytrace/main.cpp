// carnival-raytrace: ray-traces a RAY scene at chosen times of its window into PNG files, or measures
// the frames and rays per second it reaches.
#include <chrono>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "base/fatal_error.h"
#include "display/imagebuffer.h"
#include "display/png_writer.h"
#include "raytrace/ray_render_threads.h"
#include "raytrace/ray_scene.h"
#include "raytrace/ray_scene_file.h"
#include "raytrace_options.h"

namespace {

// The frame size is fixed. The benchmark line in main prints "320x240" as literal text, so
// changing these also means changing that text.
constexpr int32_t kWidth = 320;
constexpr int32_t kHeight = 240;
// Turns the scene's frame count into the window's length. For example, 61 frames give (61 - 1) /
// 30 = 2.0 s.
constexpr double kSceneFramesPerSecond = 30.0;

// Used for problems found after the command line is parsed: status 1 for the scene or files,
// status 2 for a time past the window.
[[noreturn]] void fail(int status, const std::string& text) {
    std::fprintf(stderr, "carnival-raytrace: %s\n", text.c_str());
    std::exit(status);
}

struct frame_time {
    double seconds;
    long long index;  // at the sequence's rate, from the window's start
};

// --at gives a single frame, with index 0 because only -o uses it. A sequence takes every i / fps
// inside [from, to], and the 1e-9 margins keep end points that fall on a frame despite rounding.
// For example, --from 0.5 --to 1.0 at 30 fps runs i = 15 to 30: 16 frames. With no time given, the
// whole window is taken, and a zero-length window gives just frame 0.
std::vector<frame_time> frames_asked(const raytrace_options& o, double window) {
    if (o.at) return {{*o.at, 0}};
    const double from = o.from ? *o.from : 0.0;
    const double to = o.to ? *o.to : window;
    std::vector<frame_time> frames;
    // Frame i of the rate is at i / fps seconds; those within [from, to] are taken.
    for (long long i = static_cast<long long>(std::ceil(from * o.fps - 1e-9));; ++i) {
        const double s = static_cast<double>(i) / o.fps;
        if (s > to + 1e-9) break;
        frames.push_back({s, i});
    }
    return frames;
}

// The index is padded to four digits; larger indices simply give longer names. 48 bytes hold any
// long long.
std::string frame_file(const std::string& dir, long long index) {
    char name[48];
    std::snprintf(name, sizeof name, "frame_%04lld.png", index);
    return (std::filesystem::path(dir) / name).string();
}

}  // namespace

int main(int argc, char** argv) {
    raytrace_options options;
    std::string error;
    if (!parse_raytrace_options(argc, argv, options, error)) {
        std::fprintf(stderr, "carnival-raytrace: %s\n", error.c_str());
        return 2;
    }
    if (options.help) {
        std::fputs(raytrace_usage, stdout);
        return 0;
    }

    // The one frame the scene draws into, reused for every time. It is cleared only once, here.
    imagebuffer frame(kWidth, kHeight);
    frame.clear(0);
    ray_scene scene;
    stop_on(load_ray_scene(scene, options.scene.c_str()));
    // Checked before init, because every render looks through a camera.
    if (scene.cameras.empty()) fail(1, options.scene + ".RAY: the scene has no camera to look through");
    scene.set_imagebuffer(&frame);
    scene.set_time(0.0, 1.0);
    stop_on(scene.init());

    // Frames 0 to frame_count - 1 are 1/30 s apart. A scene of one frame or none has a zero
    // window, and every time then renders at position 0.
    const double window = scene.frame_count > 1 ? (scene.frame_count - 1) / kSceneFramesPerSecond : 0.0;
    // Every time that was given is checked against the window before any tracing. The limit comes
    // from the scene, so the option parser cannot make this check.
    for (const std::optional<double>* asked : {&options.at, &options.from, &options.to}) {
        if (asked->has_value() && **asked > window + 1e-9) {
            char text[128];
            std::snprintf(text, sizeof text, "%.3f s is past the end of the scene's window (%.3f s)", **asked, window);
            fail(2, text);
        }
    }
    const std::vector<frame_time> frames = frames_asked(options, window);
    // Only --out-dir is created; the folder of an -o file has to exist already.
    if (!options.out_dir.empty()) {
        std::error_code made;
        std::filesystem::create_directories(options.out_dir, made);
        if (made) fail(1, "cannot create the folder " + options.out_dir + ": " + made.message());
    }

    // Built once, so the threads are set up only once for the whole sequence.
    ray_render_threads threads(scene, options.threads);
    ray_counts counts;
    std::chrono::steady_clock::duration traced{};
    for (const frame_time& f : frames) {
        const auto start = std::chrono::steady_clock::now();
        // render takes the time as a fraction of the window: 1.0 s in a 2.0 s window gives 0.5.
        // counts adds up over all frames.
        threads.render(window > 0.0 ? f.seconds / window : 0.0, counts);
        // Only the tracing is timed; writing the PNG is outside the measured span.
        traced += std::chrono::steady_clock::now() - start;
        std::string path;
        // -o is allowed only with --at, so this fixed path is written just once.
        if (!options.output.empty()) path = options.output;
        else if (!options.out_dir.empty()) path = frame_file(options.out_dir, f.index);
        if (!path.empty() && !write_png(path, frame, error)) fail(1, error);
    }

    // Measuring mode runs only when nothing is written. Both rates fall back to 0 when no time was
    // measured.
    if (options.output.empty() && options.out_dir.empty()) {
        const double seconds = std::chrono::duration<double>(traced).count();
        const double n = static_cast<double>(frames.size());
        std::printf("frames traced: %zu at 320x240 on %d thread%s in %.3f s: %.1f frames per second\n", frames.size(),
                    options.threads, options.threads == 1 ? "" : "s", seconds, seconds > 0 ? n / seconds : 0.0);
        std::printf("rays: %lld (%lld primary, %lld shadow, %lld reflection): %.2f million rays per second\n",
                    static_cast<long long>(counts.total()), static_cast<long long>(counts.primary),
                    static_cast<long long>(counts.shadow), static_cast<long long>(counts.reflection),
                    seconds > 0 ? static_cast<double>(counts.total()) / seconds / 1e6 : 0.0);
    }
    return 0;
}
