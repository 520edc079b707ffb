#include "app/demo_timer.h"

#include <algorithm>
#include <cmath>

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

double demo_timer::next_pass() {
    const double period = duration_ * 1000.0;
    // Counted as tick counts them, so that a time tick put at 1 always begins a pass.
    const double passes = std::floor(elapsed_ * 0.001 / duration_);
    if (passes > 0) {
        elapsed_ = std::max(elapsed_ - passes * period, 0.0);
        start_tick_ = std::fmod(start_tick_ + passes * period, tick_wrap_ms);
    }
    frames_ = 0;
    return elapsed_ * 0.001 / duration_;
}

void demo_timer::set_times(const demo_timer_times& times) {
    duration_ = times.duration;
    start_tick_ = times.start_tick;
    elapsed_ = times.elapsed;
    frames_ = times.frames;
}
