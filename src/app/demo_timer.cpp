#include "app/demo_timer.h"

void demo_timer::set_duration(double seconds) {
    duration_ = seconds;
    frames_ = 0;
}

void demo_timer::start() {
    elapsed_ = 0;
    start_tick_ = ticks_->now_ms();
}

double demo_timer::tick() {
    const double now = ticks_->now_ms();
    ++frames_;
    // Right across a wrap of the 32-bit count too.
    elapsed_ = now - start_tick_;
    if (elapsed_ < 0) elapsed_ += tick_wrap_ms;
    return elapsed_ * 0.001 / duration_;
}

void demo_timer::set_times(const demo_timer_times& times) {
    duration_ = times.duration;
    start_tick_ = times.start_tick;
    elapsed_ = times.elapsed;
    frames_ = times.frames;
}
