#pragma once
#include <cmath>

// A point, direction, normal, scale or colour. Every function writes through its first argument, which
// may be the same object as an input.
struct vector3D {
    float x, y, z;
};

inline void vector_set(vector3D& out, float x, float y, float z) { out = {x, y, z}; }
inline void vector_copy(vector3D& out, const vector3D& a) { out = a; }

inline void vector_add(vector3D& out, const vector3D& a, const vector3D& b) {
    out = {a.x + b.x, a.y + b.y, a.z + b.z};
}

inline void vector_subtract(vector3D& out, const vector3D& a, const vector3D& b) {
    out = {a.x - b.x, a.y - b.y, a.z - b.z};
}

inline void vector_negate(vector3D& out, const vector3D& a) { out = {-a.x, -a.y, -a.z}; }

inline void vector_scale(vector3D& out, const vector3D& a, float s) { out = {s * a.x, s * a.y, s * a.z}; }

inline float vector_dot(const vector3D& a, const vector3D& b) { return a.x * b.x + a.y * b.y + a.z * b.z; }

inline void vector_cross(vector3D& out, const vector3D& a, const vector3D& b) {
    out = {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}

inline float vector_length(const vector3D& a) { return std::sqrt(vector_dot(a, a)); }

// Exact square root; a zero vector gives non-finite components, as 1/0 does.
inline void vector_normalize(vector3D& v) { vector_scale(v, v, 1.0f / vector_length(v)); }

// Scene files are z-up, the engine y-up.
inline void vector_swap_yz(vector3D& v) {
    float y = v.y;
    v.y = v.z;
    v.z = y;
}
