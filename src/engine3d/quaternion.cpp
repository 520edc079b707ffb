/*
 * Gives the non-inline quaternion operations: inverse, axis-angle to rotation, conversion to a
 * matrix, log and exp, and spherical interpolation. Both public slerp entry points share one
 * helper that differs only in whether b is flipped onto a's hemisphere.
 */
#include "engine3d/quaternion.h"

#include <cmath>

void quaternion_inverse(quaternion& out, const quaternion& q) {
    const float n = quaternion_dot(q, q);
    const float f = n == 1.0f ? 1.0f : 1.0f / n;
    out = {-f * q.x, -f * q.y, -f * q.z, f * q.w};
}

void quaternion_from_axis_angle(quaternion& q) {
    float d = std::sqrt(q.x * q.x + q.y * q.y + q.z * q.z);
    // A zero axis divides by 1 instead of 0, so the axis part stays zero.
    if (d == 0.0f) d = 1.0f;
    const float half = q.w * 0.5f;
    const float s = std::sin(half) / d;
    q = {s * q.x, s * q.y, s * q.z, std::cos(half)};
}

void quaternion_to_matrix(matrix3D& out, const quaternion& q) {
    const float x = q.x, y = q.y, z = q.z, w = q.w;
    out = {{1 - 2 * (y * y + z * z), 2 * (x * y - z * w), 2 * (x * z + y * w), 0,
            2 * (x * y + z * w), 1 - 2 * (x * x + z * z), 2 * (y * z - x * w), 0,
            2 * (x * z - y * w), 2 * (y * z + x * w), 1 - 2 * (x * x + y * y), 0,
            0, 0, 0, 1}};
}

void quaternion_log(quaternion& out, const quaternion& q) {
    const float length = std::sqrt(q.x * q.x + q.y * q.y + q.z * q.z);
    if (length == 0.0f) {
        out = {0, 0, 0, 0};
        return;
    }
    // With w = 0 the rotation is a half turn, so θ is π/2 and the division is skipped.
    const float theta = q.w != 0.0f ? std::atan(length / q.w) : 1.5707964f;
    const float k = theta / length;
    out = {k * q.x, k * q.y, k * q.z, 0.0f};
}

void quaternion_exp(quaternion& out, const quaternion& q) {
    const float a = std::sqrt(q.x * q.x + q.y * q.y + q.z * q.z);
    // For a = 0, k is 1, which still gives (0, 0, 0, 1), since x, y and z are zero.
    const float k = a > 0.0f ? std::sin(a) / a : 1.0f;
    out = {k * q.x, k * q.y, k * q.z, std::cos(a)};
}

namespace {
constexpr double kPi = 3.14159265358979323846;

void slerp(quaternion& out, const quaternion& a, const quaternion& b, float t, float turns, bool shortest) {
    float c = quaternion_dot(a, b);
    float sign = 1.0f;
    if (shortest && c < 0.0f) {
        c = -c;
        sign = -1.0f;
    }
    float k0, k1;
    // For nearly parallel keys sin θ is close to zero, so plain linear weights are used and turns
    // is ignored.
    if (1.0 - std::fabs(double(c)) < double(1e-6f)) {
        k0 = 1.0f - t;
        k1 = t;
    } else {
        const double theta = std::acos(double(c));
        const float f = float(1.0 / std::sin(theta));
        // Worked example: with turns = 0 and t = 0.5, φ = θ/2, so both weights equal sin(θ/2)/sin
        // θ. Each extra turn adds π to the arc.
        const float phi = float(double(t) * (theta + double(turns) * kPi));
        k1 = f * float(std::sin(double(phi)));
        k0 = f * float(std::sin(theta - double(phi)));
    }
    // Negating only b's weight is the same as interpolating toward -b.
    k1 *= sign;
    out = {k0 * a.x + k1 * b.x, k0 * a.y + k1 * b.y, k0 * a.z + k1 * b.z, k0 * a.w + k1 * b.w};
}
}  // namespace

void quaternion_slerp(quaternion& out, const quaternion& a, const quaternion& b, float t, float turns) {
    slerp(out, a, b, t, turns, false);
}

void quaternion_slerp_shortest(quaternion& out, const quaternion& a, const quaternion& b, float t,
                               float turns) {
    slerp(out, a, b, t, turns, true);
}
