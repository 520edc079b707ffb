/*
 * Checks matrices and vectors of any size that are created on the heap and hold their floats
 * row-major in elements. Each operation returns 0 on success and -1 when the shapes do not fit, an
 * index is out of range or the matrix is singular. Inversion is checked by multiplying the result
 * back into the input, and several operations are called with the output aliasing an input.
 */
#include "engine3d/general_matrix.h"

#include <gtest/gtest.h>

TEST(general_matrix, CreateIsZeroFilledAndRefusesNegativeSizes) {
    // A negative size yields nullptr, while a size of 0 yields a valid, empty vector.
    EXPECT_EQ(general_matrix_create(-1, 3), nullptr);
    EXPECT_EQ(general_matrix_create(3, -1), nullptr);
    EXPECT_EQ(general_vector_create(-2), nullptr);
    auto m = general_matrix_create(2, 3);
    ASSERT_NE(m, nullptr);
    // A 2×3 matrix gets six zero elements.
    EXPECT_EQ(m->elements, std::vector<float>(6, 0.0f));
    auto v = general_vector_create(0);
    ASSERT_NE(v, nullptr);
    EXPECT_EQ(v->size, 0);
}

TEST(general_matrix, InverseTimesMatrixIsIdentityEvenWhenPivotingIsNeeded) {
    const std::vector<std::vector<float>> cases[] = {
        {{0, 1}, {1, 0}},                      // zero on the diagonal: needs a row exchange
        {{2, 1, 1}, {4, -6, 0}, {-2, 7, 2}},
        {{1e-4f, 1, 0}, {1, 1, 1}, {0, 3, 5}},  // small pivot avoided
    };
    for (const auto& rows : cases) {
        const int32_t n = int32_t(rows.size());
        auto m = general_matrix_create(n, n), inverse = general_matrix_create(n, n);
        for (int32_t r = 0; r < n; ++r)
            for (int32_t c = 0; c < n; ++c) m->at(r, c) = rows[size_t(r)][size_t(c)];
        // A return of 0 means the inverse was found; the loops below then require m·inverse to
        // equal the identity to within 1e-4.
        ASSERT_EQ(general_matrix_invert(*inverse, *m), 0);
        for (int32_t r = 0; r < n; ++r)
            for (int32_t c = 0; c < n; ++c) {
                float sum = 0;
                for (int32_t k = 0; k < n; ++k) sum += m->at(r, k) * inverse->at(k, c);
                EXPECT_NEAR(sum, r == c ? 1.0f : 0.0f, 1e-4f) << r << "," << c;
            }
    }
}

TEST(general_matrix, ShapeMismatchesAndSingularMatricesFail) {
    auto rect = general_matrix_create(2, 3), square = general_matrix_create(2, 2);
    auto singular = general_matrix_create(2, 2), out = general_matrix_create(2, 2);
    singular->at(0, 0) = 1; singular->at(0, 1) = 2;
    singular->at(1, 0) = 2; singular->at(1, 1) = 4;
    // A non-square matrix cannot be inverted, and it also cannot be set to the identity.
    EXPECT_EQ(general_matrix_invert(*out, *rect), -1);
    EXPECT_EQ(general_matrix_identity(*rect), -1);
    EXPECT_EQ(general_matrix_invert(*out, *singular), -1);
    // out was created zero-filled and is still all zeros after the singular case fails.
    EXPECT_EQ(out->elements, std::vector<float>(4, 0.0f));
    EXPECT_EQ(general_matrix_add(*out, *square, *rect), -1);
    // Row 2 does not exist in a 2×2 matrix.
    EXPECT_EQ(general_matrix_swap_rows(*square, 0, 2), -1);
    auto v3 = general_vector_create(3), v2 = general_vector_create(2);
    EXPECT_EQ(general_vector_add(*v2, *v2, *v3), -1);
    // A 2×3 matrix times a 3-vector needs a 2-element output, so v3 is rejected.
    EXPECT_EQ(general_matrix_multiply_vector(*v3, *rect, *v3), -1);
}

TEST(general_matrix, ProductsSumsRowsAndVectorOperations) {
    auto m = general_matrix_create(2, 3);
    m->elements = {1, 2, 3, 4, 5, 6};
    auto v = general_vector_create(3), out = general_vector_create(2);
    v->elements = {1, 0, -1};
    ASSERT_EQ(general_matrix_multiply_vector(*out, *m, *v), 0);
    // Each row is dotted with (1, 0, -1): 1 - 3 = -2 and 4 - 6 = -2.
    EXPECT_EQ(out->elements, (std::vector<float>{-2, -2}));
    ASSERT_EQ(general_matrix_swap_rows(*m, 0, 1), 0);
    EXPECT_EQ(m->elements, (std::vector<float>{4, 5, 6, 1, 2, 3}));
    auto sum = general_matrix_create(2, 3);
    // Adding m to itself and then subtracting m, with sum as both output and input, must give back
    // m.
    ASSERT_EQ(general_matrix_add(*sum, *m, *m), 0);
    ASSERT_EQ(general_matrix_subtract(*sum, *sum, *m), 0);
    EXPECT_EQ(sum->elements, m->elements);
    auto outer = general_matrix_create(3, 3);
    ASSERT_EQ(general_matrix_outer_product(*outer, *v), 0);
    // The outer product v·vᵀ of (1, 0, -1) puts 1·(-1) = -1 in the corners off the diagonal.
    EXPECT_EQ(outer->elements, (std::vector<float>{1, 0, -1, 0, 0, 0, -1, 0, 1}));
    auto id = general_matrix_create(3, 3), copy = general_matrix_create(3, 3);
    ASSERT_EQ(general_matrix_identity(*id), 0);
    ASSERT_EQ(general_matrix_copy(*copy, *id), 0);
    EXPECT_EQ(copy->elements, (std::vector<float>{1, 0, 0, 0, 1, 0, 0, 0, 1}));

    auto w = general_vector_create(2);
    w->elements = {3, -4};
    EXPECT_FLOAT_EQ(general_vector_length(*w), 5);
    general_vector_normalize(*w);
    EXPECT_FLOAT_EQ(w->elements[0], 0.6f);
    EXPECT_FLOAT_EQ(w->elements[1], -0.8f);
    // Scaling (0.6, -0.8) by 10 gives (6, -8), and negating it gives (-6, 8), which the copy below
    // checks.
    ASSERT_EQ(general_vector_scale(*w, *w, 10), 0);
    ASSERT_EQ(general_vector_negate(*w, *w), 0);
    auto d = general_vector_create(2);
    ASSERT_EQ(general_vector_subtract(*d, *w, *w), 0);
    EXPECT_EQ(d->elements, (std::vector<float>{0, 0}));
    ASSERT_EQ(general_vector_copy(*d, *w), 0);
    EXPECT_EQ(d->elements, (std::vector<float>{-6, 8}));
    general_vector_normalize(*general_vector_create(2));  // zero stays zero, no division
}
