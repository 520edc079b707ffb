/*
 * Checks 16.16 fixed-point products and quotients, float-to-fixed conversion, and the text written
 * by the vector and matrix printers. The helper printed runs a printer against a temporary file
 * and reads it back into a string for comparison.
 */
#include "engine3d/fixed_point.h"
#include "engine3d/math_print.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>

TEST(fixed_point, ProductsAndQuotientsUseWideIntermediates) {
    // The value 1 << 16 is 1.0. product14 is the product shifted right by 14 instead of 16, which
    // is four times product; 0 marks a case whose product14 would not fit in 32 bits, and that
    // case is skipped.
    struct { int32_t a, b, product, product14, quotient; } cases[] = {
        {1 << 16, 1 << 16, 1 << 16, 1 << 18, 1 << 16},
        {3 << 16, -(1 << 15), -(3 << 15), -(3 << 17), -(6 << 16)},
        {100 << 16, 300 << 16, 30000 << 16, 0, 21845},  // the product would overflow 32 bits before the shift
        {-1, 1 << 16, -1, -4, -1},  // shifts floor toward minus infinity
    };
    for (auto c : cases) {
        EXPECT_EQ(fixed_multiply(c.a, c.b), c.product) << c.a << "*" << c.b;
        EXPECT_EQ(fixed_divide(c.a, c.b), c.quotient) << c.a << "/" << c.b;
    }
    for (auto c : cases) {
        if (c.product14 != 0) {
            EXPECT_EQ(fixed_multiply_18_14(c.a, c.b), c.product14) << c.a;
        }
    }
    EXPECT_EQ(fixed_divide(1, 3), 21845);  // 65536 / 3, truncated
}

TEST(fixed_point, FloatsTruncateTowardZero) {
    int32_t a = 0, b = 0;
    // 1.5 · 65536 = 98304 = 0x18000, and -2.75 · 65536 = -0x2C000.
    floats_to_fixed(1.5f, -2.75f, a, b);
    EXPECT_EQ(a, 0x18000);
    EXPECT_EQ(b, -0x2C000);
    floats_to_fixed(1.0f / 131072 * 1.5f, -1.0f / 131072 * 1.5f, a, b);  // 0.75 of a unit
    // Truncation toward zero gives 0 for both signs, whereas flooring would turn -0.75 into -1.
    EXPECT_EQ(a, 0);
    EXPECT_EQ(b, 0);
}

namespace {
std::string printed(void (*print)(std::FILE*)) {
    // The printer writes to a temporary file, which is rewound and read byte by byte until EOF,
    // then closed.
    std::FILE* f = std::tmpfile();
    print(f);
    std::rewind(f);
    std::string text;
    for (int ch; (ch = std::fgetc(f)) != EOF;) text += char(ch);
    std::fclose(f);
    return text;
}
}  // namespace

TEST(math_print, MatrixAndVectorLines) {
    EXPECT_EQ(printed([](std::FILE* f) { print_vector(f, {1, -2.5f, 0}); }),
              "x=1.000000  y=-2.500000  z=0.000000 \n");
    const std::string matrix = printed([](std::FILE* f) {
        matrix3D m;
        matrix_identity(m);
        // at(2, 3) shows up as [2][3] in the output, so at takes (row, column) and the matrix
        // prints one row per line.
        m.at(2, 3) = 7;
        print_matrix(f, m);
    });
    EXPECT_EQ(matrix,
              "[0][0]=1.000000 [0][1]=0.000000 [0][2]=0.000000 [0][3]=0.000000 \n"
              "[1][0]=0.000000 [1][1]=1.000000 [1][2]=0.000000 [1][3]=0.000000 \n"
              "[2][0]=0.000000 [2][1]=0.000000 [2][2]=1.000000 [2][3]=7.000000 \n"
              "[3][0]=0.000000 [3][1]=0.000000 [3][2]=0.000000 [3][3]=1.000000 \n");
}
