#pragma once
#include "app/intro_platform.h"
#include "base/load_failure.h"

// The show. intro_load once, when the surroundings exist; then, for every idle turn of the main loop,
// intro_loop_turn until the viewer asks to quit; then intro_ending once.

// Loads and configures everything and starts the clock and the music. Returns every failure, each naming
// its file; a broken file does not keep the files after it from being read. A show that failed is not
// started: neither its clock nor its music runs, and it is not to be played.
load_report intro_load(intro_platform& platform, const intro_settings& settings);

// Draws and presents one frame of the 90-second loop at the demo time, then advances the demo time.
void intro_frame();

// One idle turn of the looping show: a frame, then a fresh 90-second pass once the demo time reaches 1.
void intro_loop_turn();

// The 16-second ending (end picture, words, flashes, music fade over the still running loop), then the
// close request. Blocks until it is over.
void intro_ending();

// The main clock's average frame rate over the current 90-second pass (ending frames included): what the
// box at the end shows. Not finite before the pass's first frame.
double intro_average_fps();

// The ending one frame at a time, for drivers that stop early: begin once, then step while it returns
// true. intro_ending is begin, step until false, and the close request.
void intro_ending_begin();
bool intro_ending_step();
