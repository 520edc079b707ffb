#pragma once
// The triangle routine over the attribute lanes of one instruction set: included only by the files of
// the two forms, each with its lane type A from an unnamed namespace, so that each form's code stays in
// the file compiled for it.
//
// A provides: the type lanes holding a corner's eight interpolated attributes (depth, u, v, env u, env v,
// red, green, blue), of (corner), splat (float), add, sub, mul, div (lane by lane, each lane the scalar
// operation), store (the lanes as the span registers take them, into a run of eight of span_rows: the
// depth as it is, the others rounded to nearest with ties to even, NaN to 0, clamped) and divide4 (four
// quotients at once).
#include <cmath>
#include <cstdint>
#include <utility>

#include "raster/corner3d.h"
#include "raster/fixed_round.h"
#include "raster/raster_state.h"
#include "raster/span_rows.h"

namespace {

// An edge's 16.16 x position and per-row slope, from its slope in pixels per row.
void set_edge(int64_t& x, int64_t& slope, const corner3D& from, float s, float pre_step) {
    x = round_edge((from.x + s * pre_step) * 65536.0f);
    slope = round_edge(s * 65536.0f);
}

// The attributes carried along a left edge from the corner `from` towards `to`: their values at the first
// row (into the run at `values`) and their per-row steps (into the run at `row_steps`). All eight are set;
// the span routine reads those it uses.
template <class A>
void start_left(float* values, float* row_steps, const corner3D& from, const corner3D& to, float pre_step) {
    const typename A::lanes dy = A::splat(to.y - from.y), pre = A::splat(pre_step);
    const typename A::lanes a0 = A::of(from), a1 = A::of(to);
    const typename A::lanes s = A::div(A::sub(a1, a0), dy);
    A::store(s, row_steps);
    A::store(A::add(a0, A::mul(s, pre)), values);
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

template <class A>
void walk_triangle(const raster_state& s, const corner3D* a, const corner3D* b, const corner3D* c) {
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
    float quotients[4];
    A::divide4(quotients, mid.y - top.y, bot.x - top.x, mid.x - top.x, bot.x - mid.x, bot.y - top.y, bot.y - top.y,
               mid.y - top.y, bot.y - mid.y);

    // Per-pixel steps from the width of the triangle at the middle row.
    const float ratio = quotients[0];
    const float long_mid_x = top.x + (bot.x - top.x) * ratio;
    const float inverse_width = 1.0f / (long_mid_x - mid.x);
    // The middle corner on the long edge: no pixel centre lies inside.
    if (!std::isfinite(inverse_width)) return;
    span_rows w;
    {
        // Per attribute: ((t - m) + (bt - t) x ratio) x inverse_width.
        const typename A::lanes t = A::of(top), m = A::of(mid), bt = A::of(bot);
        const typename A::lanes r = A::splat(ratio), iw = A::splat(inverse_width);
        A::store(A::mul(A::add(A::sub(t, m), A::mul(A::sub(bt, t), r)), iw), &w.z_step);
    }
    // The long edge runs top to bottom through both halves; the short one is replaced at the middle row.
    const bool long_is_left = inverse_width < 0.0f;
    int64_t& long_x = long_is_left ? w.left_x : w.right_x;
    int64_t& long_slope = long_is_left ? w.left_slope : w.right_slope;
    int64_t& short_x = long_is_left ? w.right_x : w.left_x;
    int64_t& short_slope = long_is_left ? w.right_slope : w.left_slope;

    // Upper half: top to middle. Its short edge and left values are set even without upper rows (bounded
    // whatever the corners), so that the span routine reads nothing unset.
    w.row = upper.row;
    w.end = upper_end;
    set_edge(long_x, long_slope, top, quotients[1], upper.pre_step);
    set_edge(short_x, short_slope, top, quotients[2], upper.pre_step);
    start_left<A>(&w.z, &w.z_row, top, long_is_left ? bot : mid, upper.pre_step);

    // Lower half: the short edge from the middle corner.
    w.lower_row = lower.row;
    w.lower_end = lower_end;
    w.lower_on_left = !long_is_left;
    if (lower.row < lower_end) {
        set_edge(w.lower_x, w.lower_slope, mid, quotients[3], lower.pre_step);
        if (!long_is_left) start_left<A>(&w.lower_z, &w.lower_z_row, mid, bot, lower.pre_step);
    }
    s.span(s, w);
}

}  // namespace
