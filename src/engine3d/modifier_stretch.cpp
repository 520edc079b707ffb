/*
 * Lengthens points along the chosen axis and scales them across it by a parabola over a range.
 * begin_frame builds the frame and derives the lengthening, the middle squeeze and the range.
 * deform needs these values, so begin_frame must run first.
 */
#include <cmath>

#include "engine3d/modifier_frame.h"
#include "engine3d/modifier_kinds.h"

void Stretch::prepare() {
    // Converts the file's axis code to the engine's code.
    axis = engine_axis(axis);
    prepare_centre();
    stretch_track.prepare();
    amplify_track.prepare();
    upper_limit_track.prepare();
    lower_limit_track.prepare();
}

void Stretch::begin_frame(float t) {
    evaluate_centre(t);
    stretch_track.evaluate(t, stretch);
    amplify_track.evaluate(t, amplify);
    upper_limit_track.evaluate(t, upper_limit);
    lower_limit_track.evaluate(t, lower_limit);
    matrix3D q;
    axis_turn(q, axis);
    set_modifier_frame(*this, q);
    // A negative amplify weakens the effect instead: -1 gives a gain of 0.5.
    const float gain = amplify >= 0.0f ? amplify + 1.0f : 1.0f / (1.0f - amplify);
    const float f = gain * stretch;
    // For stretch 1 and amplify 0, the axis doubles and the middle halves. For stretch -1, the
    // axis halves and the middle scales by 1 + gain.
    if (stretch >= 0.0f) {
        lengthen_ = stretch + 1.0f;
        squeeze_ = 1.0f / (f + 1.0f);
    } else {
        lengthen_ = -1.0f / (stretch - 1.0f);
        squeeze_ = 1.0f - f;
    }
    // With the limits on, the squeeze spans them; otherwise it spans the box along the axis.
    if (limit_on) {
        low_ = lower_limit;
        high_ = upper_limit;
    } else {
        low_ = along_axis(box_min, axis);
        high_ = along_axis(box_max, axis);
    }
}

void Stretch::deform(const vector3D& p, vector3D& out) {
    // A zero stretch or an empty range leaves points unchanged and avoids dividing by 0 below.
    if (stretch == 0.0f || high_ == low_) {
        out = p;
        return;
    }
    vector3D v;
    matrix_transform_point(v, to_modifier, p);
    float a = v.y;
    if (limit_on) a = std::fmin(std::fmax(a, lower_limit), upper_limit);
    const float h = lengthen_;
    const float u = (a - low_) / (high_ - low_);
    // 1 at both ends of the range, g in its middle.
    const float s = 1.0f + 4.0f * (1.0f - squeeze_) * u * (u - 1.0f);
    // With squeeze 0.5 at u = 0.5, s = 1 + 4·0.5·0.5·(-0.5) = 0.5.
    float y = h * v.y;
    if (limit_on) {
        // Past a limit, a point moves rigidly by the shift the limit itself got. At v.y = limit
        // both forms give h·limit, so the result is continuous there.
        if (v.y < lower_limit) {
            y = v.y + (h - 1.0f) * lower_limit;
        } else if (v.y > upper_limit) {
            y = v.y + (h - 1.0f) * upper_limit;
        }
    }
    matrix_transform_point(out, from_modifier, {s * v.x, y, s * v.z});
}
