#pragma once
#include <cstdint>

#include "app/tick_source.h"

// What a clock holds besides its tick source: enough to put it back where it was.
struct demo_timer_times {
    double duration = 0;
    double start_tick = 0;
    double elapsed = 0;
    int32_t frames = 0;
};

// Wall-clock show time: maps the milliseconds since start onto 0..1 over a fixed duration and counts
// the frames (ticks) since the duration was set, for the average frame rate. Idle (all zero) until
// set_duration and start.
class demo_timer {
public:
    explicit demo_timer(tick_source& ticks) : ticks_(&ticks) {}

    // Sets the period that maps to 1.0 and restarts the frame count.
    void set_duration(double seconds);
    // Takes the current tick as the start; elapsed becomes 0.
    void start();
    // Counts a frame and returns the normalised time elapsed / duration (it keeps growing past 1).
    double tick();
    // Begins the pass the last tick reached: the start moves on by whole durations, so the time past the
    // end of a pass is kept, and the frame count restarts. Returns the normalised time, now below 1.
    double next_pass();

    double elapsed_seconds() const { return elapsed_ * 0.001; }
    // Frames per second since set_duration; not finite before the first tick.
    double average_fps() const { return frames_ / elapsed_seconds(); }

    demo_timer_times times() const { return {duration_, start_tick_, elapsed_, frames_}; }
    // Puts the clock where times says, keeping its tick source.
    void set_times(const demo_timer_times& times);

    double duration() const { return duration_; }
    double start_tick() const { return start_tick_; }
    double elapsed_ms() const { return elapsed_; }
    int32_t frames() const { return frames_; }

private:
    tick_source* ticks_;
    double duration_ = 0;
    double start_tick_ = 0;
    double elapsed_ = 0;
    int32_t frames_ = 0;
};
