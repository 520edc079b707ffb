#pragma once
#include "fx2d/effect.h"

#include <array>
#include <cstdint>

// A moving colour plasma over the whole target: two smooth random curves looked up in each other, with
// coordinates from the pixel position and two phases that advance with the demo time, index a smooth
// random palette, each channel at its own offset. With feedback, each channel instead moves from its
// previous value toward the palette's by a set share (an exponential trail).
class plasma2D : public effect {
public:
    static constexpr int table_size = 512;
    using table = std::array<int32_t, table_size>;

    // For each nonzero shift (1 ... 31) the channel's trail keeps (2^shift - 1) / 2^shift of the old
    // value; zero, or a shift outside that range, leaves the channel as it was, so feedback once on
    // stays on.
    void set_feedback(int blue_shift, int green_shift, int red_shift);
    // Builds the curves and the palette and resets the phases and the time base.
    load_failure init() override;
    void render(double t) override;

    const table& curve_a() const { return curve_a_; }
    const table& curve_b() const { return curve_b_; }
    const table& palette() const { return palette_; }
    int32_t phase1() const { return phase1_; }
    int32_t phase2() const { return phase2_; }

private:
    table curve_a_{};
    table curve_b_{};
    table palette_{};
    int32_t phase1_ = 0;
    int32_t phase2_ = 0;
    // Blue, green, red.
    std::array<uint32_t, 3> mask_{};
    std::array<uint32_t, 3> shift_{};
    // The phases advance by whole steps: time is gathered until a step's worth has passed. Both are in
    // demo time, so the plasma's speed does not depend on its window.
    double last_update_ = 0.0;
    double pending_ = 0.0;

    void advance(double t);
    template <bool feedback>
    void draw();
};

// A periodic smooth random curve of 512 entries through 9 control values made from integer noise at
// the seeds (p k, q k, r k), scaled to 0 ... scale, and sampled with cubic Hermite segments. With
// clamp, entries are first limited to 0 ... scale.
plasma2D::table smooth_random_curve(int p, int q, int r, float scale, bool clamp);
