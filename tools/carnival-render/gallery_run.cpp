/*
 * Runs the effect gallery in one of three ways: it lists the effect names, renders one effect to
 * PNG files (or only times it), or draws every effect into one contact sheet. Each mode feeds an
 * effect's gallery_frame through play_frames, which supplies either a fixed picture file or the
 * headless show's frames in order. frame_time turns each frame index into demo time. Effects that
 * carry state are fed from frame 0, so their trails and phases match a full run, and their earlier
 * pictures are thrown away.
 */
#include "gallery_run.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "base/fatal_error.h"
#include "app/headless_platform.h"
#include "app/intro.h"
#include "base/program_folder.h"
#include "contact_sheet.h"
#include "display/png_writer.h"
#include "display/texture.h"
#include "effect_gallery.h"
#include "frame_plan.h"

namespace {

constexpr int32_t frame_width = 320, frame_height = 240;
constexpr double default_sheet_seconds = 40.0;

[[noreturn]] void fail(const std::string& text) {
    std::fprintf(stderr, "carnival-render: %s\n", text.c_str());
    std::exit(1);
}

void write_or_fail(const std::string& path, const imagebuffer& picture) {
    std::string error;
    if (!write_png(path, picture, error)) fail(error);
}

// The demo time of frame n: when it begins, in whole ms, over the 90-second loop.
double frame_time(int64_t n, int32_t fps) { return double(n * 1000 / fps) / 90000.0; }

// The picture file, centred on a black frame; fatal when it cannot be read or is larger than the frame.
void load_source_picture(const std::string& path, imagebuffer& frame) {
    texture picture;
    if (const load_failure failure = picture.load(path.c_str(), 2, "cannot open the source picture"); failure.failed())
        fail(failure.message);
    if (picture.width > frame.width || picture.height > frame.height)
        fail("the source picture " + path + " is " + std::to_string(picture.width) + "x" +
             std::to_string(picture.height) + ", larger than the " + std::to_string(frame.width) + "x" +
             std::to_string(frame.height) + " frame");
    frame.clear(0);
    // Integer halving centres the picture: 200x100 on 320x240 gives left 60 and top 70. When a
    // margin is odd, the extra pixel goes to the right or bottom.
    const int32_t left = (frame.width - picture.width) / 2, top = (frame.height - picture.height) / 2;
    // Texture pixels are copied with their top byte cleared.
    for (int32_t y = 0; y < picture.height; ++y)
        for (int32_t x = 0; x < picture.width; ++x)
            frame.pixels[frame.row_offsets[top + y] + left + x] = picture.pixels[y * picture.width + x] & 0xFFFFFFu;
}

// Calls each(source, n) for the frames first ... last in order, the source being the picture file or
// else the show's frame n, played headless from its start.
void play_frames(const render_options& o, int64_t first, int64_t last,
                 const std::function<void(const imagebuffer&, int64_t)>& each) {
    // A picture file is loaded once and given for every frame; only the frame index, and so the
    // time, advances.
    if (!o.source.empty()) {
        imagebuffer picture(frame_width, frame_height);
        load_source_picture(o.source, picture);
        for (int64_t n = first; n <= last; ++n) each(picture, n);
        return;
    }
    // Otherwise the show plays headless from frame 0. The sink passes on only frames first ...
    // last, and the loop turns until a frame past last has been presented.
    headless_platform platform(o.fps);
    platform.set_frame_sink([&](const imagebuffer& frame, int64_t index) {
        if (index >= first && index <= last) each(frame, index);
    });
    intro_settings settings;
    settings.width = frame_width;
    settings.height = frame_height;
    settings.data_dir = o.data_dir.empty() ? default_data_dir() : o.data_dir;
    loaded_show loaded = intro_load(platform, settings);
    stop_on(loaded.report);
    const std::unique_ptr<intro_show> show = std::move(loaded.show);
    while (platform.frames_presented() <= last) intro_loop_turn(*show);
}

// As the show's frame files: the index zero-padded to at least 6 digits, enough for the last frame.
std::string frame_file(const render_options& o, int64_t index, int64_t last) {
    // A last frame of 5400 has 4 digits, raised to 6, giving names such as frame_000123.png.
    int digits = 1;
    for (int64_t n = last; n >= 10; n /= 10) ++digits;
    char name[48];
    std::snprintf(name, sizeof name, "frame_%0*lld.png", std::max(digits, 6), static_cast<long long>(index));
    return (std::filesystem::path(o.out_dir) / name).string();
}

int list_effects(std::FILE* to) {
    for (const gallery_entry& e : gallery_entries()) std::fprintf(to, "%s\n", e.name);
    return 0;
}

int render_effect(const render_options& o, const gallery_entry& entry) {
    // check_gallery_combination guarantees that --effect comes with --at, or with both --from and
    // --to.
    const int64_t first = first_frame_at(o.at ? *o.at : *o.from, o.fps);
    const int64_t last = o.at ? first : last_frame_by(*o.to, o.fps);
    if (!o.out_dir.empty()) {
        std::error_code made;
        std::filesystem::create_directories(o.out_dir, made);
        if (made) fail("cannot create the folder " + o.out_dir + ": " + made.message());
    }
    gallery_frame frame = entry.start(frame_width, frame_height);
    std::chrono::steady_clock::duration spent{};
    int64_t counted = 0;
    // A stateful effect is fed from frame 0 so that its state at first matches a run from the
    // start.
    play_frames(o, entry.carries_state ? 0 : first, last, [&](const imagebuffer& source, int64_t n) {
        const auto begin = std::chrono::steady_clock::now();
        // frame_time truncates to whole ms first: frame 45 at 60 fps is 45000 / 60 = 750 ms, so t
        // = 750 / 90000 ≈ 0.0083.
        const imagebuffer& picture = frame(source, frame_time(n, o.fps));
        // Frames before first only advance the effect. The timing covers just the effect's call,
        // not the file writing.
        if (n < first) return;
        spent += std::chrono::steady_clock::now() - begin;
        ++counted;
        if (o.at) write_or_fail(o.output, picture);
        else if (!o.out_dir.empty()) write_or_fail(frame_file(o, n, last), picture);
    });
    // Only a run that writes nothing reports the average time a frame.
    if (!o.at && o.out_dir.empty()) {
        const double ms = std::chrono::duration<double, std::milli>(spent).count();
        std::printf("%s: %lld frames, %.3f ms a frame\n", entry.name, static_cast<long long>(counted),
                    counted ? ms / double(counted) : 0.0);
    }
    return 0;
}

int render_sheet(const render_options& o) {
    // Without --at, the sheet shows the loop 40 s in.
    const double seconds = o.at ? *o.at : default_sheet_seconds;
    const int64_t at = first_frame_at(seconds, o.fps);
    const auto entries = gallery_entries();
    std::vector<gallery_frame> frames;
    for (const gallery_entry& e : entries) frames.push_back(e.start(frame_width, frame_height));

    char title[64];
    std::snprintf(title, sizeof title, "Pixel Carnival effects at %g s", seconds);
    contact_sheet sheet(int32_t(entries.size()), frame_width, frame_height, title);
    play_frames(o, 0, at, [&](const imagebuffer& source, int64_t n) {
        for (size_t k = 0; k < entries.size(); ++k) {
            // Stateless effects are called only at frame at; stateful ones are called on every
            // frame up to it.
            if (n < at && !entries[k].carries_state) continue;
            const imagebuffer& picture = frames[k](source, frame_time(n, o.fps));
            if (n == at) sheet.place(int32_t(k), picture, entries[k].name);
        }
    });
    write_or_fail(o.effect_sheet, sheet.picture());
    return 0;
}

}  // namespace

int run_gallery(const render_options& o) {
    // The option checks allow only one mode, so this order is --effects, then --effect-sheet, then
    // --effect.
    if (o.list_effects) return list_effects(stdout);
    if (!o.effect_sheet.empty()) return render_sheet(o);
    const gallery_entry* entry = find_gallery_entry(o.effect);
    // Exits with status 2 after listing the valid names on stderr.
    if (!entry) {
        std::fprintf(stderr, "carnival-render: unknown effect '%s'; the effects are:\n", o.effect.c_str());
        list_effects(stderr);
        return 2;
    }
    return render_effect(o, *entry);
}
