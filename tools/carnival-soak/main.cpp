// carnival-soak: hours of the looping show on the simulated clock, as fast as it renders. Every frame of
// a later 90-second pass is compared with the frame at the same moment of the first pass (all of them by
// a hash of their pixels, one a second pixel by pixel), and the resident memory is watched throughout.
// Prints a line per hour (with that hour's largest difference, so a fault that grows with time shows as a
// growing figure, and the largest depth offset reached) and at the end the peak and final resident memory,
// the largest number of pixels in which a compared frame differs from the first pass, and how many frames
// differ at all. The particle systems are not reset when the scene loops, so their sparks differ from
// pass to pass by design; everything else repeats exactly.
#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "base/fatal_error.h"
#include "app/headless_platform.h"
#include "app/intro.h"
#include "base/program_folder.h"
#include "base/word_hash.h"
#include "option_numbers.h"
#include "raster/rasterizer.h"

namespace {

const char* const usage =
    "Usage: carnival-soak [--hours H] [--fps N] [--data DIR]\n"
    "Plays H hours (default 8) of the looping show headless at N frames per second (default 60) as fast as\n"
    "it renders, and reports resident memory and every difference from the first 90-second pass.\n";

// A value of /proc/self/status in kB ("VmRSS", "VmHWM").
long status_kb(const char* field) {
    std::ifstream status("/proc/self/status");
    std::string line;
    const std::size_t length = std::strlen(field);
    while (std::getline(status, line))
        if (line.compare(0, length, field) == 0 && line.size() > length && line[length] == ':')
            return std::strtol(line.c_str() + length + 1, nullptr, 10);
    return -1;
}

uint64_t pixels_hash(const imagebuffer& frame) { return word_hash(frame.pixels, std::size_t(frame.count)); }

[[noreturn]] void bad_line(const std::string& text) {
    std::fprintf(stderr, "carnival-soak: %s\n%s", text.c_str(), usage);
    std::exit(2);
}

}  // namespace

int main(int argc, char** argv) {
    double hours = 8.0;
    int32_t fps = 60;
    std::string data_dir = default_data_dir();
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--help") {
            std::fputs(usage, stdout);
            return 0;
        }
        if (i + 1 >= argc) bad_line(arg + " needs a value");
        const char* value = argv[++i];
        if (arg == "--hours") {
            if (!read_decimal(value, hours) || !(hours > 0))
                bad_line(std::string("--hours: not a number of hours > 0: '") + value + "'");
        } else if (arg == "--fps") {
            std::string error;
            if (!parse_option_whole(arg, value, 1, 1000, fps, error)) bad_line(error);
        } else if (arg == "--data") {
            data_dir = value;
        } else {
            bad_line("unknown option '" + arg + "'");
        }
    }

    const int64_t pass_frames = int64_t(90) * fps;
    const int64_t total_frames = static_cast<int64_t>(hours * 3600.0 * fps);
    std::vector<uint64_t> first_hashes(static_cast<std::size_t>(pass_frames));
    std::vector<std::vector<uint32_t>> first_frames(90);  // one a second
    int64_t largest_difference = 0, largest_at = -1, frames_differing = 0;
    int64_t hour_largest = 0;
    float hour_offset = 0.0f, largest_offset = 0.0f;

    headless_platform platform(fps);
    const intro_show* playing = nullptr;  // the show, once loaded
    platform.set_frame_sink([&](const imagebuffer& frame, int64_t index) {
        if (playing) hour_offset = std::max(hour_offset, depth_offset(playing->scene_context.raster));
        const int64_t moment = index % pass_frames;
        const bool sampled = moment % fps == 0;
        std::vector<uint32_t>& kept = first_frames[static_cast<std::size_t>(moment / fps)];
        if (index < pass_frames) {
            first_hashes[static_cast<std::size_t>(moment)] = pixels_hash(frame);
            if (sampled) kept.assign(frame.pixels, frame.pixels + frame.count);
            return;
        }
        if (pixels_hash(frame) == first_hashes[static_cast<std::size_t>(moment)]) return;
        ++frames_differing;
        if (!sampled) return;
        int64_t differing = 0;
        for (int32_t i = 0; i < frame.count; ++i) differing += frame.pixels[i] != kept[static_cast<std::size_t>(i)];
        hour_largest = std::max(hour_largest, differing);
        if (differing > largest_difference) {
            largest_difference = differing;
            largest_at = index;
        }
    });

    intro_settings settings;
    settings.data_dir = data_dir;
    loaded_show loaded = intro_load(platform, settings);
    stop_on(loaded.report);
    const std::unique_ptr<intro_show> show = std::move(loaded.show);
    playing = show.get();
    std::printf("carnival-soak: %.2f hours at %d fps: %lld frames; after loading %ld kB resident\n", hours, fps,
                static_cast<long long>(total_frames), status_kb("VmRSS"));
    std::fflush(stdout);

    const auto start = std::chrono::steady_clock::now();
    const int64_t hour_frames = int64_t(3600) * fps;
    while (platform.frames_presented() < total_frames) {
        intro_loop_turn(*show);
        const int64_t done = platform.frames_presented();
        if (done % hour_frames == 0 || done == total_frames) {
            const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
            std::printf("  %6.2f h of show in %7.1f s: resident %ld kB (peak %ld kB), frames differing from the first "
                        "pass %lld; this hour: largest difference %lld pixels, largest depth offset %.1f\n",
                        static_cast<double>(done) / hour_frames, seconds, status_kb("VmRSS"), status_kb("VmHWM"),
                        static_cast<long long>(frames_differing), static_cast<long long>(hour_largest),
                        static_cast<double>(hour_offset));
            std::fflush(stdout);
            largest_offset = std::max(largest_offset, hour_offset);
            hour_largest = 0;
            hour_offset = 0.0f;
        }
    }
    std::printf("peak resident: %ld kB\nfinal resident: %ld kB\n", status_kb("VmHWM"), status_kb("VmRSS"));
    std::printf("frames differing from the first pass: %lld of %lld\n", static_cast<long long>(frames_differing),
                static_cast<long long>(std::max<int64_t>(total_frames - pass_frames, 0)));
    std::printf("largest difference from the first pass: %lld pixels", static_cast<long long>(largest_difference));
    if (largest_at >= 0) std::printf(" (frame %lld, %.2f s)", static_cast<long long>(largest_at), double(largest_at) / fps);
    std::printf("\nlargest depth offset: %.1f\n", static_cast<double>(largest_offset));
    return 0;
}
