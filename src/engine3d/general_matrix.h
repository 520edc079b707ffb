#pragma once
#include <cstdint>
#include <memory>
#include <vector>

#include "engine3d/general_vector.h"

// A rows x columns matrix of floats, row-major, with its own storage. Operations return -1 and
// change nothing when the shapes do not fit, else 0.
struct general_matrix {
    int32_t rows = 0;
    int32_t columns = 0;
    std::vector<float> elements;

    float& at(int32_t r, int32_t c) { return elements[std::size_t(r) * std::size_t(columns) + std::size_t(c)]; }
    float at(int32_t r, int32_t c) const {
        return elements[std::size_t(r) * std::size_t(columns) + std::size_t(c)];
    }
};

// Zero-filled; null when either size is negative. Dropping the pointer frees it.
std::unique_ptr<general_matrix> general_matrix_create(int32_t rows, int32_t columns);

int general_matrix_copy(general_matrix& out, const general_matrix& a);
// Square matrices only.
int general_matrix_identity(general_matrix& m);
int general_matrix_add(general_matrix& out, const general_matrix& a, const general_matrix& b);
int general_matrix_subtract(general_matrix& out, const general_matrix& a, const general_matrix& b);
int general_matrix_swap_rows(general_matrix& m, int32_t i, int32_t j);
// out = m v; out must not be v.
int general_matrix_multiply_vector(general_vector& out, const general_matrix& m, const general_vector& v);
// out = v vᵀ (out is size x size).
int general_matrix_outer_product(general_matrix& out, const general_vector& v);
// Gauss-Jordan elimination with partial pivoting into out (square, same size as m). A singular matrix
// gives -1 and leaves out unchanged.
int general_matrix_invert(general_matrix& out, const general_matrix& m);
