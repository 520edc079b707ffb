#include <cstdio>
#include <string>

#include "app/intro.h"
#include "app/intro_lines.h"
#include "app/intro_schedule.h"
#include "engine3d/math_init.h"
#include "formats/q3d_loader.h"
#include "raster/rasterizer.h"

intro_show::intro_show(intro_platform& platform, const intro_settings& settings)
    : platform(platform),
      settings(settings),
      frame(platform.display_create(settings)),
      layer(frame.width, frame.height),
      depth(frame.width, frame.height),
      main_clock(platform.ticks()),
      ending_clock(platform.ticks()) {}

namespace {

std::string data_path(const intro_show& show, const char* name) { return show.settings.data_dir + "/" + name; }

load_failure start_sound(const intro_show& show) {
    intro_platform& platform = show.platform;
    if (!platform.sound_init(22050) && !platform.sound_init(11025)) return {"FMOD init error"};
    const std::string module = data_path(show, "modulo.xm");
    if (!platform.sound_load_song(module.c_str())) return failure_in("FMOD error: file del modulo non presente", module);
    return {};
}

// A bar is copied as whole runs of frame rows, so a picture that is not as wide as the frame, or bars
// that meet, would be copied out of place or past the frame.
void load_bar(load_report& report, intro_show& show, picture2D& bar, const char* name) {
    bar.set_imagebuffer(&show.frame);
    const std::string path = data_path(show, name);
    // A missing bar stays empty: the band then reaches that edge.
    if (load_failure failure = bar.picture.load(path.c_str(), 2, nullptr); failure.failed()) {
        report.add(failure);
        return;
    }
    if (bar.picture.count > 0 && bar.picture.width != show.frame.width)
        report.add({"intro_load: bar picture " + path + " is not as wide as the frame"});
    bar.set_time(0, 1);
    report.add(bar.init());
}

void load_scrollers(load_report& report, intro_show& show, int32_t top, int32_t bottom) {
    for (size_t i = 0; i < show.scrollers.size(); ++i) {
        TextScroller2D& s = show.scrollers[i];
        s.set_imagebuffer(&show.layer);
        s.set_time(scroller_windows[i].start, scroller_windows[i].end);
        report.add(s.set_height_parameters(top, show.layer.height - bottom, 0, 0, 3, scroller_windows[i].alignment, 0.05f));
        for (const scroller_line& line : scroller_texts[i]) report.add(s.add_line(line.text, line.colour));
        report.add(s.init());
    }
}

void load_logos(load_report& report, intro_show& show) {
    for (size_t i = 0; i < show.logos.size(); ++i) {
        const placed_picture& p = logo_places[i];
        quadro2D& q = show.logos[i];
        q.set_imagebuffer(&show.layer);
        q.set_time(p.start, p.end);
        report.add(q.set_parameteres(data_path(show, p.file).c_str(), p.x, p.y, 45, 8, p.split, p.reverse));
        report.add(q.init());
    }
}

void load_tiles(load_report& report, intro_show& show) {
    auto& tiles = show.tiles;
    for (quadro2D& q : tiles) q.set_imagebuffer(&show.frame);
    for (size_t i = 0; i < tiles.size(); ++i) {
        const placed_picture& p = tile_places[i];
        report.add(tiles[i].set_parameteres(data_path(show, p.file).c_str(), p.x, p.y, 45, 8, p.split, p.reverse));
    }
    for (size_t i = 0; i < tiles.size(); ++i) tiles[i].set_time(tile_places[i].start, tile_places[i].end);
    for (quadro2D& q : tiles) report.add(q.init());
}

void load_words(load_report& report, intro_show& show) {
    for (size_t i = 0; i < show.words.size(); ++i) {
        const word_place& w = word_places[i];
        picture2D& word = show.words[i];
        word.set_imagebuffer(&show.frame);
        // A missing word stays empty and draws nothing.
        report.add(word.picture.load(data_path(show, w.file).c_str(), 2, nullptr));
        word.set_time(w.start, w.end);
        report.add(word.init());
    }
}

void load_flashes(load_report& report, auto& flashes, imagebuffer& target, const auto& windows) {
    for (flash2D& f : flashes) f.set_imagebuffer(&target);
    for (size_t i = 0; i < flashes.size(); ++i) flashes[i].set_time(windows[i].start, windows[i].end);
    for (flash2D& f : flashes) report.add(f.init());
}

}  // namespace

loaded_show intro_load(intro_platform& platform, const intro_settings& settings) {
    auto made = std::make_unique<intro_show>(platform, settings);
    intro_show& show = *made;
    show.depth.fill(0);
    set_target(show.scene_context.raster, show.frame, show.depth);
    set_error_owner(platform.main_window());
    platform.raise_priority();
    load_report report;
    if (!settings.sound_off) report.add(start_sound(show));

    show.layer.clear(0);

    load_bar(report, show, show.top_bar, "barra1.jpg");
    load_bar(report, show, show.bottom_bar, "barra2.jpg");
    const int32_t top = show.top_bar.picture.height;
    const int32_t bottom = show.bottom_bar.picture.height;
    if (top + bottom >= show.frame.height) report.add({"intro_load: the bar pictures leave no room between them"});

    show.bump_layer.set_imagebuffer(&show.layer);
    show.bump_layer.set_time(0, 1);
    show.bump_layer.set_heightmap_buffer(show.frame);
    if (load_failure failure = show.bump_layer.load_lightmap(data_path(show, "light1.jpg").c_str()); failure.failed())
        report.add(failure);
    else
        report.add(show.bump_layer.init());

    show.scene.set_imagebuffer(&show.frame);
    show.scene.set_time(0, 1);
    // A scene that did not load whole is not started: its parts may not fit together.
    if (const load_report loaded = load_scene(show.scene, data_path(show, "marelo").c_str()); loaded.failed())
        report.add(loaded);
    else
        report.add(show.scene.init(show.scene_context));

    load_scrollers(report, show, top, bottom);
    load_logos(report, show);
    load_flashes(report, show.loop_flashes, show.layer, loop_flash_windows);
    load_tiles(report, show);
    load_words(report, show);
    load_flashes(report, show.end_flashes, show.frame, end_flash_windows);
    if (report.failed()) return {nullptr, std::move(report)};

    math_init();
    std::fflush(nullptr);
    show.frame.clear(0);
    show.main_clock.set_duration(loop_seconds);
    show.main_clock.start();
    if (!settings.sound_off) platform.sound_play_song();
    return {std::move(made), {}};
}
