// The triangle routine with a corner's eight attributes in one AVX2 vector: the same set-up, lane for
// lane, as the four-lane form. Called only where the processor runs AVX2.
#include <immintrin.h>

#include <cstddef>

#include "raster/triangle_walk.h"

namespace {

static_assert(offsetof(corner3D, blue) == offsetof(corner3D, depth) + 28);

struct avx2_attributes {
    using lanes = __m256;
    static lanes of(const corner3D& c) {
        return _mm256_loadu_ps(reinterpret_cast<const float*>(reinterpret_cast<const char*>(&c) + offsetof(corner3D, depth)));
    }
    static lanes splat(float f) { return _mm256_set1_ps(f); }
    static lanes add(lanes a, lanes b) { return _mm256_add_ps(a, b); }
    static lanes sub(lanes a, lanes b) { return _mm256_sub_ps(a, b); }
    static lanes mul(lanes a, lanes b) { return _mm256_mul_ps(a, b); }
    static lanes div(lanes a, lanes b) { return _mm256_div_ps(a, b); }
    // NaN to 0, clamped, then rounded to nearest with ties to even; lane 0, the depth, as it is.
    static void store(lanes a, float* run) {
        const __m256 limit = _mm256_set1_ps(2147483520.0f);
        const __m256 clamped = _mm256_min_ps(_mm256_max_ps(a, _mm256_sub_ps(_mm256_setzero_ps(), limit)), limit);
        const __m256i rounded = _mm256_cvtps_epi32(_mm256_and_ps(clamped, _mm256_cmp_ps(a, a, _CMP_ORD_Q)));
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(run), _mm256_blend_epi32(rounded, _mm256_castps_si256(a), 1));
    }
    static void divide4(float* q, float a0, float a1, float a2, float a3, float b0, float b1, float b2, float b3) {
        _mm_storeu_ps(q, _mm_div_ps(_mm_setr_ps(a0, a1, a2, a3), _mm_setr_ps(b0, b1, b2, b3)));
    }
};

}  // namespace

void draw_triangle_avx2(const raster_state& s, const corner3D* a, const corner3D* b, const corner3D* c) {
    walk_triangle<avx2_attributes>(s, a, b, c);
}
