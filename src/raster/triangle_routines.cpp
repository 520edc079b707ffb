#include "raster/triangle_routines.h"

#include <cmath>
#include <cstddef>
#include <utility>
#include <emmintrin.h>
#if defined(__wasm_simd128__)
#include <wasm_simd128.h>
#endif

#include "raster/corner3d.h"
#include "raster/fixed_round.h"
#include "raster/raster_state.h"
#include "raster/rasterizer.h"
#include "raster/span_rows.h"

namespace {

// An edge's 16.16 x position and per-row slope, from its slope in pixels per row.
void set_edge(int64_t& x, int64_t& slope, const corner3D& from, float s, float pre_step) {
    x = round_edge((from.x + s * pre_step) * 65536.0f);
    slope = round_edge(s * 65536.0f);
}

// The eight interpolated attributes of a corner as two vectors, (depth, u, v, env u) and (env v, red,
// green, blue): each is worked lane by lane with the same float operations in the same order as one
// attribute alone, so every lane has the bits the scalar arithmetic gives.
static_assert(offsetof(corner3D, u) == offsetof(corner3D, depth) + 4 && offsetof(corner3D, env_u) == offsetof(corner3D, depth) + 12);
static_assert(offsetof(corner3D, red) == offsetof(corner3D, env_v) + 4 && offsetof(corner3D, blue) == offsetof(corner3D, env_v) + 12);

struct attribute_lanes {
    __m128 low, high;
};

inline attribute_lanes attributes_of(const corner3D& c) {
    const char* base = reinterpret_cast<const char*>(&c);
    return {_mm_loadu_ps(reinterpret_cast<const float*>(base + offsetof(corner3D, depth))),
            _mm_loadu_ps(reinterpret_cast<const float*>(base + offsetof(corner3D, env_v)))};
}

// round_i32 of each lane: NaN to 0, clamped, then rounded to nearest with ties to even.
inline __m128i round_lanes(__m128 f) {
    const __m128 limit = _mm_set1_ps(2147483520.0f);
    const __m128 clamped = _mm_min_ps(_mm_max_ps(f, _mm_sub_ps(_mm_setzero_ps(), limit)), limit);
    const __m128 bounded = _mm_and_ps(clamped, _mm_cmpord_ps(f, f));
#if defined(__wasm_simd128__)
    // The same in two WebAssembly instructions: emscripten makes cvtps2dq four library calls to lrint.
    return wasm_i32x4_trunc_sat_f32x4(wasm_f32x4_nearest(bounded));
#else
    return _mm_cvtps_epi32(bounded);
#endif
}

// The lanes as the span registers take them: the depth as a float, the others rounded.
struct attribute_values {
    float depth;
    uint32_t u, v, env_u, env_v, red, green, blue;
};

inline attribute_values values_of(const attribute_lanes& a) {
    alignas(16) uint32_t out[8];
    _mm_store_si128(reinterpret_cast<__m128i*>(out), round_lanes(a.low));
    _mm_store_si128(reinterpret_cast<__m128i*>(out + 4), round_lanes(a.high));
    return {_mm_cvtss_f32(a.low), out[1], out[2], out[3], out[4], out[5], out[6], out[7]};
}

// The attributes carried along the left edge from the corner `from` towards `to`: their values at the
// first row and their per-row steps. All eight are set; the span routine reads those it uses.
inline void start_left(span_rows& w, const corner3D& from, const corner3D& to, float pre_step) {
    const __m128 dy = _mm_set1_ps(to.y - from.y), pre = _mm_set1_ps(pre_step);
    const attribute_lanes a0 = attributes_of(from), a1 = attributes_of(to);
    const attribute_lanes s{_mm_div_ps(_mm_sub_ps(a1.low, a0.low), dy), _mm_div_ps(_mm_sub_ps(a1.high, a0.high), dy)};
    const attribute_values row = values_of(s);
    const attribute_values at = values_of({_mm_add_ps(a0.low, _mm_mul_ps(s.low, pre)), _mm_add_ps(a0.high, _mm_mul_ps(s.high, pre))});
    w.z_row = row.depth, w.z = at.depth;
    w.u = at.u, w.u_row = row.u;
    w.v = at.v, w.v_row = row.v;
    w.env_u = at.env_u, w.env_u_row = row.env_u;
    w.env_v = at.env_v, w.env_v_row = row.env_v;
    w.red = at.red, w.red_row = row.red;
    w.green = at.green, w.green_row = row.green;
    w.blue = at.blue, w.blue_row = row.blue;
}

// First row and pre-step of a half that starts at corner y; rows are pixel centres, ties to even.
struct row_start {
    int32_t row;
    float pre_step;
};

row_start first_row(float y) {
    if (y < 0.0f) return {0, -y};
    const int32_t row = round_row(y + 0.5f);
    return {row, float(row) - y};
}

int32_t end_row(float y, int32_t height) { return y >= float(height) ? height : round_row(y + 0.5f); }

}  // namespace

void draw_triangle(const raster_state& s, const corner3D* a, const corner3D* b, const corner3D* c) {
    // Sort by y; strict comparisons keep the argument order among equal rows.
    if (b->y < a->y) std::swap(a, b);
    if (c->y < b->y) std::swap(b, c);
    if (b->y < a->y) std::swap(a, b);
    const corner3D& top = *a;
    const corner3D& mid = *b;
    const corner3D& bot = *c;

    if (!std::isfinite(top.x) || !std::isfinite(mid.x) || !std::isfinite(bot.x) || !std::isfinite(top.y) ||
        !std::isfinite(mid.y) || !std::isfinite(bot.y))
        return;
    const float width = float(s.width);
    if (bot.y < 0.0f) return;
    if (std::signbit(top.x) && std::signbit(mid.x) && std::signbit(bot.x)) return;
    if (top.x > width && mid.x > width && bot.x > width) return;
    if (top.y >= float(s.height)) return;
    // All corners on one row: no row centre lies inside.
    if (!(bot.y > top.y)) return;
    // The halves' rows; a triangle between two row centres (most far small ones) stops here.
    const row_start upper = first_row(top.y);
    const int32_t upper_end = end_row(mid.y, s.height);
    row_start lower{0, 0.0f};
    int32_t lower_end = 0;  // no lower rows when the middle corner lies below the target
    if (mid.y < float(s.height)) {
        lower = first_row(mid.y);
        lower_end = end_row(bot.y, s.height);
    }
    if (upper.row >= upper_end && lower.row >= lower_end) return;

    // The four divisions of the set-up in one: the middle corner's place down the long edge and the
    // slopes of the long edge, the upper and the lower short edge.
    alignas(16) float quotients[4];
    _mm_store_ps(quotients, _mm_div_ps(_mm_setr_ps(mid.y - top.y, bot.x - top.x, mid.x - top.x, bot.x - mid.x),
                                       _mm_setr_ps(bot.y - top.y, bot.y - top.y, mid.y - top.y, bot.y - mid.y)));

    // Per-pixel steps from the width of the triangle at the middle row.
    const float ratio = quotients[0];
    const float long_mid_x = top.x + (bot.x - top.x) * ratio;
    const float inverse_width = 1.0f / (long_mid_x - mid.x);
    // The middle corner on the long edge: no pixel centre lies inside.
    if (!std::isfinite(inverse_width)) return;
    span_rows w;
    {
        // Per attribute: ((t - m) + (bt - t) x ratio) x inverse_width.
        const attribute_lanes t = attributes_of(top), m = attributes_of(mid), bt = attributes_of(bot);
        const __m128 r = _mm_set1_ps(ratio), iw = _mm_set1_ps(inverse_width);
        auto step = [&](__m128 tl, __m128 ml, __m128 bl) {
            return _mm_mul_ps(_mm_add_ps(_mm_sub_ps(tl, ml), _mm_mul_ps(_mm_sub_ps(bl, tl), r)), iw);
        };
        const attribute_values d = values_of({step(t.low, m.low, bt.low), step(t.high, m.high, bt.high)});
        w.z_step = d.depth;
        w.u_step = d.u, w.v_step = d.v;
        w.env_u_step = d.env_u, w.env_v_step = d.env_v;
        w.red_step = d.red, w.green_step = d.green, w.blue_step = d.blue;
    }
    // The long edge runs top to bottom through both halves; the short one is replaced at the middle row.
    const bool long_is_left = inverse_width < 0.0f;
    int64_t& long_x = long_is_left ? w.left_x : w.right_x;
    int64_t& long_slope = long_is_left ? w.left_slope : w.right_slope;
    int64_t& short_x = long_is_left ? w.right_x : w.left_x;
    int64_t& short_slope = long_is_left ? w.right_slope : w.left_slope;
    const span_routine span = s.span;

    // Upper half: top to middle.
    set_edge(long_x, long_slope, top, quotients[1], upper.pre_step);
    if (long_is_left) start_left(w, top, bot, upper.pre_step);
    if (upper.row < upper_end) {
        set_edge(short_x, short_slope, top, quotients[2], upper.pre_step);
        if (!long_is_left) start_left(w, top, mid, upper.pre_step);
        w.row = upper.row;
        w.end = upper_end;
        span(s, w);
    }

    // Lower half: the short edge continues from the middle corner.
    if (lower.row < lower_end) {
        set_edge(short_x, short_slope, mid, quotients[3], lower.pre_step);
        if (!long_is_left) start_left(w, mid, bot, lower.pre_step);
        w.row = lower.row;
        w.end = lower_end;
        span(s, w);
    }
}

void draw_nothing(const raster_state&, const corner3D*, const corner3D*, const corner3D*) {}
