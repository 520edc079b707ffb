/*
 * Gives the four-lane SSE2 form of the lane operations that the nearest_lanes and blocked_lanes
 * templates run on, and returns that pair of tests through ray_lane_tests_sse2. Only SSE2 is used,
 * so select is built from and, andnot and or.
 */
#include <emmintrin.h>

#include "raytrace/ray_lane_tests.h"

namespace {

struct sse2_lanes {
    using f = __m128;
    static constexpr int32_t width = 4;
    // Aligned access, so p must sit on a 16-byte boundary.
    static f load(const float* p) { return _mm_load_ps(p); }
    static void store(float* p, f a) { _mm_store_ps(p, a); }
    static f set1(float v) { return _mm_set1_ps(v); }
    static f zero() { return _mm_setzero_ps(); }
    static f add(f a, f b) { return _mm_add_ps(a, b); }
    static f sub(f a, f b) { return _mm_sub_ps(a, b); }
    static f mul(f a, f b) { return _mm_mul_ps(a, b); }
    static f div(f a, f b) { return _mm_div_ps(a, b); }
    static f sqrt(f a) { return _mm_sqrt_ps(a); }
    static f neg(f a) { return _mm_xor_ps(a, _mm_set1_ps(-0.0f)); }
    // Like the AVX2 predicates, these compare false on any NaN lane.
    static f lt(f a, f b) { return _mm_cmplt_ps(a, b); }
    static f gt(f a, f b) { return _mm_cmpgt_ps(a, b); }
    static f le(f a, f b) { return _mm_cmple_ps(a, b); }
    static f ge(f a, f b) { return _mm_cmpge_ps(a, b); }
    static f eq(f a, f b) { return _mm_cmpeq_ps(a, b); }
    static f bit_and(f a, f b) { return _mm_and_ps(a, b); }
    static f bit_or(f a, f b) { return _mm_or_ps(a, b); }
    static f bit_andnot(f a, f b) { return _mm_andnot_ps(a, b); }
    // This bitwise mix only matches a blend when every mask lane is all ones or all zeros, which
    // is what the comparisons give.
    static f select(f mask, f yes, f no) { return _mm_or_ps(_mm_and_ps(mask, yes), _mm_andnot_ps(mask, no)); }
    static uint32_t bits(f mask) { return uint32_t(_mm_movemask_ps(mask)); }
};

constexpr ray_lane_tests sse2_tests{&nearest_lanes<sse2_lanes>, &blocked_lanes<sse2_lanes>};

}  // namespace

const ray_lane_tests& ray_lane_tests_sse2() { return sse2_tests; }
