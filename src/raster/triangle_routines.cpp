#include "raster/triangle_routines.h"

#include <cstddef>
#include <emmintrin.h>
#if defined(__wasm_simd128__)
#include <wasm_simd128.h>
#endif

#include "raster/rasterizer.h"
#include "raster/triangle_walk.h"

namespace {

// The eight attributes of a corner as two vectors, (depth, u, v, env u) and (env v, red, green, blue).
static_assert(offsetof(corner3D, u) == offsetof(corner3D, depth) + 4 && offsetof(corner3D, env_u) == offsetof(corner3D, depth) + 12);
static_assert(offsetof(corner3D, red) == offsetof(corner3D, env_v) + 4 && offsetof(corner3D, blue) == offsetof(corner3D, env_v) + 12);

// round_i32 of each lane: NaN to 0, clamped, then rounded to nearest with ties to even.
__m128i round_lanes(__m128 f) {
#if defined(__wasm_simd128__)
    // WebAssembly's own instructions: emscripten makes cvtps2dq four library calls to lrint, and minps and
    // maxps a compare and a select each. pmax(f, -limit) and pmin(., limit) keep a NaN, which the
    // saturating conversion turns into 0.
    const v128_t limit = wasm_f32x4_const_splat(2147483520.0f);
    const v128_t clamped = wasm_f32x4_pmin(wasm_f32x4_pmax(f, wasm_f32x4_neg(limit)), limit);
    return wasm_i32x4_trunc_sat_f32x4(wasm_f32x4_nearest(clamped));
#else
    const __m128 limit = _mm_set1_ps(2147483520.0f);
    const __m128 clamped = _mm_min_ps(_mm_max_ps(f, _mm_sub_ps(_mm_setzero_ps(), limit)), limit);
    return _mm_cvtps_epi32(_mm_and_ps(clamped, _mm_cmpord_ps(f, f)));
#endif
}

struct sse2_attributes {
    struct lanes {
        __m128 low, high;
    };
    static lanes of(const corner3D& c) {
        const char* base = reinterpret_cast<const char*>(&c);
        return {_mm_loadu_ps(reinterpret_cast<const float*>(base + offsetof(corner3D, depth))),
                _mm_loadu_ps(reinterpret_cast<const float*>(base + offsetof(corner3D, env_v)))};
    }
    static lanes splat(float f) { return {_mm_set1_ps(f), _mm_set1_ps(f)}; }
    static lanes add(lanes a, lanes b) { return {_mm_add_ps(a.low, b.low), _mm_add_ps(a.high, b.high)}; }
    static lanes sub(lanes a, lanes b) { return {_mm_sub_ps(a.low, b.low), _mm_sub_ps(a.high, b.high)}; }
    static lanes mul(lanes a, lanes b) { return {_mm_mul_ps(a.low, b.low), _mm_mul_ps(a.high, b.high)}; }
    static lanes div(lanes a, lanes b) { return {_mm_div_ps(a.low, b.low), _mm_div_ps(a.high, b.high)}; }
    // Lane 0, the depth, as it is.
    static void store(const lanes& a, float* run) {
        _mm_storeu_ps(run, _mm_move_ss(_mm_castsi128_ps(round_lanes(a.low)), a.low));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(run + 4), round_lanes(a.high));
    }
    static void divide4(float* q, float a0, float a1, float a2, float a3, float b0, float b1, float b2, float b3) {
        _mm_storeu_ps(q, _mm_div_ps(_mm_setr_ps(a0, a1, a2, a3), _mm_setr_ps(b0, b1, b2, b3)));
    }
};

}  // namespace

#if defined(CARNIVAL_HAVE_AVX2)
void draw_triangle_avx2(const raster_state& s, const corner3D* a, const corner3D* b, const corner3D* c);
#endif

void draw_triangle(const raster_state& s, const corner3D* a, const corner3D* b, const corner3D* c) {
#if defined(CARNIVAL_HAVE_AVX2)
    // The state's form is one the processor runs.
    if (s.form == simd_form::avx2) return draw_triangle_avx2(s, a, b, c);
#endif
    walk_triangle<sse2_attributes>(s, a, b, c);
}

void draw_nothing(const raster_state&, const corner3D*, const corner3D*, const corner3D*) {}
