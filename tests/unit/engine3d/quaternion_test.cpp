/*
 * Tests for the quaternion routines: building from an axis and angle, the Hamilton product,
 * inverse, conversion to a rotation matrix, log and exp, the two slerp variants and the
 * component-wise operations. Each routine writes its result into its first argument, and several
 * tests pass that same object as an input to check that aliasing gives the same answer.
 * Quaternions are {x, y, z, w}. expect_quaternion compares all four components within a tolerance,
 * and rotation builds a unit rotation from an axis and an angle in radians.
 */
#include "engine3d/quaternion.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {
// A float approximation of π, so cos(kPi / 2) is not exactly zero; the expectations compute it
// with std::cos rather than writing 0.
constexpr float kPi = 3.14159265f;

// A tolerance of 0 demands exact equality of every component.
void expect_quaternion(const quaternion& q, float x, float y, float z, float w, float tolerance = 1e-6f) {
    EXPECT_NEAR(q.x, x, tolerance);
    EXPECT_NEAR(q.y, y, tolerance);
    EXPECT_NEAR(q.z, z, tolerance);
    EXPECT_NEAR(q.w, w, tolerance);
}

// The angle travels in w: quaternion_from_axis_angle reads the axis from x, y, z and the angle
// from w, then overwrites all four in place.
quaternion rotation(float ax, float ay, float az, float angle) {
    quaternion q{ax, ay, az, angle};
    quaternion_from_axis_angle(q);
    return q;
}
}  // namespace

TEST(quaternion, AxisAngleNormalisesTheAxisAndKeepsAZeroAxis) {
    // Worked case: axis (3, 0, 4) has length 5, so it normalises to (0.6, 0, 0.8); half of π/3 is
    // π/6 with sine 0.5, giving x = 0.3, z = 0.4, w = cos(π/6). A zero axis stays zero while w
    // still becomes the cosine of the half angle, cos(0.6).
    struct { quaternion in, want; } cases[] = {
        {{0, 0, 2, kPi}, {0, 0, 1, std::cos(kPi / 2)}},
        {{3, 0, 4, kPi / 3}, {0.6f * 0.5f, 0, 0.8f * 0.5f, std::cos(kPi / 6)}},
        {{0, 0, 0, 1.2f}, {0, 0, 0, std::cos(0.6f)}},
    };
    for (auto c : cases) {
        quaternion q = c.in;
        quaternion_from_axis_angle(q);
        expect_quaternion(q, c.want.x, c.want.y, c.want.z, c.want.w);
    }
}

TEST(quaternion, MultiplyIsTheHamiltonProductWithAliasing) {
    const quaternion i{1, 0, 0, 0}, j{0, 1, 0, 0};
    quaternion k{};
    // i·j = k but j·i = -k, so the operand order matters.
    quaternion_multiply(k, i, j);
    expect_quaternion(k, 0, 0, 1, 0);
    quaternion_multiply(k, j, i);
    expect_quaternion(k, 0, 0, -1, 0);

    const quaternion a{0.1f, -0.2f, 0.3f, 0.9f}, b{-0.5f, 0.4f, 0.2f, 0.7f};
    quaternion separate{};
    quaternion_multiply(separate, a, b);
    quaternion left = a, right = b;
    // Writing into either input must give exactly the product computed into a separate output
    // (tolerance 0).
    quaternion_multiply(left, left, b);
    quaternion_multiply(right, a, right);
    expect_quaternion(left, separate.x, separate.y, separate.z, separate.w, 0);
    expect_quaternion(right, separate.x, separate.y, separate.z, separate.w, 0);
}

TEST(quaternion, InverseOfAUnitQuaternionIsExactlyItsConjugate) {
    const quaternion unit{0, 0.6f, 0, 0.8f};
    // 0.6² + 0.8² is exactly 1 in float, so the inverse must be the exact conjugate with no
    // rounding.
    ASSERT_EQ(quaternion_dot(unit, unit), 1.0f);
    quaternion inverse{};
    quaternion_inverse(inverse, unit);
    expect_quaternion(inverse, 0, -0.6f, 0, 0.8f, 0);

    // This quaternion has length 2; multiplying it by its inverse must still give the identity (0,
    // 0, 0, 1).
    const quaternion twice{0, 1.2f, 0, 1.6f};
    quaternion_inverse(inverse, twice);
    quaternion product{};
    quaternion_multiply(product, twice, inverse);
    expect_quaternion(product, 0, 0, 0, 1);
}

TEST(quaternion, MatrixRotatesLikeTheAxisAngle) {
    matrix3D m;
    quaternion_to_matrix(m, rotation(0, 0, 1, kPi / 2));  // right-handed quarter turn about z
    vector3D out{};
    matrix_rotate_vector(out, m, {1, 0, 0});
    EXPECT_NEAR(out.x, 0, 1e-6f);
    EXPECT_NEAR(out.y, 1, 1e-6f);
    EXPECT_NEAR(out.z, 0, 1e-6f);
    // The matrix is 4x4: its homogeneous corner stays 1 and the translation column stays 0.
    EXPECT_EQ(m.at(3, 3), 1.0f);
    EXPECT_EQ(m.at(0, 3), 0.0f);
    quaternion_to_matrix(m, rotation(1, 0, 0, kPi / 2));
    matrix_rotate_vector(out, m, {0, 1, 0});
    EXPECT_NEAR(out.z, 1, 1e-6f);
}

TEST(quaternion, LogAndExpAreInversesOnUnitQuaternions) {
    const quaternion cases[] = {rotation(1, 2, 3, 0.4f), rotation(0, 1, 0, 2.5f), rotation(1, 0, 0, kPi)};
    for (const quaternion& q : cases) {
        quaternion log{}, back{};
        quaternion_log(log, q);
        // A unit quaternion logs to a pure vector with w exactly 0.
        EXPECT_EQ(log.w, 0.0f);
        quaternion_exp(back, log);
        // log folds the angle into (-π/2, π/2): exp returns q or -q, the same rotation.
        const float sign = back.w * q.w < 0 ? -1.0f : 1.0f;
        expect_quaternion(back, sign * q.x, sign * q.y, sign * q.z, sign * q.w, 1e-5f);
    }
    quaternion log{};
    quaternion_log(log, {0, 0, 0, 1});
    expect_quaternion(log, 0, 0, 0, 0, 0);
    // For a pure z quaternion the log is the axis scaled by the half angle π/2.
    quaternion_log(log, {0, 0, 1, 0});  // w = 0: a half-angle of π/2
    expect_quaternion(log, 0, 0, 1.5707964f, 0, 0);
    quaternion e{};
    // Only w is set, and exp returns exactly the identity.
    quaternion_exp(e, {0, 0, 0, 5});
    expect_quaternion(e, 0, 0, 0, 1, 0);
}

TEST(quaternion, SlerpEndsAndMiddle) {
    const quaternion a = rotation(0, 1, 0, 0.2f), b = rotation(0, 1, 0, 1.4f);
    // Both variants take (out, a, b, t, extra turns). Both ends are rotations about y, at 0.2 and
    // 1.4, so t = 0.5 must give the rotation by 0.8.
    for (auto slerp : {quaternion_slerp, quaternion_slerp_shortest}) {
        quaternion q{};
        slerp(q, a, b, 0, 0);
        expect_quaternion(q, a.x, a.y, a.z, a.w);
        slerp(q, a, b, 1, 0);
        expect_quaternion(q, b.x, b.y, b.z, b.w);
        slerp(q, a, b, 0.5f, 0);
        const quaternion mid = rotation(0, 1, 0, 0.8f);
        expect_quaternion(q, mid.x, mid.y, mid.z, mid.w);
    }
}

TEST(quaternion, SlerpOfEqualEndsTakesTheLinearBranch) {
    const quaternion a{0, 0, 0, 2};  // not unit: the linear branch keeps its length
    quaternion q{};
    quaternion_slerp(q, a, a, 0.3f, 0);
    expect_quaternion(q, 0, 0, 0, 2);
    quaternion_slerp(q, a, a, 0.3f, 4);  // extra turns do not reach the linear branch
    expect_quaternion(q, 0, 0, 0, 2);
}

TEST(quaternion, ShortestPathOfOppositeSignsStaysPut) {
    const quaternion q = rotation(1, 1, 0, 0.9f);
    const quaternion minus{-q.x, -q.y, -q.z, -q.w};
    for (float t : {0.0f, 0.25f, 0.5f, 0.75f, 1.0f}) {
        quaternion out{};
        // The ends have a negative dot product, so the shortest variant flips one end onto the
        // other and returns q for every t.
        quaternion_slerp_shortest(out, q, minus, t, 0);
        expect_quaternion(out, q.x, q.y, q.z, q.w, 1e-6f);
    }
    quaternion plain{};
    quaternion_slerp(plain, q, minus, 0.5f, 0);  // the plain variant does not flip
    // The plain variant interpolates from q to -q, and halfway the components cancel to zero.
    expect_quaternion(plain, 0, 0, 0, 0, 1e-6f);
}

TEST(quaternion, ExtraTurnAddsAFullRevolution) {
    const quaternion a{0, 0, 0, 1}, b = rotation(0, 0, 1, kPi / 2);
    quaternion q{};
    quaternion_slerp(q, a, b, 0.5f, 1);  // half of (quarter turn + one revolution)
    const quaternion want = rotation(0, 0, 1, (kPi / 2 + 2 * kPi) / 2);
    expect_quaternion(q, want.x, want.y, want.z, want.w, 1e-5f);
    quaternion_slerp(q, a, b, 1, 1);  // -b: the same orientation as b, reached a revolution later
    expect_quaternion(q, -b.x, -b.y, -b.z, -b.w, 1e-5f);
}

TEST(quaternion, ComponentWiseOperations) {
    const quaternion a{1, 2, 3, 4}, b{0.5f, -1, 2, -3};
    quaternion q{};
    quaternion_add(q, a, b);
    expect_quaternion(q, 1.5f, 1, 5, 1, 0);
    quaternion_subtract(q, a, b);
    expect_quaternion(q, 0.5f, 3, 1, 7, 0);
    quaternion_scale(q, a, -2);
    expect_quaternion(q, -2, -4, -6, -8, 0);
    quaternion_copy(q, b);
    expect_quaternion(q, 0.5f, -1, 2, -3, 0);
    // Worked: 0.5 - 2 + 6 - 12 = -7.5; the length is sqrt(1 + 4 + 9 + 16) = sqrt(30).
    EXPECT_EQ(quaternion_dot(a, b), 0.5f - 2 + 6 - 12);
    EXPECT_FLOAT_EQ(quaternion_length(a), std::sqrt(30.0f));
}
