#include "raster/triangle_routines.h"

#include <cmath>
#include <utility>

#include "raster/corner3d.h"
#include "raster/fixed_round.h"
#include "raster/raster_state.h"
#include "raster/rasterizer.h"

namespace {

// One edge's 16.16 x position and per-row slope.
struct edge {
    int64_t x = 0;
    int64_t slope = 0;
};

edge make_edge(const corner3D& from, const corner3D& to, float pre_step) {
    const float slope = (to.x - from.x) / (to.y - from.y);
    return {round_edge((from.x + slope * pre_step) * 65536.0f), round_edge(slope * 65536.0f)};
}

// The attributes carried along the left edge (integer registers wrap modulo 2^32).
template <bool Tex, bool Env, bool Lit>
struct left_values {
    float z = 0.0f, z_step = 0.0f;
    uint32_t u = 0, v = 0, eu = 0, ev = 0, r = 0, g = 0, b = 0;
    uint32_t du = 0, dv = 0, deu = 0, dev = 0, dr = 0, dg = 0, db = 0;

    void start(const corner3D& from, const corner3D& to, float pre_step) {
        const float dy = to.y - from.y;
        auto set = [&](float a0, float a1, uint32_t& value, uint32_t& step) {
            const float s = (a1 - a0) / dy;
            value = uint32_t(round_i32(a0 + s * pre_step));
            step = uint32_t(round_i32(s));
        };
        z_step = (to.depth - from.depth) / dy;
        z = from.depth + z_step * pre_step;
        if constexpr (Tex) {
            set(from.u, to.u, u, du);
            set(from.v, to.v, v, dv);
        }
        if constexpr (Env) {
            set(from.env_u, to.env_u, eu, deu);
            set(from.env_v, to.env_v, ev, dev);
        }
        if constexpr (Lit) {
            set(from.red, to.red, r, dr);
            set(from.green, to.green, g, dg);
            set(from.blue, to.blue, b, db);
        }
    }

    void load(raster_state& s) const {
        s.z = z;
        if constexpr (Tex) {
            s.u = u;
            s.v = v;
        }
        if constexpr (Env) {
            s.env_u = eu;
            s.env_v = ev;
        }
        if constexpr (Lit) {
            s.red = r;
            s.green = g;
            s.blue = b;
        }
    }

    void step() {
        z += z_step;
        if constexpr (Tex) {
            u += du;
            v += dv;
        }
        if constexpr (Env) {
            eu += deu;
            ev += dev;
        }
        if constexpr (Lit) {
            r += dr;
            g += dg;
            b += db;
        }
    }
};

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
    const float long_x = top.x + (bot.x - top.x) * ratio;
    const float inverse_width = 1.0f / (long_x - mid.x);
    // The middle corner on the long edge: no pixel centre lies inside.
    if (!std::isfinite(inverse_width)) return;
    auto pixel_step = [&](float t, float m, float bt) { return ((t - m) + (bt - t) * ratio) * inverse_width; };
    auto int_step = [&](float t, float m, float bt) { return uint32_t(round_i32(pixel_step(t, m, bt))); };
    s.z_step = pixel_step(top.depth, mid.depth, bot.depth);
    if constexpr (Tex) {
        s.u_step = int_step(top.u, mid.u, bot.u);
        s.v_step = int_step(top.v, mid.v, bot.v);
    }
    if constexpr (Env) {
        s.env_u_step = int_step(top.env_u, mid.env_u, bot.env_u);
        s.env_v_step = int_step(top.env_v, mid.env_v, bot.env_v);
    }
    if constexpr (Lit) {
        s.red_step = int_step(top.red, mid.red, bot.red);
        s.green_step = int_step(top.green, mid.green, bot.green);
        s.blue_step = int_step(top.blue, mid.blue, bot.blue);
    }
    const bool long_is_left = inverse_width < 0.0f;

    const span_routine span = s.span;
    const int32_t* row_offsets = s.row_offsets;
    edge long_edge, short_edge;
    left_values<Tex, Env, Lit> left;
    auto walk = [&](int32_t row, int32_t end) {
        edge& l = long_is_left ? long_edge : short_edge;
        edge& r = long_is_left ? short_edge : long_edge;
        for (; row < end; ++row) {
            s.row = row_offsets[row];
            s.left_x = l.x;
            s.right_x = r.x;
            left.load(s);
            span();
            l.x += l.slope;
            r.x += r.slope;
            left.step();
        }
    };

    // Upper half: top to middle.
    const row_start upper = first_row(top.y);
    const int32_t upper_end = end_row(mid.y, s.height);
    long_edge = make_edge(top, bot, upper.pre_step);
    if (long_is_left) left.start(top, bot, upper.pre_step);
    if (upper.row < upper_end) {
        short_edge = make_edge(top, mid, upper.pre_step);
        if (!long_is_left) left.start(top, mid, upper.pre_step);
        walk(upper.row, upper_end);
    }

    // Lower half: the short edge continues from the middle corner.
    if (mid.y >= float(s.height)) return;
    const row_start lower = first_row(mid.y);
    const int32_t lower_end = end_row(bot.y, s.height);
    if (lower.row < lower_end) {
        short_edge = make_edge(mid, bot, lower.pre_step);
        if (!long_is_left) left.start(mid, bot, lower.pre_step);
        walk(lower.row, lower_end);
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
