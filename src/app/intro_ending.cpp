#include "app/intro.h"
#include "app/intro_objects.h"
#include "app/intro_schedule.h"
#include "app/intro_steps.h"
#include "app/loop_timing.h"

void intro_ending_begin() {
    if (!show_settings.sound_off) ending_start_volume = static_cast<float>(show_platform->sound_get_master_volume());
    ending_clock.set_duration(16.0);
    ending_clock.start();
    ending_time = 0.0;
}

bool intro_ending_step() {
    if (!show_settings.sound_off)
        show_platform->sound_set_master_volume(static_cast<int>((1.0 - ending_time) * ending_start_volume));

    demo_time = main_clock.tick();
    keep_in_pass(main_clock, demo_time);

    draw_loop_layers(demo_time);
    compose_frame();

    const double u = ending_time;
    for (int32_t i : ending_tile_order) render_if_active(tiles[i], u);
    for (size_t i = 0; i < words.size(); ++i)
        if (words[i].is_active(u)) words[i].draw_add(word_places[i].x, word_places[i].y, *frame_buffer);
    for (flash2D& f : end_flashes) render_if_active(f, u);

    finish_frame(*show_platform, ending_clock, ending_time);
    return ending_time < 1.0;
}

void intro_ending() {
    intro_ending_begin();
    while (intro_ending_step()) {
    }
    show_platform->post_close();
}
