/*
 * Ends each frame against its clocks and moves a demo time that reached 1 into the next pass.
 */
#include "app/loop_timing.h"

void finish_frame(intro_platform& platform, demo_timer& clock, double& time) {
    platform.frame_drawn();
    time = clock.tick();
    platform.display_present();
}

void keep_in_pass(demo_timer& main_clock, double& demo_time) {
    if (demo_time >= 1.0) demo_time = main_clock.next_pass();
}
