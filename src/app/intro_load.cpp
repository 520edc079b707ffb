#include <cstdio>
#include <string>

#include "app/intro.h"
#include "app/intro_lines.h"
#include "app/intro_objects.h"
#include "app/intro_schedule.h"
#include "engine3d/math_init.h"
#include "formats/q3d_loader.h"

namespace {

std::string data_path(const char* name) { return show_settings.data_dir + "/" + name; }

load_failure start_sound() {
    intro_platform& platform = *show_platform;
    if (!platform.sound_init(22050) && !platform.sound_init(11025)) return {"FMOD init error"};
    const std::string module = data_path("modulo.xm");
    if (!platform.sound_load_song(module.c_str())) return failure_in("FMOD error: file del modulo non presente", module);
    return {};
}

// A bar is copied as whole runs of frame rows, so a picture that is not as wide as the frame, or bars
// that meet, would be copied out of place or past the frame.
void load_bar(load_report& report, picture2D& bar, const char* name) {
    bar.set_imagebuffer(frame_buffer);
    const std::string path = data_path(name);
    // A missing bar stays empty: the band then reaches that edge.
    if (load_failure failure = bar.picture.load(path.c_str(), 2, nullptr); failure.failed()) {
        report.add(failure);
        return;
    }
    if (bar.picture.count > 0 && bar.picture.width != frame_buffer->width)
        report.add({"intro_load: bar picture " + path + " is not as wide as the frame"});
    bar.set_time(0, 1);
    report.add(bar.init());
}

void load_scrollers(load_report& report, int32_t top, int32_t bottom) {
    for (size_t i = 0; i < scrollers.size(); ++i) {
        TextScroller2D& s = scrollers[i];
        s.set_imagebuffer(layer_buffer);
        s.set_time(scroller_windows[i].start, scroller_windows[i].end);
        report.add(s.set_height_parameters(top, layer_buffer->height - bottom, 0, 0, 3, scroller_windows[i].alignment, 0.05f));
        for (const scroller_line& line : scroller_texts[i]) report.add(s.add_line(line.text, line.colour));
        report.add(s.init());
    }
}

void load_logos(load_report& report) {
    for (size_t i = 0; i < logos.size(); ++i) {
        const placed_picture& p = logo_places[i];
        quadro2D& q = logos[i];
        q.set_imagebuffer(layer_buffer);
        q.set_time(p.start, p.end);
        report.add(q.set_parameteres(data_path(p.file).c_str(), p.x, p.y, 45, 8, p.split, p.reverse));
        report.add(q.init());
    }
}

void load_tiles(load_report& report) {
    for (quadro2D& q : tiles) q.set_imagebuffer(frame_buffer);
    for (size_t i = 0; i < tiles.size(); ++i) {
        const placed_picture& p = tile_places[i];
        report.add(tiles[i].set_parameteres(data_path(p.file).c_str(), p.x, p.y, 45, 8, p.split, p.reverse));
    }
    for (size_t i = 0; i < tiles.size(); ++i) tiles[i].set_time(tile_places[i].start, tile_places[i].end);
    for (quadro2D& q : tiles) report.add(q.init());
}

void load_words(load_report& report) {
    for (size_t i = 0; i < words.size(); ++i) {
        const word_place& w = word_places[i];
        picture2D& word = words[i];
        word.set_imagebuffer(frame_buffer);
        // A missing word stays empty and draws nothing.
        report.add(word.picture.load(data_path(w.file).c_str(), 2, nullptr));
        word.set_time(w.start, w.end);
        report.add(word.init());
    }
}

void load_flashes(load_report& report, auto& flashes, imagebuffer* target, const auto& windows) {
    for (flash2D& f : flashes) f.set_imagebuffer(target);
    for (size_t i = 0; i < flashes.size(); ++i) flashes[i].set_time(windows[i].start, windows[i].end);
    for (flash2D& f : flashes) report.add(f.init());
}

}  // namespace

load_report intro_load(intro_platform& platform, const intro_settings& settings) {
    reset_show_objects();
    show_platform = &platform;
    show_settings = settings;
    frame_buffer = platform.display_create(settings);
    set_error_owner(platform.main_window());
    platform.raise_priority();
    load_report report;
    if (!settings.sound_off) report.add(start_sound());

    layer_buffer = new imagebuffer(frame_buffer->width, frame_buffer->height);
    layer_buffer->clear(0);

    load_bar(report, top_bar, "barra1.jpg");
    load_bar(report, bottom_bar, "barra2.jpg");
    const int32_t top = top_bar.picture.height;
    const int32_t bottom = bottom_bar.picture.height;
    if (top + bottom >= frame_buffer->height) report.add({"intro_load: the bar pictures leave no room between them"});

    bump_layer.set_imagebuffer(layer_buffer);
    bump_layer.set_time(0, 1);
    bump_layer.set_heightmap_buffer(*frame_buffer);
    if (load_failure failure = bump_layer.load_lightmap(data_path("light1.jpg").c_str()); failure.failed())
        report.add(failure);
    else
        report.add(bump_layer.init());

    scene.set_imagebuffer(frame_buffer);
    scene.set_time(0, 1);
    // A scene that did not load whole is not started: its parts may not fit together.
    if (const load_report loaded = load_scene(scene, data_path("marelo").c_str()); loaded.failed())
        report.add(loaded);
    else
        report.add(scene.init());

    load_scrollers(report, top, bottom);
    load_logos(report);
    load_flashes(report, loop_flashes, layer_buffer, loop_flash_windows);
    load_tiles(report);
    load_words(report);
    load_flashes(report, end_flashes, frame_buffer, end_flash_windows);
    if (report.failed()) return report;

    math_init();
    std::fflush(nullptr);
    frame_buffer->clear(0);
    main_clock.set_duration(loop_seconds);
    main_clock.start();
    if (!settings.sound_off) platform.sound_play_song();
    return report;
}
