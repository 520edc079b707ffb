/*
 * Implements dense row-major float matrices. Copy, add and subtract share one shape-checking
 * helper; identity, row swaps, matrix-vector and outer products, and inversion check their own
 * shapes. Each operation checks shapes before writing and returns -1 on a mismatch. Inversion
 * works on copies, so out is written only when it succeeds.
 */
#include "engine3d/general_matrix.h"

#include <cmath>
#include <cstddef>
#include <utility>

std::unique_ptr<general_matrix> general_matrix_create(int32_t rows, int32_t columns) {
    if (rows < 0 || columns < 0) return nullptr;
    auto m = std::make_unique<general_matrix>();
    m->rows = rows;
    m->columns = columns;
    // Multiplying in size_t keeps a large rows × columns product from overflowing int32.
    m->elements.assign(std::size_t(rows) * std::size_t(columns), 0.0f);
    return m;
}

namespace {
bool same_shape(const general_matrix& a, const general_matrix& b) {
    return a.rows == b.rows && a.columns == b.columns;
}

template <class Op>
int each(general_matrix& out, const general_matrix& a, const general_matrix& b, Op op) {
    // out is checked against a as well as a against b, so a wrongly sized out is never written.
    if (!same_shape(a, b) || !same_shape(out, a)) return -1;
    for (std::size_t i = 0; i < out.elements.size(); ++i) out.elements[i] = op(a.elements[i], b.elements[i]);
    return 0;
}
}  // namespace

int general_matrix_copy(general_matrix& out, const general_matrix& a) {
    return each(out, a, a, [](float x, float) { return x; });
}

int general_matrix_identity(general_matrix& m) {
    if (m.rows != m.columns) return -1;
    for (int32_t r = 0; r < m.rows; ++r)
        for (int32_t c = 0; c < m.columns; ++c) m.at(r, c) = r == c ? 1.0f : 0.0f;
    return 0;
}

int general_matrix_add(general_matrix& out, const general_matrix& a, const general_matrix& b) {
    return each(out, a, b, [](float x, float y) { return x + y; });
}

int general_matrix_subtract(general_matrix& out, const general_matrix& a, const general_matrix& b) {
    return each(out, a, b, [](float x, float y) { return x - y; });
}

int general_matrix_swap_rows(general_matrix& m, int32_t i, int32_t j) {
    if (i < 0 || j < 0 || i >= m.rows || j >= m.rows) return -1;
    for (int32_t c = 0; c < m.columns; ++c) std::swap(m.at(i, c), m.at(j, c));
    return 0;
}

int general_matrix_multiply_vector(general_vector& out, const general_matrix& m, const general_vector& v) {
    // out is refused as v because rows are written while v is still read: for a square m, row 0's
    // sum would replace v[0] before row 1 reads it.
    if (m.columns != v.size || out.size != m.rows || &out == &v) return -1;
    for (int32_t r = 0; r < m.rows; ++r) {
        float sum = 0.0f;
        for (int32_t c = 0; c < m.columns; ++c) sum += m.at(r, c) * v.elements[std::size_t(c)];
        out.elements[std::size_t(r)] = sum;
    }
    return 0;
}

int general_matrix_outer_product(general_matrix& out, const general_vector& v) {
    if (out.rows != v.size || out.columns != v.size) return -1;
    for (int32_t r = 0; r < v.size; ++r)
        for (int32_t c = 0; c < v.size; ++c) out.at(r, c) = v.elements[std::size_t(r)] * v.elements[std::size_t(c)];
    return 0;
}

int general_matrix_invert(general_matrix& out, const general_matrix& m) {
    if (m.rows != m.columns || !same_shape(out, m)) return -1;
    const int32_t n = m.rows;
    // work is reduced to the identity while the same row operations on inverse build m⁻¹; copying
    // m first also gives inverse the right shape.
    general_matrix work = m;
    general_matrix inverse = m;
    general_matrix_identity(inverse);
    // For m = [[0, 2], [1, 0]], column 0 pivots on row 1 and swaps, and column 1 divides row 1 by
    // 2, giving the inverse [[0, 1], [0.5, 0]].
    for (int32_t col = 0; col < n; ++col) {
        int32_t pivot_row = col;
        for (int32_t r = col + 1; r < n; ++r)
            if (std::fabs(work.at(r, col)) > std::fabs(work.at(pivot_row, col))) pivot_row = r;
        const float pivot = work.at(pivot_row, col);
        // Only an exact zero counts as singular, and out is left untouched.
        if (pivot == 0.0f) return -1;
        general_matrix_swap_rows(work, col, pivot_row);
        general_matrix_swap_rows(inverse, col, pivot_row);
        // The divisor is held in pivot, so dividing work's own pivot entry first does not change
        // it for the later columns.
        for (int32_t c = 0; c < n; ++c) {
            work.at(col, c) /= pivot;
            inverse.at(col, c) /= pivot;
        }
        for (int32_t r = 0; r < n; ++r) {
            if (r == col) continue;
            // factor is read before the row update that turns it to zero.
            const float factor = work.at(r, col);
            if (factor == 0.0f) continue;
            for (int32_t c = 0; c < n; ++c) {
                work.at(r, c) -= factor * work.at(col, c);
                inverse.at(r, c) -= factor * inverse.at(col, c);
            }
        }
    }
    // Moving the result in at the end is what lets out be the same object as m.
    out = std::move(inverse);
    return 0;
}
