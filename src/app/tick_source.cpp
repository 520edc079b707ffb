#include "app/tick_source.h"

#include <chrono>

uint32_t monotonic_ticks::now_ms() {
    const auto since = std::chrono::steady_clock::now().time_since_epoch();
    return uint32_t(std::chrono::duration_cast<std::chrono::milliseconds>(since).count());
}

uint32_t simulated_ticks::now_ms() { return now_; }
void simulated_ticks::advance(uint32_t ms) { now_ += ms; }
void simulated_ticks::set(uint32_t ms) { now_ = ms; }
