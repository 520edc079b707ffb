#include "fx2d/flash2D.h"

#include "fx2d/byte_runs.h"

#include <cmath>

int flash2D::level_at(double t) const {
    const double b = t < 0.0 ? 0.0 : (t > 1.0 ? 1.0 : t);
    double span = end_ - start_;
    if (span == 0.0) span = 1e-7;
    // 6.2832 and 4.7124 as the show has always used them, not 2 pi and 3 pi / 2 in full.
    const double phase = (b - start_) / span * 6.2832 + 4.7124;
    const double level = (std::sin(phase) + 1.0) * 127.0;
    return std::isnan(level) ? 0 : int(level) & 0xFF;
}

void flash2D::render(double t) {
    if (!target_) return;
    const uint32_t grey = uint32_t(level_at(t)) * 0x010101u;
    add_bytes_fill(target_->pixels, grey, target_->count & ~1);
}
