#pragma once
#include <bit>
#include <cmath>
#include <cstdint>
#include <emmintrin.h>

#include "raster/fixed_round.h"

// In an unnamed namespace: the file of each instruction set compiles its own copy.
namespace {

// Successive float additions of one step made as integer additions to the running value's bit pattern.
// Inside one binade [2^e, 2^(e+1)) floats are the multiples of one ulp, so while every exact sum stays
// there, each rounds to the running value plus the step rounded to whole ulps: the k-th sum has the bits
// of the start plus k x ulps. A step that lies exactly halfway between two whole ulps is left out, its
// rounding depending on the running value's last bit. A sum that rounds up to 2^(e+1) is still the bit
// pattern plus ulps, the carry reaching the exponent. The binade's figures are kept from one start to
// the next, which mostly share it.
struct ulp_run {
    explicit ulp_run(float s) : step(s), up(s >= 0.0f) {}

    // Whether n additions from the value with these bits can be made so, each lane k then starting at the
    // bits plus k x ulps. Asked once a row: forced inline, as clang for WebAssembly otherwise calls it.
    [[gnu::always_inline]] bool hold(int32_t bits, int64_t n) {
        const int32_t e = bits >> 23;  // biased; negative values and signed zeros fall outside the range below
        if (e != exponent) enter(e);
        if (!usable) return false;
        if (n <= 0) return true;
        // The value the last sum starts from, in ulps below the binade's top or above its bottom.
        const int64_t last = int64_t(bits) + (n - 1) * int64_t(ulps);
        if (up) return (int64_t(exponent + 1) << 23) - last >= margin;
        return last - (int64_t(exponent) << 23) >= margin;
    }

    const float step;
    const bool up;
    int32_t exponent = -1;
    bool usable = false;
    int32_t ulps = 0;
    float q = 0.0f;  // step / ulp, exact
    // The whole number of ulps the last start must keep from the binade's end: a whole d holds d > q
    // going up (d > floor(q)), and d >= -q going down (d >= ceil(-q)).
    int64_t margin = 0;

private:
    // The binade's ulp is 2^(e - 150); e up to 150 keeps step / ulp from underflowing.
    void enter(int32_t e) {
        exponent = e;
        usable = false;
        if (e < 32 || e > 150) return;
        q = step * std::bit_cast<float>((277 - e) << 23);
        if (!(std::fabs(q) < 4194304.0f)) return;
        ulps = int32_t(round_nearest(q));
        const float fraction = q - float(ulps);
        if (fraction == 0.5f || fraction == -0.5f) return;
        usable = true;
        if (up) {
            margin = int64_t(q) + 1;  // q >= 0: truncation is the floor
        } else {
            const int64_t whole = int64_t(-q);  // -q >= 0: the ceiling is the truncation, or one more
            margin = whole + (float(whole) < -q ? 1 : 0);
        }
    }
};

}  // namespace
