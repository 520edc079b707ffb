// The tracer on tiny scenes whose pixels follow from the shading formulas: a lit sphere, a shadow, a
// mirror bounce, a light behind the surface, saturation; the camera's rays and the frame's animation.
#include <gtest/gtest.h>

#include <cmath>

#include "raytrace/ray_box.h"
#include "raytrace/ray_sphere.h"
#include "unit/raytrace/ray_scene_fixture.h"

using namespace ray_fixture;

namespace {

// One sphere A ahead of a camera at the origin looking along +z, radius 10 at 100, so the centre pixel of
// a 5x5 frame hits it at (0, 0, 90) with normal (0, 0, -1). Optional: a blocker B between that point and
// the lamp at L, a sphere C behind the camera that the bounce off A meets at (0, 0, -50), normal +z.
struct tiny_scene {
    vector3D lamp{0.0f, 30.0f, 50.0f};
    vector3D lamp_colour{1.0f, 1.0f, 1.0f};
    bool blocker = false;
    vector3D blocker_at{0.0f, 15.0f, 70.0f};
    bool mirror_behind = false;
};

const ray_material kA = plain_material("a", {100, 50, 20}, 1.0f, {40, 20, 10}, 1.0f, 1.0f);
const ray_material kC = plain_material("c", {10, 20, 30}, 1.0f, {0, 0, 0}, 0.0f, 1.0f);

uint32_t centre_pixel(const tiny_scene& s) {
    ray_writer w;
    w.frame_range(0, 0);
    q3d_camera cam;
    cam.fov = 1.0f;
    cam.position = file_point(0, 0, 0);
    cam.target = file_point(0, 0, 100);
    w.camera("cam", cam);
    w.light("lamp", s.lamp_colour.x, s.lamp_colour.y, s.lamp_colour.z, file_point(s.lamp.x, s.lamp.y, s.lamp.z));
    w.sphere("A", {"", "a", file_point(0, 0, 100), {}}, 10.0f);
    if (s.blocker) w.sphere("B", {"", "a", file_point(s.blocker_at.x, s.blocker_at.y, s.blocker_at.z), {}}, 3.0f);
    if (s.mirror_behind) w.sphere("C", {"", "c", file_point(0, 0, -60), {}}, 10.0f);
    w.end();
    traced_scene t(5, 5);
    t.load(w, {kA, kC});
    t.scene.render(0.0);
    return t.pixel(2, 2);
}

// Diffuse and highlight of one lamp at a point, in double precision from the formulas.
vector3D lit(const vector3D& point, const vector3D& normal, const vector3D& view, const vector3D& lamp,
             const vector3D& colour, const ray_material& m) {
    double l[3] = {lamp.x - point.x, lamp.y - point.y, lamp.z - point.z};
    const double dist = std::sqrt(l[0] * l[0] + l[1] * l[1] + l[2] * l[2]);
    for (double& c : l) c /= dist;
    const double n[3] = {normal.x, normal.y, normal.z};
    const double d = n[0] * l[0] + n[1] * l[1] + n[2] * l[2];
    if (d < 0) return {0, 0, 0};
    double h[3] = {l[0] - view.x, l[1] - view.y, l[2] - view.z};
    const double hl = std::sqrt(h[0] * h[0] + h[1] * h[1] + h[2] * h[2]);
    const double nh = (n[0] * h[0] + n[1] * h[1] + n[2] * h[2]) / hl;
    const double p = std::pow(nh, m.glossiness);
    const double light[3] = {colour.x, colour.y, colour.z};
    const double diffuse[3] = {m.diffuse.x, m.diffuse.y, m.diffuse.z};
    const double specular[3] = {m.specular.x, m.specular.y, m.specular.z};
    double out[3];
    for (int i = 0; i < 3; ++i)
        out[i] = d * light[i] * diffuse[i] * m.diffuse_kd + p * light[i] * specular[i] * m.specular_ks;
    return {float(out[0]), float(out[1]), float(out[2])};
}

void expect_pixel(uint32_t pixel, const vector3D& expected) {
    EXPECT_NEAR(double(pixel >> 16 & 0xFF), std::min(255.0, double(expected.x)), 1.0) << std::hex << pixel;
    EXPECT_NEAR(double(pixel >> 8 & 0xFF), std::min(255.0, double(expected.y)), 1.0) << std::hex << pixel;
    EXPECT_NEAR(double(pixel & 0xFF), std::min(255.0, double(expected.z)), 1.0) << std::hex << pixel;
}

constexpr vector3D kForward{0, 0, 1};
constexpr vector3D kBack{0, 0, -1};

}  // namespace

TEST(ray_trace, ALitSphereShowsDiffuseAndHighlight) {
    tiny_scene s;
    const vector3D expected = lit({0, 0, 90}, kBack, kForward, s.lamp, s.lamp_colour, kA);
    // 0.8 of the diffuse and 0.9487 of the highlight: (117.9, 59.0, 25.5).
    EXPECT_NEAR(expected.x, 117.95, 0.01);
    expect_pixel(centre_pixel(s), expected);
}

TEST(ray_trace, TheMirrorBounceAddsWhatItMeets) {
    tiny_scene s;
    s.mirror_behind = true;
    vector3D expected = lit({0, 0, 90}, kBack, kForward, s.lamp, s.lamp_colour, kA);
    const vector3D seen = lit({0, 0, -50}, kForward, kBack, s.lamp, s.lamp_colour, kC);
    vector_add(expected, expected, seen);
    EXPECT_GT(seen.z, 20.0f);
    expect_pixel(centre_pixel(s), expected);
}

TEST(ray_trace, AShadowedPointIsBlackAndShowsNoReflection) {
    tiny_scene s;
    s.blocker = true;
    s.mirror_behind = true;
    EXPECT_EQ(centre_pixel(s), 0u);
}

TEST(ray_trace, ALampBehindTheSurfaceAddsNothingButLeavesTheBounce) {
    tiny_scene s;
    s.lamp = {0.0f, 60.0f, 100.0f};  // N·L < 0 at A's point; C sees it
    s.mirror_behind = true;
    const vector3D expected = lit({0, 0, -50}, kForward, kBack, s.lamp, s.lamp_colour, kC);
    EXPECT_GT(expected.z, 20.0f);
    expect_pixel(centre_pixel(s), expected);
}

TEST(ray_trace, ALampBehindTheSurfaceThatIsShadowedLeavesThePointBlack) {
    tiny_scene s;
    s.lamp = {0.0f, 60.0f, 100.0f};
    s.mirror_behind = true;
    s.blocker = true;
    s.blocker_at = {0.0f, 30.0f, 95.0f};  // halfway from A's point to the lamp
    EXPECT_EQ(centre_pixel(s), 0u);
}

TEST(ray_trace, ChannelsAboveTwoFiftyFiveSaturate) {
    tiny_scene s;
    s.lamp_colour = {10.0f, 1.0f, 0.1f};
    const vector3D expected = lit({0, 0, 90}, kBack, kForward, s.lamp, s.lamp_colour, kA);
    EXPECT_GT(expected.x, 1000.0f);
    const uint32_t pixel = centre_pixel(s);
    EXPECT_EQ(pixel >> 16, 255u);
    expect_pixel(pixel, expected);
}

TEST(ray_trace, NothingHitIsBlackAndCameraRaysSpanTheFieldOfView) {
    // A 1-radian field of view over 101 columns: the sphere at 100 ahead, radius 10, covers
    // atan(10/100) ... about 11 columns each side of the centre when each column steps 2·tan(0.5)/101.
    ray_writer w;
    w.frame_range(0, 0);
    q3d_camera cam;
    cam.fov = 1.0f;
    cam.target = file_point(0, 0, 100);
    w.camera("cam", cam);
    w.light("lamp", 1, 1, 1, file_point(0, 0, 0));
    w.sphere("A", {"", "a", file_point(0, 0, 100), {}}, 10.0f);
    w.end();
    traced_scene t(101, 3);
    t.load(w, {kA});
    t.scene.render(0.0);
    const double step = 2.0 * std::tan(0.5) / 101.0;
    for (int x = 0; x < 101; ++x) {
        const double slope = std::fabs((x - 50) * step);
        // The ray meets the sphere when its distance from the centre, 100·sin(angle), is below 10.
        const double miss_distance = 100.0 * slope / std::sqrt(1.0 + slope * slope);
        if (std::fabs(miss_distance - 10.0) < 0.2) continue;  // too close to the rim to call
        EXPECT_EQ(t.pixel(x, 1) != 0, miss_distance < 10.0) << x;
    }
    EXPECT_EQ(t.scene.last_counts().primary, 303);
}

TEST(ray_trace, ShapesAndLampsFollowTheirTracksOverTheWindow) {
    // A box 30 wide slides from x = -60 to x = 60 over frames 0..10 in front of the camera; at window time 0.5
    // (frame 5) it is in the middle, at 0 and 1 it is out of sight.
    ray_writer w;
    w.frame_range(0, 10);
    q3d_camera cam;
    cam.fov = 0.5f;
    cam.target = file_point(0, 0, 100);
    w.camera("cam", cam);
    w.light("lamp", 1, 1, 1, file_point(0, 0, 0));
    w.box("box", {"", "a", file_point(0, 0, 100), {}}, 30.0f, 30.0f, 30.0f);
    q3d_vector_key from, to;
    from.value = file_point(-60, 0.1f, 100);
    to.frame = 10;
    to.value = file_point(60, 0.1f, 100);
    w.vector_track(Q3D_OBJECT_POSITION_TRACK, "box", Q3D_KEYS_TCB, std::vector<q3d_vector_key>{from, to});
    w.end();
    traced_scene t(9, 9);
    t.load(w, {kA});
    for (const auto& [time, seen] : {std::pair{0.0, false}, std::pair{0.5, true}, std::pair{1.0, false}}) {
        t.scene.render(time);
        EXPECT_EQ(t.pixel(3, 3) != 0, seen) << time;  // off the axis: a ray along it misses every box
    }
}
