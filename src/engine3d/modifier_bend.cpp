#include <cmath>

#include "engine3d/modifier_frame.h"
#include "engine3d/modifier_kinds.h"

namespace {

constexpr float PI = 3.1415927f;

// The bend of the modifier-frame point (x, y, z) onto the arc of radius r.
vector3D bent(float x, float y, float z, float r) {
    const float theta = PI - y / r;
    const float c = std::cos(theta);
    const float s = std::sin(theta);
    return {r * (c + 1.0f) - x * c, s * r - x * s, z};
}

// The rigid continuation of the arc past the height `limit`: what the bend does at the limit, carried
// on along the arc's tangent there. Maps modifier-frame points to modifier-frame points.
void continuation(matrix3D& out, float limit, float r) {
    const float theta = PI - limit / r;
    const float c = std::cos(theta);
    const float s = std::sin(theta);
    const vector3D at = bent(0.0f, limit, 0.0f, r);
    // x' = at.x - c·x + s·(y - limit), y' = at.y - s·x - c·(y - limit), z' = z.
    matrix_identity(out);
    out.at(0, 0) = -c;
    out.at(0, 1) = s;
    out.at(0, 3) = at.x - s * limit;
    out.at(1, 0) = -s;
    out.at(1, 1) = -c;
    out.at(1, 3) = at.y + c * limit;
}

}  // namespace

void Bend::prepare() {
    axis = engine_axis(axis);
    prepare_centre();
    angle_track.prepare();
    direction_track.prepare();
    upper_limit_track.prepare();
    lower_limit_track.prepare();
}

void Bend::begin_frame(float t) {
    evaluate_centre(t);
    angle_track.evaluate(t, angle);
    direction_track.evaluate(t, direction);
    upper_limit_track.evaluate(t, upper_limit);
    lower_limit_track.evaluate(t, lower_limit);
    matrix3D q;
    matrix3D turn;
    axis_turn(q, axis);
    matrix_rotation_y(turn, direction);
    matrix_multiply(q, turn, q);
    set_modifier_frame(*this, q);
    const float extent = limit_on ? upper_limit - lower_limit : axis_extent(*this, axis);
    radius_ = std::fabs(angle) >= 0.0001f ? extent / angle : 0.0f;
    if (limit_on && radius_ != 0.0f) {
        matrix3D side;
        continuation(side, lower_limit, radius_);
        matrix_multiply(below_, side, to_modifier);
        matrix_multiply(below_, from_modifier, below_);
        continuation(side, upper_limit, radius_);
        matrix_multiply(above_, side, to_modifier);
        matrix_multiply(above_, from_modifier, above_);
    }
}

void Bend::deform(const vector3D& p, vector3D& out) {
    if (radius_ == 0.0f) {
        out = p;
        return;
    }
    vector3D v;
    matrix_transform_point(v, to_modifier, p);
    if (limit_on) {
        if (v.y < lower_limit) {
            matrix_transform_point(out, below_, p);
            return;
        }
        if (v.y > upper_limit) {
            matrix_transform_point(out, above_, p);
            return;
        }
    }
    matrix_transform_point(out, from_modifier, bent(v.x, v.y, v.z, radius_));
}
