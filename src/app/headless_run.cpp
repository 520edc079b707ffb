/*
 * step draws one frame per call and switches from loop turns to ending steps once ending_frame
 * frames are presented. run_headless_show calls it until frame last_drawn is presented or the show
 * closes.
 */
#include "app/headless_run.h"

#include "app/headless_platform.h"
#include "app/intro.h"

bool headless_run::step() {
    if (platform_.close_requested()) return false;
    if (!ending_ && platform_.frames_presented() >= ending_frame_) {
        intro_ending_begin(show_);
        ending_ = true;
    }
    if (!ending_) {
        intro_loop_turn(show_);
        return true;
    }
    if (intro_ending_step(show_)) return true;
    platform_.post_close();
    return false;
}

int64_t run_headless_show(headless_platform& platform, intro_show& show, int64_t last_drawn, int64_t ending_frame) {
    headless_run run(platform, show, ending_frame);
    while (platform.frames_presented() <= last_drawn && run.step()) {
    }
    return platform.frames_presented();
}
