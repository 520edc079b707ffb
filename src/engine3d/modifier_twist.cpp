/*
 * Turns points about the chosen axis by an angle that grows with their height along it.
 * begin_frame evaluates the tracks, builds the frame and derives the angle per unit of height.
 * deform turns each point about y in the modifier frame.
 */
#include <cmath>

#include "engine3d/modifier_frame.h"
#include "engine3d/modifier_kinds.h"

void Twist::prepare() {
    axis = engine_axis(axis);
    prepare_centre();
    angle_track.prepare();
    bias_track.prepare();
    upper_limit_track.prepare();
    lower_limit_track.prepare();
}

void Twist::begin_frame(float t) {
    evaluate_centre(t);
    angle_track.evaluate(t, angle);
    bias_track.evaluate(t, bias);
    upper_limit_track.evaluate(t, upper_limit);
    lower_limit_track.evaluate(t, lower_limit);
    matrix3D q;
    axis_turn(q, axis);
    set_modifier_frame(*this, q);
    extent_ = axis_extent(*this, axis);
    // A flat box forces the angle to 0, so deform passes points through and never divides by the
    // extent.
    if (extent_ != 0.0f) {
        per_unit_ = angle / extent_;
    } else {
        angle = 0.0f;
        per_unit_ = 0.0f;
    }
}

void Twist::deform(const vector3D& p, vector3D& out) {
    if (angle == 0.0f) {
        out = p;
        return;
    }
    vector3D v;
    matrix_transform_point(v, to_modifier, p);
    float y = v.y;
    // Points beyond a limit turn by the limit's angle.
    if (limit_on) y = std::fmin(std::fmax(y, lower_limit), upper_limit);
    float theta;
    // With bias 2 at u = 0.5, a point turns a quarter of the angle. With no bias, turning is
    // linear, and a height of one full extent turns by the whole angle.
    if (bias > 0.0f) {
        const float u = y / extent_;
        theta = std::pow(std::fabs(u), bias) * angle;
        if (u < 0.0f) theta = -theta;
    } else {
        theta = y * per_unit_;
    }
    const float s = std::sin(theta);
    const float c = std::cos(theta);
    // A rotation by theta about y, in the x-z plane.
    const vector3D turned{s * v.z + c * v.x, v.y, v.z * c - s * v.x};
    matrix_transform_point(out, from_modifier, turned);
}
