// carnival-render: the show without a window or sound device, frame for frame as playback at a fixed
// rate draws it, writing the frames asked for as PNG files or as a video with the music, the music alone,
// or counting the frame rate reached.
#include <chrono>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>

#include "base/fatal_error.h"
#include "app/headless_platform.h"
#include "app/headless_run.h"
#include "app/intro.h"
#include "base/program_folder.h"
#include "display/png_writer.h"
#include "frame_plan.h"
#include "gallery_run.h"
#include "legibility.h"
#include "render_options.h"
#include "scene_run.h"
#include "show_capture.h"

namespace {

// The caller passes the digit count from frame_name_digits, so every file of a run has the same
// width.
std::string frame_file(const render_options& o, int32_t digits, int64_t index) {
    char name[48];
    std::snprintf(name, sizeof name, "frame_%0*lld.png", digits, static_cast<long long>(index));
    return (std::filesystem::path(o.out_dir) / name).string();
}

// Exits with status 1, the status the usage text gives for a file that cannot be written.
[[noreturn]] void fail(const std::string& text) {
    std::fprintf(stderr, "carnival-render: %s\n", text.c_str());
    std::exit(1);
}

// Plays one pass of the loop and prints how well every scroller row reads.
int run_legibility(const render_options& options) {
    headless_platform platform(options.fps);
    intro_settings settings;
    settings.data_dir = options.data_dir.empty() ? default_data_dir() : options.data_dir;
    settings.sound_off = true;
    loaded_show loaded = intro_load(platform, settings);
    stop_on(loaded.report);
    const std::unique_ptr<intro_show> show = std::move(loaded.show);
    // This rounded-up count of one loop's frames both reserves room and bounds the loop; a
    // 90-second loop at 60 fps gives 5400.
    const int64_t frames = static_cast<int64_t>(std::ceil(show->programme.loop_seconds * options.fps));
    std::vector<row_legibility> rows = legibility_rows(*show, frames);
    for (int64_t i = 0; i < frames; ++i) {
        // The time is read before intro_frame advances it, so each ratio is filed under the time
        // of the frame just drawn.
        const double t = show->demo_time;
        intro_frame(*show);
        measure_legibility(*show, t, rows);
        // Demo time reaching 1.0 marks one full pass, which can come before the frame count runs
        // out.
        if (show->demo_time >= 1.0) break;
    }
    std::fputs(legibility_report(std::move(rows)).c_str(), stdout);
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    render_options options;
    std::string error;
    // A bad command line exits 2. --help prints the usage and exits 0, since parsing stops at it
    // before any check.
    if (!parse_render_options(argc, argv, options, error)) {
        std::fprintf(stderr, "carnival-render: %s\n", error.c_str());
        return 2;
    }
    if (options.help) {
        std::fputs(render_usage, stdout);
        return 0;
    }
    // Scene, legibility and gallery runs handle their own options and output; only the show modes
    // go past here.
    if (options.scene_mode()) return run_scene(options);
    if (options.legibility) return run_legibility(options);
    if (options.gallery()) return run_gallery(options);

    const frame_plan plan = plan_frames(options);
    const int32_t digits = frame_name_digits(plan, options);
    if (!options.out_dir.empty()) {
        std::error_code made;
        std::filesystem::create_directories(options.out_dir, made);
        if (made) fail("cannot create the folder " + options.out_dir + ": " + made.message());
    }

    headless_platform platform(options.fps);
    int64_t written = 0;
    if (!capturing(options)) {
        // No PNG sink is set when capturing. Frames outside the written range are drawn but
        // dropped here.
        platform.set_frame_sink([&](const imagebuffer& frame, int64_t index) {
            if (index < plan.first_written || index > plan.last_written) return;
            // With --at, first_written equals last_written, so only that one frame goes to -o.
            const std::string path = options.at ? options.output : frame_file(options, digits, index);
            std::string write_error;
            if (!write_png(path, frame, write_error)) fail(write_error);
            ++written;
        });
    }

    intro_settings settings;
    settings.data_dir = options.data_dir.empty() ? default_data_dir() : options.data_dir;
    const auto load_start = std::chrono::steady_clock::now();
    loaded_show loaded = intro_load(platform, settings);
    stop_on(loaded.report);
    const std::unique_ptr<intro_show> show = std::move(loaded.show);
    // A capture writes through show_capture and prints no frame rate.
    if (capturing(options)) {
        show_capture capture(platform, plan, options);
        if (!capture.start(settings.width, settings.height, error)) fail(error);
        run_headless_show(platform, *show, plan.last_drawn, plan.ending_frame);
        if (!capture.finish(error)) fail(error);
        return 0;
    }
    const auto frames_start = std::chrono::steady_clock::now();
    const int64_t drawn = run_headless_show(platform, *show, plan.last_drawn, plan.ending_frame);
    const auto frames_end = std::chrono::steady_clock::now();

    // last_written is no_frame when the run goes on to the close; the number of frames asked for
    // is then unknown and left at 0.
    const int64_t asked = plan.last_written >= plan.first_written && plan.last_written != no_frame
                              ? plan.last_written - plan.first_written + 1
                              : 0;
    // Only --at checks that its frame was reached: when its frame lies past the close, nothing is
    // written.
    if (written < asked && options.at) fail("the show closed before the time asked for");

    // A run that writes no files is a timing run: it prints the load time and the frame rate
    // reached.
    if (options.out_dir.empty() && !options.at) {
        const double load_ms = std::chrono::duration<double, std::milli>(frames_start - load_start).count();
        const double seconds = std::chrono::duration<double>(frames_end - frames_start).count();
        std::printf("intro_load: %.1f ms\n", load_ms);
        std::printf("frames drawn: %lld in %.3f s: %.1f frames per second\n", static_cast<long long>(drawn),
                    seconds, seconds > 0 ? static_cast<double>(drawn) / seconds : 0.0);
    }
    return 0;
}
