#include <cstdio>
#include <string>

#include "base/fatal_error.h"
#include "app/intro.h"
#include "app/layer_effect.h"
#include "app/scroller_lines.h"
#include "app/show_folder.h"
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

std::string data_path(const intro_show& show, const std::string& name) { return show.settings.data_dir + "/" + name; }

[[noreturn]] void fail(const intro_show& show, const std::string& text) {
    fatal_error(show.platform.main_window(), text.c_str());
}

void start_sound(const intro_show& show) {
    intro_platform& platform = show.platform;
    if (!platform.sound_init(22050) && !platform.sound_init(11025)) fail(show, "FMOD init error");
    if (!platform.sound_load_song(data_path(show, show.programme.module).c_str()))
        fail(show, "FMOD error: file del modulo non presente");
}

// A bar is copied as whole runs of frame rows, so a picture that is not as wide as the frame, or bars
// that meet, would be copied out of place or past the frame.
void load_bar(intro_show& show, picture2D& bar, const std::string& name) {
    bar.set_imagebuffer(&show.frame);
    const std::string path = data_path(show, name);
    bar.picture.load(path.c_str(), 2);  // a missing bar stays empty: the band then reaches that edge
    if (bar.picture.count > 0 && bar.picture.width != show.frame.width)
        fail(show, "intro_load: bar picture " + path + " is not as wide as the frame");
    bar.set_time(0, 1);
    bar.init();
}

void load_scrollers(intro_show& show, int32_t top, int32_t bottom) {
    const std::vector<show_scroller>& programme = show.programme.scrollers;
    show.scrollers.resize(programme.size());
    for (size_t i = 0; i < programme.size(); ++i) {
        const show_scroller& p = programme[i];
        TextScroller2D& s = show.scrollers[i];
        s.set_imagebuffer(&show.layer);
        s.set_time(p.window.start, p.window.end);
        s.set_height_parameters(top, show.layer.height - bottom, 0, 0, 3, p.alignment, p.rise);
        for (const scroller_line_text& line : scroller_lines(p)) s.add_line(line.codes.c_str(), line.colour);
        s.init();
    }
}

void load_logos(intro_show& show) {
    const std::vector<show_arrival>& programme = show.programme.logos;
    show.logos.resize(programme.size());
    for (size_t i = 0; i < programme.size(); ++i) {
        const show_arrival& p = programme[i];
        quadro2D& q = show.logos[i];
        q.set_imagebuffer(&show.layer);
        q.set_time(p.window.start, p.window.end);
        q.set_parameteres(data_path(show, p.picture.name).c_str(), p.x, p.y, 45, 8, p.split, p.reverse ? 1 : 0);
        q.init();
    }
}

void load_tiles(intro_show& show) {
    const std::vector<show_arrival>& programme = show.programme.ending.tiles;
    auto& tiles = show.tiles;
    tiles.resize(programme.size());
    for (quadro2D& q : tiles) q.set_imagebuffer(&show.frame);
    for (size_t i = 0; i < tiles.size(); ++i) {
        const show_arrival& p = programme[i];
        tiles[i].set_parameteres(data_path(show, p.picture.name).c_str(), p.x, p.y, 45, 8, p.split, p.reverse ? 1 : 0);
    }
    for (size_t i = 0; i < tiles.size(); ++i) tiles[i].set_time(programme[i].window.start, programme[i].window.end);
    for (quadro2D& q : tiles) q.init();
}

void load_words(intro_show& show) {
    const std::vector<show_word>& programme = show.programme.ending.words;
    show.words.resize(programme.size());
    for (size_t i = 0; i < programme.size(); ++i) {
        const show_word& w = programme[i];
        picture2D& word = show.words[i];
        word.set_imagebuffer(&show.frame);
        word.picture.load(data_path(show, w.picture.name).c_str(), 2);  // a missing word stays empty and draws nothing
        word.set_time(w.window.start, w.window.end);
        word.init();
    }
}

void load_flashes(std::vector<flash2D>& flashes, imagebuffer& target, const std::vector<show_flash>& windows) {
    flashes.resize(windows.size());
    for (flash2D& f : flashes) f.set_imagebuffer(&target);
    for (size_t i = 0; i < flashes.size(); ++i) flashes[i].set_time(windows[i].window.start, windows[i].window.end);
    for (flash2D& f : flashes) f.init();
}

void load_layers(intro_show& show) {
    show.layers.clear();
    for (const show_layer& p : show.programme.layers) {
        imagebuffer& target = p.after == layer_step::scene ? show.frame : show.layer;
        show.layers.push_back({make_layer_effect(p, target, show.settings.data_dir), p.after});
        effect& e = *show.layers.back().drawn;
        e.set_time(p.window.start, p.window.end);
        e.init();
    }
}

}  // namespace

std::unique_ptr<intro_show> intro_load(intro_platform& platform, const intro_settings& settings) {
    auto made = std::make_unique<intro_show>(platform, settings);
    intro_show& show = *made;
    // Nothing of a folder whose show file has problems is drawn.
    const show_folder_reading reading = read_show_folder(settings.data_dir, show.programme, false);
    if (!reading.problems.empty()) {
        std::string text = describe(reading.problems.front(), reading.file);
        if (reading.problems.size() > 1)
            text += " (and " + std::to_string(reading.problems.size() - 1) + " more problems: carnival --check-data " +
                    settings.data_dir + " lists them)";
        fail(show, text);
    }
    show.depth.fill(0);
    set_target(show.scene_context.raster, show.frame, show.depth);
    set_error_owner(platform.main_window());
    platform.raise_priority();
    if (!settings.sound_off) start_sound(show);

    show.layer.clear(0);

    load_bar(show, show.top_bar, show.programme.top_bar.name);
    load_bar(show, show.bottom_bar, show.programme.bottom_bar.name);
    const int32_t top = show.top_bar.picture.height;
    const int32_t bottom = show.bottom_bar.picture.height;
    if (top + bottom >= show.frame.height) fail(show, "intro_load: the bar pictures leave no room between them");

    show.bump_layer.set_imagebuffer(&show.layer);
    show.bump_layer.set_time(0, 1);
    show.bump_layer.set_heightmap_buffer(show.frame);
    if (show.programme.bump) {
        show.bump_layer.load_lightmap(data_path(show, show.programme.light_map.name).c_str());
        show.bump_layer.init();
    }

    show.scene.set_imagebuffer(&show.frame);
    load_scene(show.scene, data_path(show, show.programme.scene).c_str());
    show.scene.set_time(0, 1);
    show.scene.init(show.scene_context);

    load_scrollers(show, top, bottom);
    load_logos(show);
    load_flashes(show.loop_flashes, show.layer, show.programme.flashes);
    load_tiles(show);
    load_words(show);
    load_flashes(show.end_flashes, show.frame, show.programme.ending.flashes);
    load_layers(show);

    math_init();
    std::fflush(nullptr);
    show.frame.clear(0);
    show.main_clock.set_duration(show.programme.loop_seconds);
    show.main_clock.start();
    if (!settings.sound_off) platform.sound_play_song();
    return made;
}
