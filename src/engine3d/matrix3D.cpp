/*
 * Builds and combines the row-major 4x4 affine matrices of the header. The scaling, translation
 * and rotation builders start from the identity and overwrite a few elements, while the transpose
 * and both products compute into a local matrix before assigning it, so out may alias an input.
 */
#include "engine3d/matrix3D.h"

#include <cmath>

void matrix_identity(matrix3D& out) {
    out = {{1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1}};
}

void matrix_copy(matrix3D& out, const matrix3D& a) { out = a; }

void matrix_transpose(matrix3D& out, const matrix3D& a) {
    // Built aside because out may be a itself, and transposing in place would read elements
    // already swapped.
    matrix3D t;
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c) t.at(r, c) = a.at(c, r);
    out = t;
}

void matrix_scaling(matrix3D& out, float sx, float sy, float sz) {
    matrix_identity(out);
    out.at(0, 0) = sx;
    out.at(1, 1) = sy;
    out.at(2, 2) = sz;
}

void matrix_translation(matrix3D& out, const vector3D& v) {
    matrix_identity(out);
    out.at(0, 3) = v.x;
    out.at(1, 3) = v.y;
    out.at(2, 3) = v.z;
}

void matrix_rotation_x(matrix3D& out, float angle) {
    const float c = std::cos(angle), s = std::sin(angle);
    matrix_identity(out);
    out.at(1, 1) = c;
    out.at(1, 2) = -s;
    out.at(2, 1) = s;
    out.at(2, 2) = c;
}

void matrix_rotation_y(matrix3D& out, float angle) {
    const float c = std::cos(angle), s = std::sin(angle);
    matrix_identity(out);
    out.at(0, 0) = c;
    out.at(0, 2) = -s;
    out.at(2, 0) = s;
    out.at(2, 2) = c;
}

void matrix_rotation_z(matrix3D& out, float angle) {
    const float c = std::cos(angle), s = std::sin(angle);
    matrix_identity(out);
    out.at(0, 0) = c;
    out.at(0, 1) = s;
    out.at(1, 0) = -s;
    out.at(1, 1) = c;
}

void matrix_multiply(matrix3D& out, const matrix3D& a, const matrix3D& b) {
    matrix3D r;
    for (int i = 0; i < 4; ++i)
        for (int j = 0; j < 4; ++j) {
            float v = a.at(i, 0) * b.at(0, j) + a.at(i, 1) * b.at(1, j) + a.at(i, 2) * b.at(2, j);
            // Only column 3 gains a's translation, since b's row 3 counts as (0,0,0,1): a =
            // translation (5,0,0) and b = identity give r[0][3] = 0 + 5 = 5.
            if (j == 3) v += a.at(i, 3);
            r.at(i, j) = v;
        }
    out = r;
}

void matrix_multiply_rotation(matrix3D& out, const matrix3D& a, const matrix3D& b) {
    matrix3D r;
    // Starting from the identity leaves row 3 and column 3 as (0,0,0,1), whatever the inputs hold.
    matrix_identity(r);
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j)
            r.at(i, j) = a.at(i, 0) * b.at(0, j) + a.at(i, 1) * b.at(1, j) + a.at(i, 2) * b.at(2, j) +
                         a.at(i, 3) * b.at(3, j);
    out = r;
}
