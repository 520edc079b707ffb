/*
 * Three tick sources in the same 32-bit millisecond range: the monotonic clock cut to whole
 * milliseconds, the same clock with fractions, and a hand-set count.
 */
#include "app/tick_source.h"

#include <chrono>
#include <cmath>

double monotonic_ticks::now_ms() {
    const auto since = std::chrono::steady_clock::now().time_since_epoch();
    // The uint32_t cast wraps the count at 2^32, the same period as tick_wrap_ms.
    return double(uint32_t(std::chrono::duration_cast<std::chrono::milliseconds>(since).count()));
}

double precise_ticks::now_ms() {
    const auto since = std::chrono::steady_clock::now().time_since_epoch();
    return std::fmod(std::chrono::duration<double, std::milli>(since).count(), tick_wrap_ms);
}

double simulated_ticks::now_ms() { return now_; }
void simulated_ticks::advance(double ms) { set(now_ + ms); }

void simulated_ticks::set(double ms) {
    now_ = std::fmod(ms, tick_wrap_ms);
    // fmod keeps the sign, so set(-1) gives -1 and this makes it 4294967295.
    if (now_ < 0) now_ += tick_wrap_ms;
}
