/*
 * Runs the ending over the still-moving loop. Begin records the music volume and starts the ending
 * clock. Each step fades the volume, draws a loop frame without its flashes, lays the tiles, words
 * and end flashes over the composed frame at the ending time u, and presents it.
 */
#include "app/intro.h"
#include "app/intro_steps.h"
#include "app/loop_timing.h"

void intro_ending_begin(intro_show& show) {
    if (!show.settings.sound_off)
        show.ending_start_volume = static_cast<float>(show.platform.sound_get_master_volume());
    show.ending_clock.set_duration(show.programme.ending.seconds);
    show.ending_clock.start();
    show.ending_time = 0.0;
}

bool intro_ending_step(intro_show& show) {
    if (!show.settings.sound_off)
        show.platform.sound_set_master_volume(static_cast<int>((1.0 - show.ending_time) * show.ending_start_volume));

    show.demo_time = show.main_clock.tick();
    // The same pass handling as intro_loop_turn, so the loop under the ending keeps going past the
    // end of its pass.
    keep_in_pass(show.main_clock, show.demo_time);

    draw_loop_layers(show, show.demo_time);
    compose_frame(show);

    const double u = show.ending_time;
    const show_ending& ending = show.programme.ending;
    // Tiles are drawn in the programme's tile order, so a later tile covers an earlier one where
    // they overlap.
    for (int32_t i : ending.tile_order) render_if_active(show.tiles[std::size_t(i)], u);
    for (size_t i = 0; i < show.words.size(); ++i)
        if (show.words[i].is_active(u)) show.words[i].draw_add(ending.words[i].x, ending.words[i].y, show.frame);
    for (flash2D& f : show.end_flashes) render_if_active(f, u);

    finish_frame(show.platform, show.ending_clock, show.ending_time);
    // finish_frame advances u, so the step that brings u to 1 still presents its frame and then
    // reports the end.
    return show.ending_time < 1.0;
}

void intro_ending(intro_show& show) {
    intro_ending_begin(show);
    while (intro_ending_step(show)) {
    }
    show.platform.post_close();
}
