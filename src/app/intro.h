#pragma once
#include <memory>

#include "app/intro_platform.h"
#include "app/intro_show.h"
#include "base/load_failure.h"

// The show's operations. intro_load once, when the surroundings exist; then, for every idle turn of the
// main loop, intro_loop_turn until the viewer asks to quit; then intro_ending once.

// What a load gives: the show, configured with its clock and music started, or every failure found, each
// naming its file (a broken file does not keep the files after it from being read). A load that failed
// gives no show.
struct loaded_show {
    std::unique_ptr<intro_show> show;
    load_report report;

    bool failed() const { return report.failed(); }
};

// Makes a show on the platform from the data folder of the settings, configures everything and starts
// the clock and the music.
loaded_show intro_load(intro_platform& platform, const intro_settings& settings);

// Draws and presents one frame of the 90-second loop at the demo time, then advances the demo time.
void intro_frame(intro_show& show);

// One idle turn of the looping show: a frame, then a fresh 90-second pass once the demo time reaches 1.
void intro_loop_turn(intro_show& show);

// The 16-second ending (end picture, words, flashes, music fade over the still running loop), then the
// close request. Blocks until it is over.
void intro_ending(intro_show& show);

// The main clock's average frame rate over the current 90-second pass (ending frames included): what the
// box at the end shows. Not finite before the pass's first frame.
double intro_average_fps(const intro_show& show);

// The ending one frame at a time, for drivers that stop early: begin once, then step while it returns
// true. intro_ending is begin, step until false, and the close request.
void intro_ending_begin(intro_show& show);
bool intro_ending_step(intro_show& show);
