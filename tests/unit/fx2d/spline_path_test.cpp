#include "fx2d/spline_path.h"

#include <gtest/gtest.h>

TEST(spline2D, AFiftyFirstPointIsIgnored) {
    spline2D path;
    for (int i = 0; i < 51; ++i) path.add_point(float(i), 0);
    EXPECT_EQ(path.count(), 50);
    EXPECT_EQ(path.point(49)[0], 49.0f);
}

TEST(spline2D, TwoPointsHaveNoTangents) {
    spline2D path;
    path.add_point(0, 0);
    path.add_point(10, 0);
    path.path_tangents();
    EXPECT_EQ(path.tangent(0), (spline2D::value{0, 0}));
    EXPECT_EQ(path.tangent(1), (spline2D::value{0, 0}));
    float x = -1, y = -1;
    ASSERT_TRUE(path.evaluate_path(0.5f, x, y));
    EXPECT_FLOAT_EQ(x, 5.0f);
    EXPECT_FLOAT_EQ(y, 0.0f);
}

// The last tangent points back toward the point before it.
TEST(spline2D, TangentsAndTheSegmentOfU) {
    spline2D path;
    for (float x : {0.0f, 10.0f, 20.0f}) path.add_point(x, 0);
    path.path_tangents();
    EXPECT_EQ(path.tangent(0), (spline2D::value{5, 0}));
    EXPECT_EQ(path.tangent(1), (spline2D::value{10, 0}));
    EXPECT_EQ(path.tangent(2), (spline2D::value{-5, 0}));
    // u = 0.25: segment 0 to 1, v = 0.5: 0.5 x 0 + 0.125 x 5 + 0.5 x 10 - 0.125 x 10.
    float x = 0, y = 0;
    ASSERT_TRUE(path.evaluate_path(0.25f, x, y));
    EXPECT_FLOAT_EQ(x, 4.375f);
    // On the points themselves the path is at the point.
    for (auto [u, want] : {std::pair{0.0f, 0.0f}, {0.5f, 10.0f}, {1.0f, 20.0f}}) {
        ASSERT_TRUE(path.evaluate_path(u, x, y));
        EXPECT_FLOAT_EQ(x, want) << u;
    }
}

// With an even number of points, u = 1 rounds to a segment ending past the last point; the path
// still ends on it. Past 1 the path stays there.
TEST(spline2D, EndsOnTheLastPoint) {
    for (int n : {2, 4, 7, 50}) {
        spline2D path;
        for (int i = 0; i < n; ++i) path.add_point(float(i * i), float(3 * i));
        path.path_tangents();
        for (float u : {1.0f, 1.5f}) {
            float x = 0, y = 0;
            ASSERT_TRUE(path.evaluate_path(u, x, y));
            EXPECT_FLOAT_EQ(x, float((n - 1) * (n - 1))) << n << " points, u " << u;
            EXPECT_FLOAT_EQ(y, float(3 * (n - 1))) << n << " points, u " << u;
        }
    }
}

TEST(spline2D, NothingBeforeTheStartOrWithoutPoints) {
    spline2D empty;
    float x = 7, y = 8;
    EXPECT_FALSE(empty.evaluate_path(0.5f, x, y));
    spline2D path;
    path.add_point(3, 4);
    path.add_point(5, 6);
    path.path_tangents();
    EXPECT_FALSE(path.evaluate_path(-0.1f, x, y));
    EXPECT_FALSE(path.evaluate_path(std::numeric_limits<float>::quiet_NaN(), x, y));
    EXPECT_EQ(x, 7.0f);
    EXPECT_EQ(y, 8.0f);

    spline2D one;
    one.add_point(3, 4);
    one.path_tangents();  // places the points: a plane path draws what path_tangents or rotate_path placed
    ASSERT_TRUE(one.evaluate_path(0.7f, x, y));
    EXPECT_EQ(x, 3.0f);
    EXPECT_EQ(y, 4.0f);
}

// pi is taken as 3.1415, so a quarter turn leaves a little of x.
TEST(spline2D, RotatePathTurnsPointsAndTangents) {
    spline2D path;
    path.add_point(1, 0);
    path.add_point(3, 0);
    path.add_point(1, 2);
    path.path_tangents();
    path.rotate_path(0, 0, 90);
    EXPECT_NEAR(path.placed_point(0)[0], 0.0000463f, 2e-7f);
    EXPECT_NEAR(path.placed_point(0)[1], -1.0f, 1e-6f);
    // Tangent 0 is (1, 0): it turns the same way, without the centre.
    EXPECT_NEAR(path.placed_tangent(0)[0], 0.0000463f, 2e-7f);
    EXPECT_NEAR(path.placed_tangent(0)[1], -1.0f, 1e-6f);
    // About (1, 1) by 180 degrees (almost): (3, 0) goes to about (-1, 2).
    path.rotate_path(1, 1, 180);
    EXPECT_NEAR(path.placed_point(1)[0], -1.0f, 1e-3f);
    EXPECT_NEAR(path.placed_point(1)[1], 2.0f, 1e-3f);
    // evaluate_path follows the placed points; the points themselves stay.
    float x = 0, y = 0;
    ASSERT_TRUE(path.evaluate_path(0.0f, x, y));
    EXPECT_EQ(x, path.placed_point(0)[0]);
    EXPECT_EQ(path.point(1), (spline2D::value{3, 0}));
}

TEST(spline1D, ThroughItsValues) {
    spline1D path;
    for (float v : {2.0f, 6.0f, 4.0f, 8.0f}) path.add_point(v);
    path.path_tangents();
    EXPECT_EQ(path.tangent(0)[0], 2.0f);
    EXPECT_EQ(path.tangent(3)[0], -2.0f);
    float v = 0;
    ASSERT_TRUE(path.evaluate_path(2.0f / 3.0f, v));
    EXPECT_FLOAT_EQ(v, 4.0f);
    // Half way along segment 0 to 1: 0.5 x 2 + 0.125 x 2 + 0.5 x 6 - 0.125 x 1.
    ASSERT_TRUE(path.evaluate_path(1.0f / 6.0f, v));
    EXPECT_NEAR(v, 4.125f, 1e-5f);
}

TEST(spline3D, EachCoordinateOnItsOwn) {
    spline3D path;
    path.add_point(0, 0, 0);
    path.add_point(10, 20, -30);
    path.path_tangents();
    float x = 0, y = 0, z = 0;
    ASSERT_TRUE(path.evaluate_path(0.5f, x, y, z));
    EXPECT_FLOAT_EQ(x, 5.0f);
    EXPECT_FLOAT_EQ(y, 10.0f);
    EXPECT_FLOAT_EQ(z, -15.0f);
}
