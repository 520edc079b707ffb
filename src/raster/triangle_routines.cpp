#include "raster/triangle_routines.h"

#include <cmath>
#include <utility>

#include "raster/corner3d.h"
#include "raster/fixed_round.h"
#include "raster/raster_state.h"
#include "raster/rasterizer.h"
#include "raster/span_rows.h"

namespace {

// An edge's 16.16 x position and per-row slope.
void set_edge(int64_t& x, int64_t& slope, const corner3D& from, const corner3D& to, float pre_step) {
    const float s = (to.x - from.x) / (to.y - from.y);
    x = round_edge((from.x + s * pre_step) * 65536.0f);
    slope = round_edge(s * 65536.0f);
}

// The attributes carried along the left edge from the corner `from` towards `to`: their values at the
// first row and their per-row steps.
template <bool Tex, bool Env, bool Lit>
void start_left(span_rows& w, const corner3D& from, const corner3D& to, float pre_step) {
    const float dy = to.y - from.y;
    auto set = [&](float a0, float a1, uint32_t& value, uint32_t& step) {
        const float s = (a1 - a0) / dy;
        value = uint32_t(round_i32(a0 + s * pre_step));
        step = uint32_t(round_i32(s));
    };
    w.z_row = (to.depth - from.depth) / dy;
    w.z = from.depth + w.z_row * pre_step;
    if constexpr (Tex) {
        set(from.u, to.u, w.u, w.u_row);
        set(from.v, to.v, w.v, w.v_row);
    }
    if constexpr (Env) {
        set(from.env_u, to.env_u, w.env_u, w.env_u_row);
        set(from.env_v, to.env_v, w.env_v, w.env_v_row);
    }
    if constexpr (Lit) {
        set(from.red, to.red, w.red, w.red_row);
        set(from.green, to.green, w.green, w.green_row);
        set(from.blue, to.blue, w.blue, w.blue_row);
    }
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

template <bool Tex, bool Env, bool Lit>
void draw_triangle(const corner3D* a, const corner3D* b, const corner3D* c) {
    raster_state& s = raster;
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

    // Per-pixel steps from the width of the triangle at the middle row.
    const float ratio = (mid.y - top.y) / (bot.y - top.y);
    const float long_mid_x = top.x + (bot.x - top.x) * ratio;
    const float inverse_width = 1.0f / (long_mid_x - mid.x);
    // The middle corner on the long edge: no pixel centre lies inside.
    if (!std::isfinite(inverse_width)) return;
    span_rows w;
    auto pixel_step = [&](float t, float m, float bt) { return ((t - m) + (bt - t) * ratio) * inverse_width; };
    auto int_step = [&](float t, float m, float bt) { return uint32_t(round_i32(pixel_step(t, m, bt))); };
    w.z_step = pixel_step(top.depth, mid.depth, bot.depth);
    if constexpr (Tex) {
        w.u_step = int_step(top.u, mid.u, bot.u);
        w.v_step = int_step(top.v, mid.v, bot.v);
    }
    if constexpr (Env) {
        w.env_u_step = int_step(top.env_u, mid.env_u, bot.env_u);
        w.env_v_step = int_step(top.env_v, mid.env_v, bot.env_v);
    }
    if constexpr (Lit) {
        w.red_step = int_step(top.red, mid.red, bot.red);
        w.green_step = int_step(top.green, mid.green, bot.green);
        w.blue_step = int_step(top.blue, mid.blue, bot.blue);
    }
    // The long edge runs top to bottom through both halves; the short one is replaced at the middle row.
    const bool long_is_left = inverse_width < 0.0f;
    int64_t& long_x = long_is_left ? w.left_x : w.right_x;
    int64_t& long_slope = long_is_left ? w.left_slope : w.right_slope;
    int64_t& short_x = long_is_left ? w.right_x : w.left_x;
    int64_t& short_slope = long_is_left ? w.right_slope : w.left_slope;
    const span_routine span = s.span;

    // Upper half: top to middle.
    const row_start upper = first_row(top.y);
    const int32_t upper_end = end_row(mid.y, s.height);
    set_edge(long_x, long_slope, top, bot, upper.pre_step);
    if (long_is_left) start_left<Tex, Env, Lit>(w, top, bot, upper.pre_step);
    if (upper.row < upper_end) {
        set_edge(short_x, short_slope, top, mid, upper.pre_step);
        if (!long_is_left) start_left<Tex, Env, Lit>(w, top, mid, upper.pre_step);
        w.row = upper.row;
        w.end = upper_end;
        span(w);
    }

    // Lower half: the short edge continues from the middle corner.
    if (mid.y >= float(s.height)) return;
    const row_start lower = first_row(mid.y);
    const int32_t lower_end = end_row(bot.y, s.height);
    if (lower.row < lower_end) {
        set_edge(short_x, short_slope, mid, bot, lower.pre_step);
        if (!long_is_left) start_left<Tex, Env, Lit>(w, mid, bot, lower.pre_step);
        w.row = lower.row;
        w.end = lower_end;
        span(w);
    }
}
}  // namespace

void draw_nothing(const corner3D*, const corner3D*, const corner3D*) {}

triangle_routine triangle_for(bool texture, bool env, bool light) {
    static constexpr triangle_routine routines[8] = {
        draw_triangle<false, false, false>, draw_triangle<false, false, true>,
        draw_triangle<false, true, false>,  draw_triangle<false, true, true>,
        draw_triangle<true, false, false>,  draw_triangle<true, false, true>,
        draw_triangle<true, true, false>,   draw_triangle<true, true, true>,
    };
    return routines[(texture ? 4 : 0) + (env ? 2 : 0) + (light ? 1 : 0)];
}
