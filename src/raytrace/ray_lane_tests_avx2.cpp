/*
 * Supplies the eight-lane AVX2 operations that the shared nearest_lanes and blocked_lanes
 * templates are built with, and returns that pair of tests through ray_lane_tests_avx2. The
 * templates only call these static members, so each one must mean the same as its SSE2
 * counterpart. Masks are lanes of all ones or all zeros, as the comparisons produce them.
 */
#include <immintrin.h>

#include "raytrace/ray_lane_tests.h"

namespace {

struct avx2_lanes {
    using f = __m256;
    static constexpr int32_t width = 8;
    // The aligned load and store need p on a 32-byte boundary.
    static f load(const float* p) { return _mm256_load_ps(p); }
    static void store(float* p, f a) { _mm256_store_ps(p, a); }
    static f set1(float v) { return _mm256_set1_ps(v); }
    static f zero() { return _mm256_setzero_ps(); }
    static f add(f a, f b) { return _mm256_add_ps(a, b); }
    static f sub(f a, f b) { return _mm256_sub_ps(a, b); }
    static f mul(f a, f b) { return _mm256_mul_ps(a, b); }
    static f div(f a, f b) { return _mm256_div_ps(a, b); }
    static f sqrt(f a) { return _mm256_sqrt_ps(a); }
    static f neg(f a) { return _mm256_xor_ps(a, _mm256_set1_ps(-0.0f)); }
    // These are ordered, quiet predicates, so a lane holding a NaN always compares false.
    static f lt(f a, f b) { return _mm256_cmp_ps(a, b, _CMP_LT_OQ); }
    static f gt(f a, f b) { return _mm256_cmp_ps(a, b, _CMP_GT_OQ); }
    static f le(f a, f b) { return _mm256_cmp_ps(a, b, _CMP_LE_OQ); }
    static f ge(f a, f b) { return _mm256_cmp_ps(a, b, _CMP_GE_OQ); }
    static f eq(f a, f b) { return _mm256_cmp_ps(a, b, _CMP_EQ_OQ); }
    static f bit_and(f a, f b) { return _mm256_and_ps(a, b); }
    static f bit_or(f a, f b) { return _mm256_or_ps(a, b); }
    static f bit_andnot(f a, f b) { return _mm256_andnot_ps(a, b); }
    // blendv takes its first operand where the mask is clear, so no and yes are passed in reverse
    // of select's order.
    static f select(f mask, f yes, f no) { return _mm256_blendv_ps(no, yes, mask); }
    static uint32_t bits(f mask) { return uint32_t(_mm256_movemask_ps(mask)); }
};

constexpr ray_lane_tests avx2_tests{&nearest_lanes<avx2_lanes>, &blocked_lanes<avx2_lanes>};

}  // namespace

const ray_lane_tests& ray_lane_tests_avx2() { return avx2_tests; }
