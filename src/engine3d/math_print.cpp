/*
 * Writes a matrix3D as four text lines, one per row with each element's indices, and a vector3D as
 * one line of x, y and z.
 */
#include "engine3d/math_print.h"

void print_matrix(std::FILE* stream, const matrix3D& m) {
    for (int r = 0; r < 4; ++r)
        std::fprintf(stream, "[%d][0]=%f [%d][1]=%f [%d][2]=%f [%d][3]=%f \n", r, double(m.at(r, 0)), r,
                     double(m.at(r, 1)), r, double(m.at(r, 2)), r, double(m.at(r, 3)));
}

void print_vector(std::FILE* stream, const vector3D& v) {
    std::fprintf(stream, "x=%f  y=%f  z=%f \n", double(v.x), double(v.y), double(v.z));
}
