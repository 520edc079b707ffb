/*
 * Tests the free functions on vector3D, comparing each result component by component against
 * hand-worked values. Add, subtract and cross run three ways: into a separate output, into their
 * first input and into their second. All three must agree, so an output may alias either operand.
 * The scalar and unary helpers are checked on 3, -4, 12, whose length is exactly 13.
 */
#include "engine3d/vector3D.h"

#include <gtest/gtest.h>

namespace {
void expect_vector(const vector3D& v, float x, float y, float z) {
    EXPECT_FLOAT_EQ(v.x, x);
    EXPECT_FLOAT_EQ(v.y, y);
    EXPECT_FLOAT_EQ(v.z, z);
}
}  // namespace

TEST(vector3D, ArithmeticWithSeparateAndAliasedOutputs) {
    const vector3D a{1, 2, 3}, b{-4, 5, 0.5f};
    struct {
        const char* name;
        void (*op)(vector3D&, const vector3D&, const vector3D&);
        vector3D want;
    } cases[] = {
        {"add", vector_add, {-3, 7, 3.5f}},
        {"subtract", vector_subtract, {5, -3, 2.5f}},
        {"cross", vector_cross, {2 * 0.5f - 3 * 5, 3 * -4 - 1 * 0.5f, 1 * 5 - 2 * -4}},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.name);
        vector3D out{};
        c.op(out, a, b);
        expect_vector(out, c.want.x, c.want.y, c.want.z);
        vector3D first = a;
        c.op(first, first, b);
        expect_vector(first, c.want.x, c.want.y, c.want.z);
        vector3D second = b;
        c.op(second, a, second);
        expect_vector(second, c.want.x, c.want.y, c.want.z);
    }
}

TEST(vector3D, ScalarResultsAndUnaryOperations) {
    const vector3D a{3, -4, 12};
    EXPECT_FLOAT_EQ(vector_dot(a, {1, 2, 3}), 3 - 8 + 36);
    EXPECT_FLOAT_EQ(vector_length(a), 13.0f);
    vector3D v = a;
    vector_negate(v, v);
    expect_vector(v, -3, 4, -12);
    vector_scale(v, v, 0.5f);
    expect_vector(v, -1.5f, 2, -6);
    v = a;
    vector_normalize(v);
    expect_vector(v, 3.0f / 13, -4.0f / 13, 12.0f / 13);
    // y and z change places with no sign change.
    vector_swap_yz(v);
    expect_vector(v, 3.0f / 13, 12.0f / 13, -4.0f / 13);
    vector_set(v, 7, 8, 9);
    vector3D copy{};
    vector_copy(copy, v);
    expect_vector(copy, 7, 8, 9);
}

TEST(vector3D, CrossProductIsRightHanded) {
    vector3D z{};
    vector_cross(z, {1, 0, 0}, {0, 1, 0});
    expect_vector(z, 0, 0, 1);
}
