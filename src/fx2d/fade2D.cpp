/*
 * Maps time to a darkening level across the window and subtracts it, floored at 0, from every byte
 * of the target.
 */
#include "fx2d/fade2D.h"

#include <cmath>

int fade2D::level_at(double t) const {
    const double level = (t - start_) / (end_ - start_) * 255.0;
    // Only the low 8 bits count; values no integer can hold give 0.
    if (!(std::fabs(level) < 9.0e18)) return 0;
    // Halfway gives 127.5, truncated to 127; just past the end, 256 wraps to 0.
    return int(int64_t(level) & 0xFF);
}

void fade2D::render(double t) {
    if (!target_) return;
    const uint32_t level = uint32_t(level_at(t));
    uint8_t* bytes = reinterpret_cast<uint8_t*>(target_->pixels);
    const int64_t n = int64_t(target_->count) * 4;
    for (int64_t i = 0; i < n; ++i) bytes[i] = bytes[i] > level ? uint8_t(bytes[i] - level) : 0;
}
