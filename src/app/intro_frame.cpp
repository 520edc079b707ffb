/*
 * Draws one loop frame in a fixed order. The scene goes into the frame's band between the bars.
 * That band is then carried into the layer, either by the bump layer or by a plain copy.
 * Scrollers, logos, flashes and library layers are drawn over it in the layer, and compose_frame
 * assembles bars and band back into the frame before finish_frame presents it and advances the
 * demo time.
 */
#include <cmath>

#include "app/intro.h"
#include "app/intro_steps.h"
#include "app/loop_timing.h"
#include "display/pixels.h"

double scene_time(double t, int32_t repeats) {
    const double r = double(repeats) * t;
    return r - std::trunc(r);
}

namespace {

// Library layers run in programme order after the step named in their entry.
void draw_layers_after(intro_show& show, layer_step step, double t) {
    for (intro_show::scheduled_layer& l : show.layers)
        if (l.after == step) render_if_active(*l.drawn, t);
}

}  // namespace

void draw_loop_layers(intro_show& show, double t) {
    imagebuffer& frame = show.frame;
    const int32_t top = show.top_bar.picture.height;
    const int32_t bottom = show.bottom_bar.picture.height;
    // Only the band is cleared, since the bars are copied over their rows later: a 320×240 frame
    // with 20-row bars clears 200·320 = 64000 pixels.
    fill_pixels(frame.pixels + top * frame.width, 0, static_cast<uint32_t>((frame.height - bottom - top) * frame.width));
    show.scene.render(show.scene_context, scene_time(t, show.programme.scene_repeats));
    draw_layers_after(show, layer_step::scene, t);
    // The bump layer draws into the layer, reading the frame's scene as its heightmap. Without it,
    // the band of the frame is copied into the layer instead, so the later effects always draw
    // over the scene.
    if (show.programme.bump) {
        render_if_active(show.bump_layer, t);
    } else {
        const int32_t band_start = top * frame.width;
        copy_pixels(show.layer.pixels + band_start, frame.pixels + band_start, (frame.height - bottom - top) * frame.width);
    }
    draw_layers_after(show, layer_step::bump, t);
    for (TextScroller2D& s : show.scrollers) render_if_active(s, t);
    draw_layers_after(show, layer_step::scrollers, t);
    for (quadro2D& q : show.logos) render_if_active(q, t);
    draw_layers_after(show, layer_step::logos, t);
}

void draw_loop_flashes(intro_show& show, double t) {
    for (flash2D& f : show.loop_flashes) render_if_active(f, t);
    draw_layers_after(show, layer_step::flashes, t);
}

void compose_frame(intro_show& show) {
    imagebuffer& frame = show.frame;
    const texture& top = show.top_bar.picture;
    const texture& bottom = show.bottom_bar.picture;
    const int32_t band_start = top.height * frame.width;
    // The destination comes first: the top bar's pixels fill the first rows, then the layer's
    // band, then the bottom bar ends exactly at the frame's last pixel.
    copy_pixels(frame.pixels, top.pixels, top.count);
    copy_pixels(frame.pixels + band_start, show.layer.pixels + band_start,
                (frame.height - bottom.height - top.height) * frame.width);
    copy_pixels(frame.pixels + frame.count - bottom.count, bottom.pixels, bottom.count);
}

void intro_frame(intro_show& show) {
    draw_loop_layers(show, show.demo_time);
    draw_loop_flashes(show, show.demo_time);
    compose_frame(show);
    finish_frame(show.platform, show.main_clock, show.demo_time);
}

double intro_average_fps(const intro_show& show) { return show.main_clock.average_fps(); }

void intro_loop_turn(intro_show& show) {
    intro_frame(show);
    // After the frame has advanced the demo time, a time that reached 1 starts the next pass, so
    // the next turn never draws past the pass.
    keep_in_pass(show.main_clock, show.demo_time);
}
