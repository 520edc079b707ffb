#pragma once
#include "app/demo_timer.h"
#include "app/intro_platform.h"

// How a frame of the show meets its clocks, in the order the loop and the ending keep.

// The frame's pixels are complete: the platform is told, the clock is read into time (the time the next
// frame is drawn at, already set when the frame is presented), and the frame is presented.
void finish_frame(intro_platform& platform, demo_timer& clock, double& time);

// A demo time that reached 1 begins the next 90-second pass, keeping the time past the end of the last
// one, so that passes stay on the clock's 90-second grid however long the show runs.
void keep_in_pass(demo_timer& main_clock, double& demo_time);
