#include <cmath>

#include "app/intro.h"
#include "app/intro_objects.h"
#include "app/intro_schedule.h"
#include "app/intro_steps.h"
#include "app/loop_timing.h"
#include "display/pixels.h"

double scene_time(double t) { return 6.0 * t - std::trunc(6.0 * t); }

void draw_loop_layers(double t) {
    imagebuffer& frame = *frame_buffer;
    const int32_t top = top_bar.picture.height;
    const int32_t bottom = bottom_bar.picture.height;
    fill_pixels(frame.pixels + top * frame.width, 0, static_cast<uint32_t>((frame.height - bottom - top) * frame.width));
    scene.render(scene_time(t));
    render_if_active(bump_layer, t);
    for (TextScroller2D& s : scrollers) render_if_active(s, t);
    for (quadro2D& q : logos) render_if_active(q, t);
}

void draw_loop_flashes(double t) {
    for (flash2D& f : loop_flashes) render_if_active(f, t);
}

void compose_frame() {
    imagebuffer& frame = *frame_buffer;
    const texture& top = top_bar.picture;
    const texture& bottom = bottom_bar.picture;
    const int32_t band_start = top.height * frame.width;
    copy_pixels(frame.pixels, top.pixels, top.count);
    copy_pixels(frame.pixels + band_start, layer_buffer->pixels + band_start,
                (frame.height - bottom.height - top.height) * frame.width);
    copy_pixels(frame.pixels + frame.count - bottom.count, bottom.pixels, bottom.count);
}

void intro_frame() {
    draw_loop_layers(demo_time);
    draw_loop_flashes(demo_time);
    compose_frame();
    finish_frame(*show_platform, main_clock, demo_time);
}

double intro_average_fps() { return main_clock.average_fps(); }

void intro_loop_turn() {
    intro_frame();
    keep_in_pass(main_clock, demo_time);
}
