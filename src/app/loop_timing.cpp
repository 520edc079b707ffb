#include "app/loop_timing.h"

double end_frame(intro_platform& platform, demo_timer& clock) {
    platform.frame_drawn();
    const double t = clock.tick();
    platform.display_present();
    return t;
}

void keep_in_pass(demo_timer& main_clock, double& demo_time) {
    if (demo_time >= 1.0) demo_time = main_clock.next_pass();
}
