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
    const uint32_t now = ticks_->now_ms();
    ++frames_;
    // Unsigned difference: right across a wrap of the 32-bit count.
    elapsed_ = double(uint32_t(now - start_tick_));
    return elapsed_ * 0.001 / duration_;
}
