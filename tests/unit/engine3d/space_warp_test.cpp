/*
 * Tests the force that wind and gravity warps give a particle. Each case sets shape, strength,
 * decay and place, calls update_transform, then calls force_at and compares the result against its
 * table. Shape 0 pushes along the warp's axis wherever the particle is, and it ignores decay.
 * Shapes 1 and 2 push along the line through the warp's centre, outward for wind and inward for
 * gravity. With decay, the force shrinks by exp(-decay · distance). In every table, a strength of
 * 10 gives a force of 0.09.
 */
#include "engine3d/space_warp.h"

#include <gtest/gtest.h>

#include <cmath>

#include "engine3d/math_init.h"

namespace {

// One table row: a label, the warp's settings, where the warp and the particle stand, and the
// force expected there.
struct warp_case {
    const char* what;
    int32_t shape;
    float strength, decay;
    vector3D warp_at, particle_at;
    vector3D force;
};

void expect_near(const vector3D& got, const vector3D& want, float tolerance) {
    EXPECT_NEAR(got.x, want.x, tolerance);
    EXPECT_NEAR(got.y, want.y, tolerance);
    EXPECT_NEAR(got.z, want.z, tolerance);
}

TEST(space_warps, WindBlowsAlongItsAxisOrAwayFromItsCentre) {
    const float e = std::exp(-1.0f);
    // Decay example: decay 0.1 at distance 10 scales the force by exp(-1), hence e. A particle
    // sitting at the centre has no direction, so its force is zero.
    const warp_case cases[] = {
        {"planar, anywhere", 0, 10.0f, 0.0f, {5, 5, 5}, {-40, 3, 9}, {0, 0.09f, 0}},
        {"planar, decay ignored", 0, 10.0f, 0.5f, {0, 0, 0}, {100, 0, 0}, {0, 0.09f, 0}},
        {"spherical", 1, 10.0f, 0.0f, {0, 0, 0}, {10, 0, 0}, {0.09f, 0, 0}},
        {"spherical, away from a moved centre", 2, 10.0f, 0.0f, {0, 5, 0}, {0, 1, 0}, {0, -0.09f, 0}},
        {"spherical with decay", 1, 10.0f, 0.1f, {0, 0, 0}, {0, 0, 10}, {0, 0, 0.09f * e}},
        {"spherical at its centre", 1, 10.0f, 0.0f, {3, 3, 3}, {3, 3, 3}, {0, 0, 0}},
    };
    for (const warp_case& c : cases) {
        SCOPED_TRACE(c.what);
        wind_object w;
        w.shape = c.shape;
        w.strength = c.strength;
        w.decay = c.decay;
        w.position = w.local_position = c.warp_at;
        w.update_transform(0.0f);
        particle_random r;
        expect_near(w.force_at(10.0f, c.particle_at, r), c.force, 1e-6f);
        // Without turbulence, force_at must leave the generator's state as a fresh one has it.
        EXPECT_EQ(r.state, particle_random{}.state);  // no turbulence, no draws
    }
}

TEST(space_warps, GravityPullsAlongItsAxisOrTowardsItsCentre) {
    // The gravity cases take the distance from the table square root, which is why their tolerance
    // is 0.0015 rather than 1e-6.
    math_init();
    const float e = std::exp(-1.0f);
    const warp_case cases[] = {
        {"planar", 0, 10.0f, 0.0f, {0, 0, 0}, {7, 7, 7}, {0, 0.09f, 0}},
        {"planar, pointing down", 0, -20.0f, 0.0f, {0, 0, 0}, {7, 7, 7}, {0, -0.18f, 0}},
        {"spherical", 1, 10.0f, 0.0f, {0, 0, 0}, {0, 10, 0}, {0, -0.09f, 0}},
        {"spherical with decay", 1, 10.0f, 0.1f, {0, 0, 0}, {-10, 0, 0}, {0.09f * e, 0, 0}},
    };
    for (const warp_case& c : cases) {
        SCOPED_TRACE(c.what);
        gravity_object g;
        g.shape = c.shape;
        g.strength = c.strength;
        g.decay = c.decay;
        g.position = g.local_position = c.warp_at;
        g.update_transform(0.0f);
        particle_random r;
        // The distance comes from the table square root, within 1/256.
        expect_near(g.force_at(0.0f, c.particle_at, r), c.force, 0.0015f);
    }
}

// A half turn about z flips the planar axis, so strength 10 gives -0.09 along y. The force is read
// from the field that update_transform fills, after prepare has reported no error.
TEST(space_warps, PlanarForceFollowsTheWarpsTurn) {
    gravity_object g;
    g.strength = 10.0f;
    g.rot_track.keys.resize(1);
    g.rot_track.keys[0].rotation = {0.0f, 0.0f, 1.0f, 3.14159265f};  // half a turn about z
    g.rot_track.keys[0].angle = 3.14159265f;
    g.rot_track.count = 1;
    ASSERT_EQ(g.prepare().message, "");
    g.update_transform(0.0f);
    expect_near(g.force, {0.0f, -0.09f, 0.0f}, 1e-6f);
}

// Turbulence adds a fresh draw of the generator, scaled by scale, frequency, time and turbulence, to
// each component in turn.
TEST(space_warps, TurbulenceGrowsWithTimeAndDrawsThreeValues) {
    wind_object w;
    w.turbulence = 2.0f;
    w.frequency = 3.0f;
    w.scale = 0.5f;
    w.update_transform(0.0f);
    particle_random r;
    expect_near(w.force_at(0.0f, {}, r), {0, 0, 0}, 0.0f);  // at frame 0 the factor is 0
    // The copy is taken after the frame-0 call, so it replays the generator from where the next
    // call starts.
    particle_random expected = r;
    const vector3D f = w.force_at(100.0f, {}, r);
    // Worked number: 0.5 · (3 · 0.01 · 100) · (2 · 0.0056249998) = 0.5 · 3 · 0.01125 = 0.016875.
    const float k = 0.5f * (3.0f * 0.01f * 100.0f) * (2.0f * 0.0056249998f);
    EXPECT_NEAR(f.x, static_cast<float>(expected.next()) * k, 1e-3f);
    EXPECT_NEAR(f.y, static_cast<float>(expected.next()) * k, 1e-3f);
    EXPECT_NEAR(f.z, static_cast<float>(expected.next()) * k, 1e-3f);
    EXPECT_EQ(r.state, expected.state);
}

}  // namespace
