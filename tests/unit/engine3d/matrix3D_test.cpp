/*
 * Checks 4×4 matrices stored as 16 floats in row-major order, where m[r·4 + c] is at(r, c) and the
 * translation sits in column 3. The tests cover where the builders put their values, the sign each
 * rotation turns with, the order of multiplication and aliasing, the product of the 3×3 blocks
 * only, and transforms of points, vectors and single rows. numbered fills the entries 1 through 16
 * so each result can be traced back to its entries.
 */
#include "engine3d/matrix3D.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {
void expect_vector(const vector3D& v, float x, float y, float z) {
    EXPECT_NEAR(v.x, x, 1e-5f);
    EXPECT_NEAR(v.y, y, 1e-5f);
    EXPECT_NEAR(v.z, z, 1e-5f);
}

matrix3D numbered() {
    matrix3D m;
    for (int i = 0; i < 16; ++i) m.m[i] = float(i + 1);
    return m;
}
}  // namespace

TEST(matrix3D, BuildersPutTheirValuesWhereTheLayoutSays) {
    matrix3D m;
    matrix_identity(m);
    // i % 5 == 0 picks entries 0, 5, 10 and 15, which are the diagonal.
    for (int i = 0; i < 16; ++i) EXPECT_EQ(m.m[i], i % 5 == 0 ? 1.0f : 0.0f) << i;
    matrix_translation(m, {7, 8, 9});
    // The translation fills m[3], m[7] and m[11], which make up column 3.
    EXPECT_EQ(m.m[3], 7.0f);
    EXPECT_EQ(m.m[7], 8.0f);
    EXPECT_EQ(m.m[11], 9.0f);
    EXPECT_EQ(m.m[15], 1.0f);
    matrix_scaling(m, 2, 3, 4);
    vector3D p{};
    matrix_transform_point(p, m, {1, 1, 1});
    expect_vector(p, 2, 3, 4);
    matrix3D t = numbered();
    matrix_transpose(t, t);
    // at(1, 0) = 5 moves to (0, 1), which shows that transposing in place works.
    EXPECT_EQ(t.at(0, 1), 5.0f);
    EXPECT_EQ(t.at(3, 0), 4.0f);
    EXPECT_EQ(t.at(2, 2), 11.0f);
}

TEST(matrix3D, RotationsTurnTheUnitAxesWithTheirOwnSigns) {
    // 1.5707964f is the float closest to π/2.
    const float q = 1.5707964f;  // a quarter turn
    struct {
        const char* name;
        void (*build)(matrix3D&, float);
        vector3D in, want;
    } cases[] = {
        {"x", matrix_rotation_x, {0, 1, 0}, {0, 0, 1}},   // right-handed about +x
        {"y", matrix_rotation_y, {0, 0, 1}, {-1, 0, 0}},  // opposite of right-handed about +y
        {"y", matrix_rotation_y, {1, 0, 0}, {0, 0, 1}},
        {"z", matrix_rotation_z, {1, 0, 0}, {0, -1, 0}},  // opposite of right-handed about +z
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.name);
        matrix3D m;
        c.build(m, q);
        vector3D out{};
        matrix_rotate_vector(out, m, c.in);
        expect_vector(out, c.want.x, c.want.y, c.want.z);
    }
}

TEST(matrix3D, MultiplyAppliesTheRightOperandFirstAndAllowsAliasing) {
    matrix3D rotate, move, both;
    matrix_rotation_x(rotate, 1.5707964f);
    matrix_translation(move, {0, 0, 5});
    matrix_multiply(both, move, rotate);  // rotate, then move
    vector3D p{};
    matrix_transform_point(p, both, {0, 1, 0});
    // Rotating (0, 1, 0) a quarter turn about x gives (0, 0, 1), and the move adds 5 along z, for
    // (0, 0, 6).
    expect_vector(p, 0, 0, 6);

    const matrix3D a = numbered();
    matrix3D b;
    matrix_rotation_z(b, 0.3f);
    b.at(0, 3) = 2;
    b.at(3, 0) = 99;  // row 3 of the right operand is taken as (0,0,0,1)
    matrix3D separate;
    matrix_multiply(separate, a, b);
    // With b's column 3 equal to (2, 0, 0, 1), the result is 5·2 + 8 = 18.
    EXPECT_FLOAT_EQ(separate.at(1, 3), a.at(1, 0) * 2 + a.at(1, 3));
    // The term a(2,3)·99 = 12·99 is absent from the expected value, so the 99 set above has no
    // effect.
    EXPECT_FLOAT_EQ(separate.at(2, 0), a.at(2, 0) * b.at(0, 0) + a.at(2, 1) * b.at(1, 0));
    matrix3D left = a, right = b;
    matrix_multiply(left, left, b);
    matrix_multiply(right, a, right);
    // Writing the result into either operand must give exactly the same entries as writing it to a
    // separate matrix.
    for (int i = 0; i < 16; ++i) {
        EXPECT_EQ(left.m[i], separate.m[i]) << i;
        EXPECT_EQ(right.m[i], separate.m[i]) << i;
    }
}

TEST(matrix3D, RotationMultiplyCombinesTheThreeByThreeBlocks) {
    matrix3D x, y, full, rotation;
    matrix_rotation_x(x, 0.7f);
    matrix_rotation_y(y, -1.1f);
    x.at(0, 3) = 5;  // translations do not reach the block
    matrix_multiply(full, x, y);
    // The translation of 5 is outside the 3×3 block, so only the block is compared.
    matrix_multiply_rotation(rotation, x, y);
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 3; ++c) EXPECT_FLOAT_EQ(rotation.at(r, c), full.at(r, c));
    matrix_multiply_rotation(x, x, y);
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 3; ++c) EXPECT_FLOAT_EQ(x.at(r, c), full.at(r, c));
}

TEST(matrix3D, PointsVectorsRowsAndTheXyShortcut) {
    const matrix3D m = numbered();
    vector3D p{}, v{};
    matrix_transform_point(p, m, {1, 2, 3});
    // Row 0 is (1, 2, 3, 4), so the point becomes 1 + 4 + 9 plus the translation 4, which is 18.
    expect_vector(p, 1 + 4 + 9 + 4, 5 + 12 + 21 + 8, 9 + 20 + 33 + 12);
    matrix_rotate_vector(v, m, {1, 2, 3});
    // The vector transform ignores column 3, so each result is 4, 8 and 12 below the point's.
    expect_vector(v, 14, 38, 62);
    vector3D xy{0, 0, -7};
    matrix_rotate_xy(xy, m, {1, 2, 3});
    // Only x and y are written, and z keeps its -7.
    expect_vector(xy, 14, 38, -7);
    vector3D alias{1, 2, 3};
    matrix_rotate_xy(alias, m, alias);
    // y = 38 comes from the original x of 1, so x is overwritten only after both sums are
    // computed.
    expect_vector(alias, 14, 38, 3);
    vector3D row{};
    matrix_row(row, m, 2);
    // Row 2 holds 9, 10, 11 and 12, and only the first three entries are returned.
    expect_vector(row, 9, 10, 11);
}
