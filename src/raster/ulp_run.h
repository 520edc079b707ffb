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
    // bits plus k x ulps. Called once a span, so the test is a single range check on the value the last
    // sum starts from; the binade's figures are worked out only when the exponent changes. For n = 0 the
    // check is made one step back, which may refuse a start at the binade's edge: a refusal only sends
    // the span to the float additions. Forced inline: clang for WebAssembly otherwise calls it.
    [[gnu::always_inline]] bool hold(int32_t bits, int64_t n) {
        const int32_t e = bits >> 23;  // biased; negative values and signed zeros fall outside the range below
        if (e != exponent) enter(e);
        const int64_t last = int64_t(bits) + (n - 1) * int64_t(ulps);
        return uint64_t(last - lowest) <= uint64_t(room);
    }

    const float step;
    const bool up;
    int32_t exponent = -1;
    int32_t ulps = 0;
    // The starts allowed for the last sum: lowest to lowest + room. Going up the whole number of ulps d it
    // keeps from the binade's top must hold d > q (step / ulp, exact), that is d > floor(q); going down it
    // keeps d >= -q from the bottom, d >= ceil(-q). Where no start is allowed, lowest lies far below any
    // bit pattern.
    int64_t lowest = never;
    int64_t room = 0;

private:
    static constexpr int64_t never = -(int64_t(1) << 62);

    // The binade's ulp is 2^(e - 150); e up to 150 keeps step / ulp from underflowing.
    void enter(int32_t e) {
        exponent = e;
        lowest = never;
        room = 0;
        if (e < 32 || e > 150) return;
        const float q = step * std::bit_cast<float>((277 - e) << 23);
        if (!(std::fabs(q) < 4194304.0f)) return;
        ulps = int32_t(round_nearest(q));
        const float fraction = q - float(ulps);
        if (fraction == 0.5f || fraction == -0.5f) return;
        const int64_t bottom = int64_t(e) << 23, top = int64_t(e + 1) << 23;
        if (up) {
            const int64_t margin = int64_t(q) + 1;  // q >= 0: truncation is the floor
            lowest = bottom;
            room = top - margin - bottom;
        } else {
            const int64_t whole = int64_t(-q);  // -q >= 0: the ceiling is the truncation, or one more
            const int64_t margin = whole + (float(whole) < -q ? 1 : 0);
            lowest = bottom + margin;
            room = top - lowest;
        }
    }
};

}  // namespace
