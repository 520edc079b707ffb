#pragma once
#include <cstdio>

#include "engine3d/matrix3D.h"

// Debugging dumps: four lines "[r][c]=%f " per row, and "x=%f  y=%f  z=%f \n".
void print_matrix(std::FILE* stream, const matrix3D& m);
void print_vector(std::FILE* stream, const vector3D& v);
