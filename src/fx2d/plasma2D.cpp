/*
 * Builds two smooth random curves and a palette from integer noise. Each frame then advances two
 * phases with the demo time and colours every target pixel from curve lookups nested in each
 * other. render reads the tables that init fills, and set_feedback switches drawing to a
 * per-channel trail over the old pixel.
 */
#include "fx2d/plasma2D.h"

#include "fx2d/value_noise.h"

#include <cmath>

namespace {

constexpr double step_time = 0.0005263157894736842;  // 1/1900 of the loop: the phases' smallest step

inline float unit_noise(int32_t n) { return integer_noise(n) / 128.0f; }

}  // namespace

plasma2D::table smooth_random_curve(int p, int q, int r, float scale, bool clamp) {
    float c[9];
    // Each control value is the mean of three noise values, each mapped by (n / 128 + 1) / 2,
    // times scale.
    for (int k = 0; k < 9; ++k)
        c[k] = ((unit_noise(p * k) + 1.0f) / 2.0f + (unit_noise(q * k) + 1.0f) / 2.0f + (unit_noise(r * k) + 1.0f) / 2.0f) *
               scale / 3.0f;
    // The ninth value repeats the first, so the curve closes into a loop. The tangents are central
    // differences, and m[8] reuses m[0] so the slope matches where the curve wraps.
    c[8] = c[0];
    float m[9];
    m[0] = (c[2] - c[0]) / 2.0f;
    for (int k = 1; k <= 7; ++k) m[k] = (c[k + 1] - c[k - 1]) / 2.0f;
    m[8] = m[0];
    plasma2D::table out{};
    for (int k = 0; k < 8; ++k)
        for (int i = 0; i < 64; ++i) {
            const float u = float(i) / 64.0f, u2 = u * u, u3 = u2 * u;
            // Cubic Hermite blend of the segment's two values and tangents; 8 segments of 64
            // samples fill the 512 entries. Without clamp, any overshoot past 0 ... scale is kept,
            // and int32_t truncates toward zero.
            float v = (2 * u3 - 3 * u2 + 1) * c[k] + (u3 - 2 * u2 + u) * m[k] + (3 * u2 - 2 * u3) * c[k + 1] +
                      (u3 - u2) * m[k + 1];
            if (clamp) v = v < 0.0f ? 0.0f : (v > scale ? scale : v);
            out[size_t(64 * k + i)] = int32_t(v);
        }
    return out;
}

void plasma2D::set_feedback(int blue_shift, int green_shift, int red_shift) {
    const int shifts[3] = {blue_shift, green_shift, red_shift};
    for (size_t k = 0; k < 3; ++k) {
        if (shifts[k] < 1 || shifts[k] > 31) continue;
        shift_[k] = uint32_t(shifts[k]);
        // A shift of 3 gives a mask of 7, so the channel becomes (7 x old + palette) / 8.
        mask_[k] = (1u << shifts[k]) - 1u;
    }
}

load_failure plasma2D::init() {
    curve_a_ = smooth_random_curve(7, 3, 1, 512.0f, false);
    curve_b_ = smooth_random_curve(9, 1, 7, 512.0f, false);
    palette_ = smooth_random_curve(5, 3, 1, 255.0f, true);
    phase1_ = phase2_ = 0;
    last_update_ = pending_ = 0.0;
    return {};
}

void plasma2D::advance(double t) {
    const double d = t - last_update_;
    double by = d;
    // A gap of more than one step advances at once; shorter gaps, backward ones included, gather
    // in pending_ until they pass a step.
    if (!(d > step_time)) {
        pending_ += d;
        if (!(pending_ > step_time)) return;
        by = pending_;
    }
    // The conversion truncates toward zero: by = 0.001 moves phase1_ by 3 and phase2_ by -1.
    phase1_ += int32_t(3800.0 * by);
    phase2_ += int32_t(-1900.0 * by);
    last_update_ = t;
    pending_ = 0.0;
}

template <bool feedback>
void plasma2D::draw() {
    constexpr int32_t wrap = table_size - 1;
    const int32_t* A = curve_a_.data();
    const int32_t* B = curve_b_.data();
    const int32_t* pal = palette_.data();
    const int32_t w = target_->width, h = target_->height;
    const int32_t hx = w / 2, qx = w / 4, hy = h / 2, qy = h / 4;
    const int32_t p1 = phase1_, p2 = phase2_;
    const int32_t a1 = A[p1 & wrap], a2 = A[p2 & wrap];
    for (int32_t i = 0; i < h; ++i) {
        // Every index is masked with wrap into the 512 entries. i / 2 and j / 2 make g and f
        // change only every second row and column.
        const int32_t e = (i - hy + a2) >> 1;
        const int32_t g = 2 * (i / 2 - qy + p1);
        uint32_t* row = target_->pixels + target_->row_offsets[i];
        for (int32_t j = 0; j < w; ++j) {
            const int32_t f = 2 * (j / 2 - qx + p2);
            const int32_t x = (j - hx + a1) >> 1;
            const int32_t first = (A[(A[(p2 - f + e + 16) & wrap] + B[(x - g) & wrap]) & wrap] + a2) >> 2;
            const int32_t second = (B[(A[(first - g + x + p1) & wrap] + B[(e + f + 32) & wrap]) & wrap] + a1) >> 2;
            const int32_t v = first + second;
            // The three channels read the palette 0, 8 and 16 entries apart.
            const uint32_t blue = uint32_t(pal[v & wrap]), green = uint32_t(pal[(v + 8) & wrap]),
                           red = uint32_t(pal[(v + 16) & wrap]);
            if constexpr (feedback) {
                const uint32_t old = row[j];
                auto trail = [&](uint32_t byte, uint32_t entry, size_t k) {
                    // With a zero mask and shift this yields the palette entry itself, so a
                    // channel left without feedback follows the palette.
                    return uint32_t((uint64_t(byte) * mask_[k] + entry) >> shift_[k]) & 0xFF;
                };
                row[j] = (old & 0xFF000000u) | trail((old >> 16) & 0xFF, red, 2) << 16 |
                         trail((old >> 8) & 0xFF, green, 1) << 8 | trail(old & 0xFF, blue, 0);
            } else {
                row[j] = (row[j] & 0xFF000000u) | red << 16 | green << 8 | blue;
            }
        }
    }
}

void plasma2D::render(double t) {
    // The phases advance even when there is no target.
    advance(t);
    if (!target_) return;
    if (mask_[0] | mask_[1] | mask_[2]) draw<true>();
    else draw<false>();
}
