#include <cmath>

#include "app/intro.h"
#include "app/intro_schedule.h"
#include "app/intro_steps.h"
#include "display/pixels.h"

double scene_time(double t) { return 6.0 * t - std::trunc(6.0 * t); }

void draw_loop_layers(intro_show& show, double t) {
    imagebuffer& frame = show.frame;
    const int32_t top = show.top_bar.picture.height;
    const int32_t bottom = show.bottom_bar.picture.height;
    fill_pixels(frame.pixels + top * frame.width, 0, static_cast<uint32_t>((frame.height - bottom - top) * frame.width));
    show.scene.render(scene_time(t));
    render_if_active(show.bump_layer, t);
    for (TextScroller2D& s : show.scrollers) render_if_active(s, t);
    for (quadro2D& q : show.logos) render_if_active(q, t);
}

void draw_loop_flashes(intro_show& show, double t) {
    for (flash2D& f : show.loop_flashes) render_if_active(f, t);
}

void compose_frame(intro_show& show) {
    imagebuffer& frame = show.frame;
    const texture& top = show.top_bar.picture;
    const texture& bottom = show.bottom_bar.picture;
    const int32_t band_start = top.height * frame.width;
    copy_pixels(frame.pixels, top.pixels, top.count);
    copy_pixels(frame.pixels + band_start, show.layer.pixels + band_start,
                (frame.height - bottom.height - top.height) * frame.width);
    copy_pixels(frame.pixels + frame.count - bottom.count, bottom.pixels, bottom.count);
}

void restart_main_clock(intro_show& show) {
    show.demo_time = 0.0;
    show.main_clock.set_duration(loop_seconds);
    show.main_clock.start();
}

void intro_frame(intro_show& show) {
    draw_loop_layers(show, show.demo_time);
    draw_loop_flashes(show, show.demo_time);
    compose_frame(show);
    show.platform.frame_drawn();
    show.demo_time = show.main_clock.tick();
    show.platform.display_present();
}

double intro_average_fps(const intro_show& show) { return show.main_clock.average_fps(); }

void intro_loop_turn(intro_show& show) {
    intro_frame(show);
    if (show.demo_time >= 1.0) restart_main_clock(show);
}
