/*
 * Checks a table-driven square root and a normalize built on it. The fixture's SetUp runs
 * math_init before every test, so sqrt_table is filled before any lookup. The tests compare table
 * entries with the mantissa bits of std::sqrt, check fast_sqrt for exact results and for error
 * bounds, and check fast_normalize for unit length, unchanged direction and a zero vector left
 * alone.
 */
#include "engine3d/fast_sqrt.h"
#include "engine3d/math_init.h"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>

class fast_sqrt_test : public ::testing::Test {
protected:
    void SetUp() override { math_init(); }
};

TEST_F(fast_sqrt_test, TableHoldsTheMantissasOfTheRoots) {
    EXPECT_EQ(sqrt_table[0], 0u);  // sqrt(1) has an empty mantissa
    // Entry 128 holds the mantissa of sqrt(2), so the upper half of the table serves inputs whose
    // root picks up a factor of sqrt(2).
    EXPECT_EQ(sqrt_table[128], std::bit_cast<uint32_t>(std::sqrt(2.0f)) & 0x7FFFFFu);
    for (int i = 0; i < 128; ++i) {
        const float m = 1.0f + i / 128.0f;
        // OR-ing in 0x3F800000 supplies the exponent bits of 1.0. Every root here lies in [1, 2),
        // so entry i must match sqrt(1 + i/128) bit for bit. For example, i = 64 gives sqrt(1.5),
        // and entry 192 gives sqrt(3).
        ASSERT_EQ(sqrt_table[i] | 0x3F800000u, std::bit_cast<uint32_t>(std::sqrt(m))) << i;
        ASSERT_EQ(sqrt_table[128 + i] | 0x3F800000u, std::bit_cast<uint32_t>(std::sqrt(2 * m))) << i;
    }
    // Running math_init a second time must rebuild identical entries.
    math_init();  // again: the same table
    EXPECT_EQ(sqrt_table[128], std::bit_cast<uint32_t>(std::sqrt(2.0f)) & 0x7FFFFFu);
}

TEST_F(fast_sqrt_test, ExactWhereTheMantissaFitsTheTable) {
    struct { float x, root; } cases[] = {
        {4.0f, 2.0f}, {1.0f, 1.0f}, {0.25f, 0.5f}, {2.0f, std::sqrt(2.0f)}, {0.5f, std::sqrt(0.5f)},
        {1024.0f, 32.0f}, {0.125f, std::sqrt(0.125f)}, {9.0f, 3.0f},
    };
    // Here 9 = 1.125·8 has an odd exponent, so its root is sqrt(2·1.125) = 1.5·2, which uses entry
    // 128 + 16.
    for (auto c : cases) EXPECT_EQ(fast_sqrt(c.x), c.root) << c.x;
}

TEST_F(fast_sqrt_test, RelativeErrorBelowOne256thOverManyMagnitudes) {
    // Multiplying by 1.37 each step covers forty decades in about 293 samples.
    for (float x = 1e-20f; x < 1e20f; x *= 1.37f) {
        const float exact = std::sqrt(x);
        ASSERT_LT(std::fabs(fast_sqrt(x) - exact) / exact, 1.0f / 256) << x;
        ASSERT_LE(fast_sqrt(x), exact) << x;  // truncated mantissa: never above
    }
}

TEST_F(fast_sqrt_test, NormalizeKeepsDirectionAndZero) {
    struct { vector3D v; } cases[] = {{{0.3f, 0.4f, 0.0f}}, {{0, 0, -0.5f}}, {{1e-6f, 2e-6f, -3e-6f}},
                                      {{300, -400, 1200}}};
    for (auto c : cases) {
        vector3D v = c.v;
        fast_normalize(v);
        const float length = vector_length(v);
        EXPECT_NEAR(length, 1.0f, 1.0f / 256);
        vector3D cross{};
        vector_cross(cross, v, c.v);
        EXPECT_NEAR(vector_length(cross) / vector_length(c.v), 0.0f, 1e-6f);
        EXPECT_GT(vector_dot(v, c.v), 0.0f);
    }
    vector3D zero{0, 0, 0};
    fast_normalize(zero);
    EXPECT_EQ(zero.x, 0.0f);
    EXPECT_EQ(zero.y, 0.0f);
    EXPECT_EQ(zero.z, 0.0f);
}
