// Rays against each shape: hits, misses, grazing rays, rays from inside, the near limit, and the eye
// data of primary rays agreeing with the general test.
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <utility>

#include "raytrace/ray_box.h"
#include "raytrace/ray_null.h"
#include "raytrace/ray_rectangle.h"
#include "raytrace/ray_sphere.h"

namespace {

// Normalizes the direction so that a hit's t is a length along the ray; the cases give
// unnormalized directions such as (0.2, 0, 1) and still expect world distances.
ray make_ray(vector3D origin, vector3D direction) {
    vector_normalize(direction);
    ray r;
    r.origin = origin;
    r.direction = direction;
    return r;
}

// Prepares a shape at a position, turned by angle about the y axis, and animates it at frame 0.
template <class Shape>
void place(Shape& s, vector3D position, float turn_about_y = 0.0f, vector3D eye = {0.0f, 0.0f, 0.0f}) {
    s.local_position = position;
    // Only a nonzero turn gets a rotation track; with 0 the shape keeps whatever rotation track it
    // was built with.
    if (turn_about_y != 0.0f) {
        rotation_key k;
        k.rotation = {0.0f, 1.0f, 0.0f, turn_about_y};
        s.rot_track.flags = TRACK_RELATIVE;
        s.rot_track.keys = {k};
        s.rot_track.count = 1;
        s.rot_track.keys[0].frame = 5;  // not at frame 0, so it stays a track and is evaluated
    }
    // An ASSERT inside this void helper only returns from place, not from the calling test. The
    // shape is prepared before it is animated.
    ASSERT_EQ(s.prepare_shape(), 1);
    // The eye given here is the one intersect_primary uses later; the primary-ray tests require it
    // to agree with intersect on rays from that eye.
    s.animate(0.0f, eye);
}

// Each component is checked within 1e-5; the expected normals are unit axis vectors.
void expect_vector(const vector3D& v, float x, float y, float z) {
    EXPECT_NEAR(v.x, x, 1e-5f);
    EXPECT_NEAR(v.y, y, 1e-5f);
    EXPECT_NEAR(v.z, z, 1e-5f);
}

}  // namespace

// The ray from the origin along +z meets the near surface at 100 − 10 = 90, where the normal
// points back towards the origin, (0, 0, −1).
TEST(ray_sphere, RadiusTenAtDistanceHundredIsHitAtNinety) {
    ray_sphere s(10.0f);
    place(s, {0.0f, 0.0f, 100.0f});
    ray r = make_ray({0.0f, 0.0f, 0.0f}, {0.0f, 0.0f, 1.0f});
    ASSERT_EQ(s.intersect(r), 1);
    EXPECT_FLOAT_EQ(r.t, 90.0f);
    ray p = make_ray({0.0f, 0.0f, 0.0f}, {0.0f, 0.0f, 1.0f});
    ASSERT_EQ(s.intersect_primary(p), 1);
    EXPECT_FLOAT_EQ(p.t, 90.0f);
    expect_vector(s.normal_at({0.0f, 0.0f, 90.0f}, r.part), 0.0f, 0.0f, -1.0f);
}

// The near limit is 1: a surface closer than that along the ray is not hit, but a later surface
// still can be.
TEST(ray_sphere, MissesGrazesAndLeavesFromInside) {
    ray_sphere s(10.0f);
    place(s, {0.0f, 0.0f, 100.0f});
    struct ray_case {
        const char* what;
        vector3D origin, direction;
        int hit;
        float t;
    };
    // Traces: a ray along x = 10 touches the sphere at (10, 0, 100), so t = 100. From 90.5 going
    // +z, the far wall at 110 gives 19.5. Going −z, the wall is only 0.5 away, under the limit.
    // From 89.5, the near hit at 0.5 is skipped and the far wall gives 20.5. On the far wall going
    // out, the only hit is at 0.
    const ray_case cases[] = {
        {"passes beside", {0, 0, 0}, {0.2f, 0, 1}, 0, 0},
        {"points away", {0, 0, 0}, {0, 0, -1}, 0, 0},
        {"touches the side", {10, 0, 0}, {0, 0, 1}, 1, 100},
        {"starts at the centre", {0, 0, 100}, {0, 1, 0}, 1, 10},
        {"starts inside near the wall, going across", {0, 0, 90.5f}, {0, 0, 1}, 1, 19.5f},
        {"starts inside near the wall, leaving within 1", {0, 0, 90.5f}, {0, 0, -1}, 0, 0},
        {"starts just outside: near hit under 1, leaves through the far side", {0, 0, 89.5f}, {0, 0, 1}, 1, 20.5f},
        {"starts on the far wall going out", {0, 0, 110}, {0, 0, 1}, 0, 0},
    };
    // SCOPED_TRACE names the failing case in the test output.
    for (const ray_case& c : cases) {
        SCOPED_TRACE(c.what);
        ray r = make_ray(c.origin, c.direction);
        ASSERT_EQ(s.intersect(r), c.hit);
        if (c.hit) {
            EXPECT_NEAR(r.t, c.t, 1e-3f);
        }
    }
}

// The eye is off the sphere's axis and the offsets vary, so both answers are compared across
// several rays. t must match exactly, even on a miss.
TEST(ray_sphere, PrimaryRaysUseTheEyeGivenToAnimate) {
    ray_sphere s(5.0f);
    const vector3D eye{3.0f, -2.0f, -40.0f};
    place(s, {1.0f, 2.0f, 30.0f}, 0.0f, eye);
    for (float dx : {-0.2f, -0.05f, 0.0f, 0.03f, 0.1f}) {
        ray a = make_ray(eye, {dx - 0.02f, 0.06f, 1.0f});
        ray b = a;
        ASSERT_EQ(s.intersect(a), s.intersect_primary(b)) << dx;
        EXPECT_EQ(a.t, b.t);
    }
}

// Half extents are 20 along z, 10 along x and 5 along y, so a ray from the origin meets the back
// face at 100 − 20 = 80. A ray from x = 50 meets x = 10 at 40, and one from y = 30 meets y = 5 at
// 25. The 0.001 components keep every direction component nonzero, which the next test shows a hit
// needs.
TEST(ray_box, HitsTheFaceItEntersWithThatFacesNormal) {
    ray_box b(40.0f, 20.0f, 10.0f);  // z 40, x 20, y 10
    place(b, {0.0f, 0.0f, 100.0f});
    struct face_case {
        vector3D origin, direction;
        float t;
        int32_t face;
        vector3D normal;
    };
    const face_case cases[] = {
        {{0, 0, 0}, {0.001f, 0.001f, 1}, 80.0f, BOX_BACK, {0, 0, -1}},
        {{0, 0, 200}, {0.001f, 0.001f, -1}, 80.0f, BOX_FRONT, {0, 0, 1}},
        {{50, 0, 100}, {-1, 0.001f, 0.001f}, 40.0f, BOX_RIGHT, {1, 0, 0}},
        {{-50, 0, 100}, {1, 0.001f, 0.001f}, 40.0f, BOX_LEFT, {-1, 0, 0}},
        {{0, 30, 100}, {0.001f, -1, 0.001f}, 25.0f, BOX_TOP, {0, 1, 0}},
        {{0, -30, 100}, {0.001f, 1, 0.001f}, 25.0f, BOX_BOTTOM, {0, -1, 0}},
    };
    for (const face_case& c : cases) {
        SCOPED_TRACE(c.face);
        ray r = make_ray(c.origin, c.direction);
        ASSERT_EQ(b.intersect(r), 1);
        EXPECT_NEAR(r.t, c.t, 0.01f);
        EXPECT_EQ(r.part, c.face);
        // For a box, the normal comes from the part alone, so an empty point is passed.
        expect_vector(b.normal_at({}, r.part), c.normal.x, c.normal.y, c.normal.z);
    }
}

// Unlike the sphere, a box ray that starts inside, or within 1 of the near face (80 − 79.5 = 0.5),
// does not go on to hit the far face. The corner ray drifts only 0.01 over 100, so it stays
// outside x = 10, y = 5.
TEST(ray_box, RaysAlongAFacePlaneFromInsideOrBesideMiss) {
    ray_box b(40.0f, 20.0f, 10.0f);
    place(b, {0.0f, 0.0f, 100.0f});
    struct miss_case {
        const char* what;
        vector3D origin, direction;
    };
    const miss_case cases[] = {
        {"straight at it along z: two direction components are 0", {0, 0, 0}, {0, 0, 1}},
        {"one component 0", {0, 0, 0}, {0.001f, 0, 1}},
        {"from the centre", {0, 0, 100}, {0.3f, 0.2f, 1}},
        {"beside it", {15, 0, 0}, {0.001f, 0.001f, 1}},
        {"grazing past a corner", {10.5f, 5.5f, 0}, {0.0001f, 0.0001f, 1}},
        {"away from it", {0, 0, 0}, {0.001f, 0.001f, -1}},
        {"entering under distance 1", {0, 0, 79.5f}, {0.001f, 0.001f, 1}},
    };
    for (const miss_case& c : cases) {
        SCOPED_TRACE(c.what);
        ray r = make_ray(c.origin, c.direction);
        EXPECT_EQ(b.intersect(r), 0);
    }
}

TEST(ray_box, TurnsWithItsRotationAndPrimaryRaysAgree) {
    ray_box b(40.0f, 20.0f, 10.0f);
    const vector3D eye{0.0f, 0.0f, 0.0f};
    place(b, {0.0f, 0.0f, 100.0f}, std::numbers::pi_v<float> / 2, eye);
    // A quarter turn about y brings the 40-long z extent across x: the near face is 10 away from the centre.
    ray r = make_ray(eye, {0.001f, 0.001f, 1.0f});
    ray p = r;
    // Both tests must report the same face as well as an equal t.
    ASSERT_EQ(b.intersect(r), 1);
    ASSERT_EQ(b.intersect_primary(p), 1);
    EXPECT_NEAR(r.t, 90.0f, 0.01f);
    EXPECT_EQ(r.t, p.t);
    EXPECT_EQ(r.part, p.part);
    // The entered face is turned into world space; after the quarter turn, it faces the eye along
    // −z.
    const vector3D n = b.normal_at({}, r.part);
    expect_vector(n, 0.0f, 0.0f, -1.0f);
}

TEST(ray_rectangle, HitsWithinItsBoundsFromEitherSide) {
    ray_rectangle f(40.0f, 20.0f);  // z -20..20, x -10..10, in the plane y = -50
    place(f, {0.0f, -50.0f, 0.0f});
    struct rect_case {
        const char* what;
        vector3D origin, direction;
        int hit;
        float t;
    };
    // From y = 0 or y = −100, the plane at y = −50 is 50 away. A ray starting at z = 25 lies
    // beyond the half length of 20. A ray starting at y = −49.5 meets the plane 0.5 away, under
    // the near limit.
    const rect_case cases[] = {
        {"from above", {1, 0, 1}, {0.001f, -1, 0.001f}, 1, 50.0f},
        {"from below", {1, -100, 1}, {0.001f, 1, 0.001f}, 1, 50.0f},
        {"on the x bound", {10, 0, 0}, {0, -1, 0}, 0, 0},  // d.x is 0: no hit however it points
        {"beside it", {12, 0, 0}, {0.001f, -1, 0.001f}, 0, 0},
        {"beyond its length", {0, 0, 25}, {0.001f, -1, 0.001f}, 0, 0},
        {"parallel to it", {0, -50, -100}, {0.001f, 0, 1}, 0, 0},
        {"away from it", {0, 0, 0}, {0.001f, 1, 0.001f}, 0, 0},
        {"nearer than 1", {0, -49.5f, 0}, {0.001f, -1, 0.001f}, 0, 0},
    };
    for (const rect_case& c : cases) {
        SCOPED_TRACE(c.what);
        ray r = make_ray(c.origin, c.direction);
        ASSERT_EQ(f.intersect(r), c.hit);
        if (c.hit) {
            EXPECT_NEAR(r.t, c.t, 0.01f);
        }
        // The normal is +y for every case, including rays from below and misses: it does not flip
        // with the side the ray comes from.
        expect_vector(f.normal_at({}, r.part), 0.0f, 1.0f, 0.0f);
    }
}

TEST(ray_rectangle, BoundsAreInclusive) {
    ray_rectangle f(40.0f, 20.0f);
    place(f, {0.0f, -50.0f, 0.0f});
    // Powers of two keep the arithmetic exact: the ray meets the plane 80 along, at x = 10 or just past.
    for (const auto& [start_x, hit] : {std::pair{-30.0f, 1}, std::pair{-29.99f, 0}}) {
        // The direction is left unnormalized, unlike make_ray, so t is in direction units. y goes
        // from −10 to −50 at t = 80, and x goes from −30 + 0.5 × 80 = 10, exactly on the bound.
        // Starting at −29.99, x reaches 10.01 and misses. Meanwhile z reaches 10, within 20.
        ray r;
        r.origin = {start_x, -10.0f, 0.0f};
        r.direction = {0.5f, -0.5f, 0.125f};
        ASSERT_EQ(f.intersect(r), hit) << start_x;
        if (hit) {
            EXPECT_EQ(r.t, 80.0f);
        }
    }
}

// The rectangle is turned 0.5 about y and seen from an eye above it. Both tests must hit and give
// exactly the same t.
TEST(ray_rectangle, PrimaryRaysUseTheEyeDataAndTheNormalTurns) {
    ray_rectangle f(100.0f, 100.0f);
    const vector3D eye{5.0f, 20.0f, -30.0f};
    place(f, {0.0f, -10.0f, 0.0f}, 0.5f, eye);
    ray a = make_ray(eye, {0.1f, -0.5f, 0.7f});
    ray b = a;
    ASSERT_EQ(f.intersect(a), 1);
    ASSERT_EQ(f.intersect_primary(b), 1);
    EXPECT_EQ(a.t, b.t);
    expect_vector(f.normal_at({}, 0), 0.0f, 1.0f, 0.0f);  // a turn about y keeps the plane's normal
}

TEST(ray_null, IsPlacedButNeverHit) {
    ray_null n;
    place(n, {0.0f, 0.0f, 10.0f}, 0.0f, {1.0f, 2.0f, 3.0f});
    ray r = make_ray({0.0f, 0.0f, 0.0f}, {0.0f, 0.0f, 1.0f});
    EXPECT_EQ(n.intersect(r), 0);
    EXPECT_EQ(n.intersect_primary(r), 0);
    // The eye offset is the eye minus the placed position: (1 − 0, 2 − 0, 3 − 10) = (1, 2, −7).
    expect_vector(n.eye_offset, 1.0f, 2.0f, -7.0f);
}
