/*
 * Scales points across the primary axis by a factor that depends on their height along it.
 * begin_frame builds the frame and caches the box extent along the axis. deform clamps the height,
 * turns it into a fraction and applies the factor.
 */
#include <cmath>

#include "engine3d/modifier_frame.h"
#include "engine3d/modifier_kinds.h"

void Taper::prepare() {
    primary_axis = engine_axis(primary_axis);
    prepare_centre();
    amount_track.prepare();
    curve_track.prepare();
    upper_limit_track.prepare();
    lower_limit_track.prepare();
}

void Taper::begin_frame(float t) {
    evaluate_centre(t);
    amount_track.evaluate(t, amount);
    curve_track.evaluate(t, curve);
    upper_limit_track.evaluate(t, upper_limit);
    lower_limit_track.evaluate(t, lower_limit);
    matrix3D q;
    axis_turn(q, primary_axis);
    set_modifier_frame(*this, q);
    extent_ = axis_extent(*this, primary_axis);
}

void Taper::deform(const vector3D& p, vector3D& out) {
    // A flat box along the axis leaves points unchanged, and u below never divides by 0.
    if (extent_ == 0.0f) {
        out = p;
        return;
    }
    vector3D v;
    matrix_transform_point(v, to_modifier, p);
    float y = v.y;
    if (limit_on) y = std::fmin(std::fmax(y, lower_limit), upper_limit);
    // u is the height over the whole box extent; with symmetry on, negative heights mirror the
    // positive side.
    float u = y / extent_;
    if (symmetry && u < 0.0f) u = -u;
    // s = 1 + amount·u + curve·u(1-u). At u = 1 this gives 1 + amount; at u = 0.5 with curve 1 and
    // amount 0 it gives 1.25.
    const float s = u * ((1.0f - u) * curve + amount) + 1.0f;
    // Effect axis 0 scales x only, 1 scales z only, and any other code scales both.
    if (effect_axis != 1) v.x *= s;
    if (effect_axis != 0) v.z *= s;
    matrix_transform_point(out, from_modifier, v);
}
