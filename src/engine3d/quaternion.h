#pragma once
#include <cmath>

#include "engine3d/matrix3D.h"

// A rotation as (x, y, z, w), w the scalar part. Before quaternion_from_axis_angle the same four
// floats hold (axis x, axis y, axis z, angle in radians). Every function writes through its first
// argument, which may be the same object as an input.
struct quaternion {
    float x, y, z, w;
};

inline void quaternion_copy(quaternion& out, const quaternion& a) { out = a; }

inline float quaternion_dot(const quaternion& a, const quaternion& b) {
    return a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w;
}

inline float quaternion_length(const quaternion& q) { return std::sqrt(quaternion_dot(q, q)); }

inline void quaternion_add(quaternion& out, const quaternion& a, const quaternion& b) {
    out = {a.x + b.x, a.y + b.y, a.z + b.z, a.w + b.w};
}

inline void quaternion_subtract(quaternion& out, const quaternion& a, const quaternion& b) {
    out = {a.x - b.x, a.y - b.y, a.z - b.z, a.w - b.w};
}

inline void quaternion_scale(quaternion& out, const quaternion& a, float s) {
    out = {s * a.x, s * a.y, s * a.z, s * a.w};
}

// Hamilton product a·b.
inline void quaternion_multiply(quaternion& out, const quaternion& a, const quaternion& b) {
    out = {a.w * b.x + a.x * b.w + a.y * b.z - a.z * b.y,
           a.w * b.y + a.y * b.w + a.z * b.x - a.x * b.z,
           a.w * b.z + a.z * b.w + a.x * b.y - a.y * b.x,
           a.w * b.w - a.x * b.x - a.y * b.y - a.z * b.z};
}

// Conjugate divided by the squared length (no division when that is exactly 1).
void quaternion_inverse(quaternion& out, const quaternion& q);

// In place: (axis, angle) becomes the rotation quaternion; a zero axis gives (0, 0, 0, cos(angle/2)).
void quaternion_from_axis_angle(quaternion& q);

// Rotation matrix of a unit quaternion (not normalised first); translation zero.
void quaternion_to_matrix(matrix3D& out, const quaternion& q);

// Log of a unit quaternion: (θ·v/|v|, 0) with θ = atan(|v|/w); zero when v is zero.
void quaternion_log(quaternion& out, const quaternion& q);

// Exp of a pure quaternion (x, y, z, ignored): (sin a/a · v, cos a) with a = |v|.
void quaternion_exp(quaternion& out, const quaternion& q);

// Slerp from a to b with `turns` extra half-angle multiples of π (whole revolutions); the result is
// not renormalised. The plain variant follows the keys' own direction, the shortest-path variant flips
// b's sign when the two lie on opposite hemispheres.
void quaternion_slerp(quaternion& out, const quaternion& a, const quaternion& b, float t, float turns);
void quaternion_slerp_shortest(quaternion& out, const quaternion& a, const quaternion& b, float t,
                               float turns);
