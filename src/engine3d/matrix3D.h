#pragma once
#include "engine3d/vector3D.h"

// 4x4 floats row by row, element [r][c] at m[4r + c]. Points are column vectors (p' = M p); an affine
// matrix keeps its translation in column 3 and (0, 0, 0, 1) in row 3. Every function writes through
// its first argument, which may be the same object as an input.
struct matrix3D {
    float m[16];

    float& at(int r, int c) { return m[4 * r + c]; }
    float at(int r, int c) const { return m[4 * r + c]; }
};

void matrix_identity(matrix3D& out);
void matrix_copy(matrix3D& out, const matrix3D& a);
void matrix_transpose(matrix3D& out, const matrix3D& a);
void matrix_scaling(matrix3D& out, float sx, float sy, float sz);
void matrix_translation(matrix3D& out, const vector3D& v);

// Rows (1,0,0), (0,cos,-sin), (0,sin,cos).
void matrix_rotation_x(matrix3D& out, float angle);
// Rows (cos,0,-sin), (0,1,0), (sin,0,cos): turns the opposite way from rotation x; the modifiers rely on it.
void matrix_rotation_y(matrix3D& out, float angle);
// Rows (cos,sin,0), (-sin,cos,0), (0,0,1): likewise the opposite way.
void matrix_rotation_z(matrix3D& out, float angle);

// Affine product a·b (b applied first); b's row 3 is taken as (0,0,0,1) whatever it holds.
void matrix_multiply(matrix3D& out, const matrix3D& a, const matrix3D& b);

// The upper-left 3x3 block of a·b, for combining rotations. The rest of out becomes the identity's.
void matrix_multiply_rotation(matrix3D& out, const matrix3D& a, const matrix3D& b);

inline void matrix_transform_point(vector3D& out, const matrix3D& m, const vector3D& p) {
    const float* e = m.m;
    out = {e[0] * p.x + e[1] * p.y + e[2] * p.z + e[3],
           e[4] * p.x + e[5] * p.y + e[6] * p.z + e[7],
           e[8] * p.x + e[9] * p.y + e[10] * p.z + e[11]};
}

inline void matrix_rotate_vector(vector3D& out, const matrix3D& m, const vector3D& v) {
    const float* e = m.m;
    out = {e[0] * v.x + e[1] * v.y + e[2] * v.z,
           e[4] * v.x + e[5] * v.y + e[6] * v.z,
           e[8] * v.x + e[9] * v.y + e[10] * v.z};
}

// Only x and y of matrix_rotate_vector; out.z is left as it was.
inline void matrix_rotate_xy(vector3D& out, const matrix3D& m, const vector3D& v) {
    const float* e = m.m;
    const float x = e[0] * v.x + e[1] * v.y + e[2] * v.z;
    const float y = e[4] * v.x + e[5] * v.y + e[6] * v.z;
    out.x = x;
    out.y = y;
}

// Row i's first three elements.
inline void matrix_row(vector3D& out, const matrix3D& m, int i) {
    out = {m.m[4 * i], m.m[4 * i + 1], m.m[4 * i + 2]};
}
