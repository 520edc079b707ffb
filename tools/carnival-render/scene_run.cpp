/*
 * Loads a scene by its base path and draws it into a 320 x 240 frame of its own. Unless --unlit is
 * given, a head light is added before the scene's init, and a framing camera is added after it.
 * Each time asked for, in seconds, becomes a fraction of the scene's loop. With --at one frame
 * goes to a PNG file. Otherwise the frame plan's frames are drawn one by one: they are written
 * into --out-dir or, without it, only counted and timed by both the wall clock and the processor
 * clock.
 */
#include "scene_run.h"

#include <chrono>
#include <cmath>
#include <cstdio>
#include <ctime>
#include <filesystem>
#include <string>

#include "base/fatal_error.h"
#include "base/data_file.h"
#include "display/imagebuffer.h"
#include "engine3d/math_init.h"
#include "engine3d/scene_player.h"
#include "formats/q3d_loader.h"
#include "frame_plan.h"
#include "display/png_writer.h"
#include "raster/rasterizer.h"
#include "scene_framing.h"

namespace {

constexpr int32_t kWidth = 320;
constexpr int32_t kHeight = 240;

// The player's time window is [0, 1] over frame times 0 to frame count - 1.
double scene_fraction(const scene_player& scene, double seconds, int32_t scene_fps) {
    // Example: 101 frames give a span of 100; at --scene-fps 30, 4 s is frame time 120, which
    // wraps to 20, the fraction 0.2. A scene of one frame always gets 0.
    const double span = scene.frame_count - 1;
    if (span <= 0) return 0.0;
    return std::fmod(seconds * scene_fps, span) / span;
}

bool write_frame(const std::string& path, const imagebuffer& frame) {
    std::string error;
    if (write_png(path, frame, error)) return true;
    std::fprintf(stderr, "carnival-render: %s\n", error.c_str());
    return false;
}

}  // namespace

int run_scene(const render_options& options) {
    imagebuffer frame(kWidth, kHeight);
    draw_context context;
    set_frame(context, frame);
    math_init();

    // The loader's own message does not say which file it missed.
    const std::string q3d = options.scene + ".Q3D";
    // The file is checked before load_scene so that the message names the path that was looked
    // for.
    if (!std::filesystem::is_regular_file(find_data_file(q3d.c_str()))) {
        std::fprintf(stderr, "carnival-render: no scene file %s\n", q3d.c_str());
        return 1;
    }
    scene_player scene;
    scene.set_imagebuffer(&frame);
    const auto load_start = std::chrono::steady_clock::now();
    stop_on(load_scene(scene, options.scene.c_str()));
    scene.set_time(0, 1);
    // Order matters: the head light must exist before init, which lights materials only when the
    // scene has a light, while the framing camera needs the initialised scene.
    omni_light* head_light = options.unlit ? nullptr : add_head_light(scene);
    stop_on(scene.init(context));
    add_framing_camera(scene);
    // Before each draw the head light is moved to the camera in use at that fraction, so it lights
    // what that camera sees.
    auto render = [&](double seconds) {
        const double f = scene_fraction(scene, seconds, options.scene_fps);
        if (head_light) follow_camera(*head_light, scene, f);
        scene.render(context, f);
    };
    // Taken after loading, init and framing, so the load time reported below covers all three.
    const auto frames_start = std::chrono::steady_clock::now();
    // The machine may be shared: the processor time the frames took says more than the clock.
    const std::clock_t cpu_start = std::clock();

    if (options.at) {
        frame.clear(0);
        render(*options.at);
        return write_frame(options.output, frame) ? 0 : 1;
    }

    if (!options.out_dir.empty()) {
        std::error_code made;
        std::filesystem::create_directories(options.out_dir, made);
        if (made) {
            std::fprintf(stderr, "carnival-render: cannot create the folder %s: %s\n", options.out_dir.c_str(),
                         made.message().c_str());
            return 1;
        }
    }
    // Here --at is unset, and --from and --to are read as set; frame n is drawn at n / fps
    // seconds.
    const int64_t first = first_frame_at(*options.from, options.fps);
    const int64_t last = last_frame_by(*options.to, options.fps);
    // At least six digits, more when the last frame number needs them: 1234567 gives
    // frame_1234567.png, 42 gives frame_000042.png. A negative last counts as 0.
    const int digits = std::max<int>(6, static_cast<int>(std::to_string(std::max<int64_t>(last, 0)).size()));
    int64_t drawn = 0;
    // When first is past last, nothing is drawn and the rates below print 0.
    for (int64_t n = first; n <= last; ++n, ++drawn) {
        frame.clear(0);
        render(static_cast<double>(n) / options.fps);
        if (options.out_dir.empty()) continue;
        char name[48];
        std::snprintf(name, sizeof name, "frame_%0*lld.png", digits, static_cast<long long>(n));
        if (!write_frame((std::filesystem::path(options.out_dir) / name).string(), frame)) return 1;
    }
    const auto frames_end = std::chrono::steady_clock::now();
    const double cpu_seconds = static_cast<double>(std::clock() - cpu_start) / CLOCKS_PER_SEC;
    // Timings are printed only when no folder is written, so they cover drawing alone.
    if (options.out_dir.empty()) {
        const double load_ms = std::chrono::duration<double, std::milli>(frames_start - load_start).count();
        const double seconds = std::chrono::duration<double>(frames_end - frames_start).count();
        std::printf("scene load: %.1f ms\n", load_ms);
        std::printf("frames drawn: %lld in %.3f s: %.1f frames per second\n", static_cast<long long>(drawn), seconds,
                    seconds > 0 ? static_cast<double>(drawn) / seconds : 0.0);
        std::printf("processor time: %.3f s: %.3f ms a frame, %.1f frames a processor second\n", cpu_seconds,
                    drawn > 0 ? 1000.0 * cpu_seconds / static_cast<double>(drawn) : 0.0,
                    cpu_seconds > 0 ? static_cast<double>(drawn) / cpu_seconds : 0.0);
    }
    return 0;
}
