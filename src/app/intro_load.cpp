/*
 * Builds a show from the data folder. It reads the show file and returns only its problems if any.
 * Otherwise it points the rasterizer at the frame and depth values, starts the sound, and loads
 * bars, bump layer, scene, scrollers, logos, flashes, tiles, words and library layers. Every
 * failure goes into one report rather than stopping at the first. Only a report without failure
 * lets the clocks start and the music play; otherwise the show is destroyed and the report
 * returned alone.
 */
#include <cstdio>
#include <string>

#include "app/intro.h"
#include "app/layer_effect.h"
#include "app/scroller_lines.h"
#include "app/show_folder.h"
#include "engine3d/math_init.h"
#include "formats/q3d_loader.h"
#include "raster/rasterizer.h"

// The layer and depth values take the frame's size, so band offsets computed on the frame hold for
// them too.
intro_show::intro_show(intro_platform& platform, const intro_settings& settings)
    : platform(platform),
      settings(settings),
      frame(platform.display_create(settings)),
      layer(frame.width, frame.height),
      depth(frame.width, frame.height),
      main_clock(platform.ticks()),
      ending_clock(platform.ticks()) {}

namespace {

// The data folder is kept without a trailing slash, so one is put between.
std::string data_path(const intro_show& show, const std::string& name) { return show.settings.data_dir + "/" + name; }

load_failure start_sound(const intro_show& show) {
    intro_platform& platform = show.platform;
    // Tries 22050 Hz first and falls back to 11025 Hz; only when both refuse does sound fail.
    if (!platform.sound_init(22050) && !platform.sound_init(11025)) return {"FMOD init error"};
    const std::string module = data_path(show, show.programme.module);
    if (!platform.sound_load_song(module.c_str())) return failure_in("FMOD error: file del modulo non presente", module);
    return {};
}

// A bar is copied as whole runs of frame rows, so a picture that is not as wide as the frame, or bars
// that meet, would be copied out of place or past the frame.
void load_bar(load_report& report, intro_show& show, picture2D& bar, const std::string& name) {
    // Bars draw straight into the frame, outside the band that the layer fills.
    bar.set_imagebuffer(&show.frame);
    const std::string path = data_path(show, name);
    // A missing bar stays empty: the band then reaches that edge.
    if (load_failure failure = bar.picture.load(path.c_str(), 2, nullptr); failure.failed()) {
        report.add(failure);
        return;
    }
    // An empty picture passes this test; only a loaded picture of another width is reported.
    if (bar.picture.count > 0 && bar.picture.width != show.frame.width)
        report.add({"intro_load: bar picture " + path + " is not as wide as the frame"});
    // The bar shows for the whole pass.
    bar.set_time(0, 1);
    report.add(bar.init());
}

void load_scrollers(load_report& report, intro_show& show, int32_t top, int32_t bottom) {
    const std::vector<show_scroller>& programme = show.programme.scrollers;
    show.scrollers.resize(programme.size());
    for (size_t i = 0; i < programme.size(); ++i) {
        const show_scroller& p = programme[i];
        TextScroller2D& s = show.scrollers[i];
        s.set_imagebuffer(&show.layer);
        s.set_time(p.window.start, p.window.end);
        // The scroller's rows are kept between the top bar's last row and the bottom bar's first,
        // so its text never runs under a bar.
        report.add(s.set_height_parameters(top, show.layer.height - bottom, 0, 0, 3, p.alignment, p.rise));
        // A line that fails is reported and the following lines are still added.
        for (const scroller_line_text& line : scroller_lines(p)) report.add(s.add_line(line.codes.c_str(), line.colour));
        report.add(s.init());
    }
}

void load_logos(load_report& report, intro_show& show) {
    const std::vector<show_arrival>& programme = show.programme.logos;
    show.logos.resize(programme.size());
    for (size_t i = 0; i < programme.size(); ++i) {
        const show_arrival& p = programme[i];
        quadro2D& q = show.logos[i];
        q.set_imagebuffer(&show.layer);
        q.set_time(p.window.start, p.window.end);
        // The picture path, centre, outline phase and turn come from the programme; the turn flag
        // becomes 1 or 0.
        report.add(q.set_parameteres(data_path(show, p.picture.name).c_str(), p.x, p.y, 45, 8, p.split, p.reverse ? 1 : 0));
        report.add(q.init());
    }
}

void load_tiles(load_report& report, intro_show& show) {
    const std::vector<show_arrival>& programme = show.programme.ending.tiles;
    auto& tiles = show.tiles;
    tiles.resize(programme.size());
    // Tiles target the frame, since the ending draws them over the composed frame.
    for (quadro2D& q : tiles) q.set_imagebuffer(&show.frame);
    for (size_t i = 0; i < tiles.size(); ++i) {
        const show_arrival& p = programme[i];
        report.add(tiles[i].set_parameteres(data_path(show, p.picture.name).c_str(), p.x, p.y, 45, 8, p.split, p.reverse ? 1 : 0));
    }
    // Windows here are on the ending's clock, not the loop's.
    for (size_t i = 0; i < tiles.size(); ++i) tiles[i].set_time(programme[i].window.start, programme[i].window.end);
    for (quadro2D& q : tiles) report.add(q.init());
}

void load_words(load_report& report, intro_show& show) {
    const std::vector<show_word>& programme = show.programme.ending.words;
    show.words.resize(programme.size());
    for (size_t i = 0; i < programme.size(); ++i) {
        const show_word& w = programme[i];
        picture2D& word = show.words[i];
        word.set_imagebuffer(&show.frame);
        // A missing word stays empty and draws nothing.
        report.add(word.picture.load(data_path(show, w.picture.name).c_str(), 2, nullptr));
        word.set_time(w.window.start, w.window.end);
        report.add(word.init());
    }
}

// The same loading serves loop flashes, drawn into the layer, and end flashes, drawn into the
// frame; flash i takes window i.
void load_flashes(load_report& report, std::vector<flash2D>& flashes, imagebuffer& target, const std::vector<show_flash>& windows) {
    flashes.resize(windows.size());
    for (flash2D& f : flashes) f.set_imagebuffer(&target);
    for (size_t i = 0; i < flashes.size(); ++i) flashes[i].set_time(windows[i].window.start, windows[i].window.end);
    for (flash2D& f : flashes) report.add(f.init());
}

void load_layers(load_report& report, intro_show& show) {
    show.layers.clear();
    for (const show_layer& p : show.programme.layers) {
        // Layers after the scene go into the frame, which still holds the scene then; all later
        // steps work in the layer.
        imagebuffer& target = p.after == layer_step::scene ? show.frame : show.layer;
        // make_layer_effect adds its own failures to the report; the effect is still stored.
        show.layers.push_back({make_layer_effect(p, target, show.settings.data_dir, report), p.after});
        effect& e = *show.layers.back().drawn;
        e.set_time(p.window.start, p.window.end);
        report.add(e.init());
    }
}

}  // namespace

loaded_show intro_load(intro_platform& platform, const intro_settings& settings) {
    auto made = std::make_unique<intro_show>(platform, settings);
    intro_show& show = *made;
    // Nothing of a folder whose show file has problems is drawn.
    const show_folder_reading reading = read_show_folder(settings.data_dir, show.programme, false);
    if (!reading.problems.empty()) {
        load_report report;
        for (const show_problem& problem : reading.problems) report.add({describe(problem, reading.file)});
        return {nullptr, std::move(report)};
    }
    // The depth values are zeroed before the rasterizer is pointed at them.
    show.depth.fill(0);
    set_target(show.scene_context.raster, show.frame, show.depth);
    set_error_owner(platform.main_window());
    platform.raise_priority();
    load_report report;
    if (!settings.sound_off) report.add(start_sound(show));

    show.layer.clear(0);

    load_bar(report, show, show.top_bar, show.programme.top_bar.name);
    load_bar(report, show, show.bottom_bar, show.programme.bottom_bar.name);
    // A missing bar has height 0. In a 240-row frame with bars of 20 and 30 rows, the band is the
    // 190 rows between them.
    const int32_t top = show.top_bar.picture.height;
    const int32_t bottom = show.bottom_bar.picture.height;
    if (top + bottom >= show.frame.height) report.add({"intro_load: the bar pictures leave no room between them"});

    show.bump_layer.set_imagebuffer(&show.layer);
    show.bump_layer.set_time(0, 1);
    // The bump layer reads the frame, where the scene was drawn, as its heightmap.
    show.bump_layer.set_heightmap_buffer(show.frame);
    // Without bump in the programme, the bump layer is never initialised; draw_loop_layers copies
    // the band instead.
    if (show.programme.bump) {
        if (load_failure failure = show.bump_layer.load_lightmap(data_path(show, show.programme.light_map.name).c_str());
            failure.failed())
            report.add(failure);
        else
            report.add(show.bump_layer.init());
    }

    show.scene.set_imagebuffer(&show.frame);
    show.scene.set_time(0, 1);
    // A scene that did not load whole is not started: its parts may not fit together.
    if (const load_report loaded = load_scene(show.scene, data_path(show, show.programme.scene).c_str()); loaded.failed())
        report.add(loaded);
    else
        report.add(show.scene.init(show.scene_context));

    load_scrollers(report, show, top, bottom);
    load_logos(report, show);
    load_flashes(report, show.loop_flashes, show.layer, show.programme.flashes);
    load_tiles(report, show);
    load_words(report, show);
    load_flashes(report, show.end_flashes, show.frame, show.programme.ending.flashes);
    load_layers(report, show);
    // Any failure drops the whole show.
    if (report.failed()) return {nullptr, std::move(report)};

    math_init();
    std::fflush(nullptr);
    show.frame.clear(0);
    // The clock is started only after everything loaded, so loading time is not part of the first
    // pass.
    show.main_clock.set_duration(show.programme.loop_seconds);
    show.main_clock.start();
    if (!settings.sound_off) platform.sound_play_song();
    return {std::move(made), {}};
}
