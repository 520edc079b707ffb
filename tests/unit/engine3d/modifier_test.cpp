// The eight object-space modifiers: points before and after at chosen parameters, with the values
// worked out from each modifier's formulas by hand. Axis codes are given as the file gives them
// (2 is the file's z, the engine's y), as the modifiers' preparation expects.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

#include "engine3d/gradient_noise.h"
#include "engine3d/modifier_kinds.h"
#include "engine3d/track_key.h"

namespace {

constexpr float DEG = 0.017453292f;
constexpr float R90 = 10.0f / (90.0f * DEG);  // Bend radius of 90 degrees over 10 units

struct point_case {
    vector3D in;
    vector3D out;
};

// Prepares m for a box, starts frame t and deforms each case's point.
void expect_cases(modifier& m, vector3D box_min, vector3D box_max, const std::vector<point_case>& cases, float t = 0.0f,
                  float tolerance = 1e-4f) {
    m.prepare();
    m.box_min = box_min;
    m.box_max = box_max;
    m.begin_frame(t);
    for (const point_case& c : cases) {
        SCOPED_TRACE(testing::Message() << "(" << c.in.x << ", " << c.in.y << ", " << c.in.z << ")");
        vector3D out{};
        m.deform(c.in, out);
        EXPECT_NEAR(out.x, c.out.x, tolerance);
        EXPECT_NEAR(out.y, c.out.y, tolerance);
        EXPECT_NEAR(out.z, c.out.z, tolerance);
        // In place, as the mesh calls it.
        vector3D same = c.in;
        m.deform(same, same);
        EXPECT_NEAR(same.x, c.out.x, tolerance);
        EXPECT_NEAR(same.y, c.out.y, tolerance);
        EXPECT_NEAR(same.z, c.out.z, tolerance);
    }
}

// A float track as the loader leaves it (values in the file's units, degrees for angles).
void set_float_keys(float_track& track, std::vector<std::pair<int32_t, float>> keys) {
    track.keys.clear();
    for (auto [frame, value] : keys) {
        float_key k;
        k.frame = frame;
        k.value = value;
        k.tension = 1.0f;  // plain keys
        track.keys.push_back(k);
    }
    track.count = static_cast<int32_t>(track.keys.size());
    track.flags = TRACK_FLAT;
}

const vector3D ORIGIN_BOX_MIN{-1.0f, 0.0f, -1.0f};
const vector3D TALL_BOX_MAX{1.0f, 10.0f, 1.0f};

TEST(TwistModifier, TurnsByHeightAboutTheAxis) {
    Twist m;
    m.angle = 90.0f * DEG;
    const float h = std::sqrt(0.5f);
    expect_cases(m, ORIGIN_BOX_MIN, TALL_BOX_MAX,
                 {{{1, 10, 0}, {0, 10, -1}},      // the top turns by the whole angle
                  {{1, 0, 0}, {1, 0, 0}},         // the bottom, at the centre, stays
                  {{1, 5, 0}, {h, 5, -h}},        // half way: half the angle
                  {{0, 5, 2}, {2 * h, 5, 2 * h}}});
}

TEST(TwistModifier, ZeroAngleLimitsBiasAndOtherAxes) {
    {
        Twist m;  // angle 0: every point as it was
        expect_cases(m, ORIGIN_BOX_MIN, TALL_BOX_MAX, {{{3, 7, -2}, {3, 7, -2}}});
    }
    {
        Twist m;  // limits: beyond the upper limit the turn of the limit holds
        m.angle = 90.0f * DEG;
        m.limit_on = 1;
        m.upper_limit = 5.0f;
        m.lower_limit = 0.0f;
        const float h = std::sqrt(0.5f);
        expect_cases(m, ORIGIN_BOX_MIN, TALL_BOX_MAX, {{{1, 10, 0}, {h, 10, -h}}, {{1, 5, 0}, {h, 5, -h}}});
    }
    {
        Twist m;  // bias 2: theta = (y/E)^2 · angle, a quarter of the angle half way up
        m.angle = 90.0f * DEG;
        m.bias = 2.0f;
        const float c = std::cos(22.5f * DEG), s = std::sin(22.5f * DEG);
        expect_cases(m, ORIGIN_BOX_MIN, TALL_BOX_MAX, {{{1, 5, 0}, {c, 5, -s}}});
    }
    {
        Twist m;  // about x (file code 0): the modifier frame's height is x
        m.angle = 90.0f * DEG;
        m.axis = 0;
        expect_cases(m, {0, -1, -1}, {10, 1, 1}, {{{10, 1, 0}, {10, 0, 1}}, {{0, 1, 0}, {0, 1, 0}}});
    }
    {
        Twist m;  // a flat box has no height to twist along
        m.angle = 90.0f * DEG;
        expect_cases(m, {-1, 2, -1}, {1, 2, 1}, {{{1, 2, 0}, {1, 2, 0}}});
    }
}

TEST(TwistModifier, AngleTrackTakesDegreesAndCentreTrackMoves) {
    Twist m;
    set_float_keys(m.angle_track, {{0, 0.0f}, {10, 180.0f}});
    m.centre_track.keys.resize(1);
    m.centre_track.keys[0].value = {0.0f, 5.0f, 0.0f};
    m.centre_track.count = 1;
    // At frame 10 the track gives 180 degrees, 18 per unit; the centre at height 5 stays in place and
    // the top, 5 above it, turns by 90.
    expect_cases(m, ORIGIN_BOX_MIN, TALL_BOX_MAX, {{{1, 5, 0}, {1, 5, 0}}, {{1, 10, 0}, {0, 10, -1}}}, 10.0f);
}

TEST(RippleModifier, WavesAroundTheCentre) {
    Ripple m;
    m.amplitude1 = 2.0f;
    m.amplitude2 = 2.0f;
    m.wave_length = 10.0f;
    expect_cases(m, {}, {},
                 {{{2.5f, 0, 0}, {2.5f, 2, 0}},     // a quarter wave out: the crest
                  {{0, 3, 5}, {0, 3, 5}},           // half a wave: the node
                  {{0, 1, -7.5f}, {0, -1, -7.5f}},  // three quarters: the trough
                  {{0, 4, 0}, {0, 4, 0}}});         // on the axis
}

TEST(RippleModifier, DecayPhaseAndTwoAmplitudes) {
    {
        Ripple m;
        m.amplitude1 = m.amplitude2 = 2.0f;
        m.wave_length = 10.0f;
        m.decay = 0.1f;
        m.phase = 0.25f;  // the crest moves to the centre
        expect_cases(m, {}, {}, {{{0, 1, 10}, {0, 1 + 2 * std::exp(-1.0f), 10}}});
    }
    {
        Ripple m;  // the first amplitude along x, the second along z, blended in between
        m.amplitude1 = 1.0f;
        m.amplitude2 = 3.0f;
        m.wave_length = 10.0f;
        m.decay = -5.0f;  // raised to 0
        expect_cases(m, {}, {}, {{{2.5f, 0, 0}, {2.5f, 1, 0}}, {{-2.5f, 0, 0}, {-2.5f, 1, 0}}, {{0, 0, 2.5f}, {0, 3, 2.5f}}});
    }
    {
        Ripple m;  // a wave length of 0 makes very short waves, never a division by zero
        m.amplitude1 = m.amplitude2 = 1.0f;
        vector3D out;
        m.prepare();
        m.begin_frame(0.0f);
        m.deform({0.3f, 0.0f, 0.0f}, out);
        EXPECT_TRUE(std::isfinite(out.y));
        EXPECT_LE(std::fabs(out.y), 1.0f);
    }
}

TEST(BendModifier, BendsTheAxisIntoAnArc) {
    Bend m;
    m.angle = 90.0f * DEG;
    expect_cases(m, ORIGIN_BOX_MIN, TALL_BOX_MAX,
                 {{{0, 0, 0}, {0, 0, 0}},
                  {{1, 0, 0}, {1, 0, 0}},
                  {{0, 10, 0}, {R90, R90, 0}},      // the top ends a quarter circle further
                  {{1, 10, 0}, {R90, R90 - 1, 0}},  // its side faces down now
                  {{0, 10, 3}, {R90, R90, 3}}});
}

TEST(BendModifier, DirectionSmallAnglesAndLimits) {
    {
        Bend m;  // direction 90 degrees: the bend leans towards -z
        m.angle = 90.0f * DEG;
        m.direction = 90.0f * DEG;
        expect_cases(m, ORIGIN_BOX_MIN, TALL_BOX_MAX, {{{0, 10, 0}, {0, R90, -R90}}});
    }
    {
        Bend m;  // below 0.0001 radians nothing bends
        m.angle = 0.00009f;
        expect_cases(m, ORIGIN_BOX_MIN, TALL_BOX_MAX, {{{1, 10, 0}, {1, 10, 0}}});
    }
    {
        Bend m;  // limits 0..5: the arc spans the limits, the part above goes on straight
        m.angle = 90.0f * DEG;
        m.limit_on = 1;
        m.upper_limit = 5.0f;
        m.lower_limit = 0.0f;
        const float r = 5.0f / (90.0f * DEG);
        expect_cases(m, ORIGIN_BOX_MIN, TALL_BOX_MAX,
                     {{{0, 5, 0}, {r, r, 0}}, {{0, 10, 0}, {r + 5, r, 0}}, {{1, 10, 0}, {r + 5, r - 1, 0}},
                      {{0, -2, 0}, {0, -2, 0}}, {{1, -2, 0}, {1, -2, 0}}});
    }
}

TEST(TaperModifier, ScalesTheCrossSectionAlongTheAxis) {
    Taper m;
    m.amount = 1.0f;
    expect_cases(m, ORIGIN_BOX_MIN, TALL_BOX_MAX,
                 {{{1, 10, 1}, {2, 10, 2}},          // doubled at the top
                  {{1, 5, 1}, {1.5f, 5, 1.5f}},      // half way
                  {{1, 0, -1}, {1, 0, -1}}});        // unchanged at the centre
}

TEST(TaperModifier, CurveEffectAxisSymmetryAndLimits) {
    {
        Taper m;  // curve alone bows the middle: s = u(1 - u)·curve + 1
        m.curve = 1.0f;
        expect_cases(m, ORIGIN_BOX_MIN, TALL_BOX_MAX, {{{1, 5, 1}, {1.25f, 5, 1.25f}}, {{1, 10, 1}, {1, 10, 1}}});
    }
    for (int32_t axis : {0, 1}) {
        Taper m;  // effect axis 0 scales x only, 1 z only
        m.amount = 1.0f;
        m.effect_axis = axis;
        expect_cases(m, ORIGIN_BOX_MIN, TALL_BOX_MAX, {{{1, 10, 1}, axis == 0 ? vector3D{2, 10, 1} : vector3D{1, 10, 2}}});
    }
    {
        Taper m;  // symmetry mirrors the taper below the centre
        m.amount = 1.0f;
        m.symmetry = 1;
        m.centre = {0, 5, 0};
        expect_cases(m, ORIGIN_BOX_MIN, TALL_BOX_MAX, {{{1, 0, 1}, {1.5f, 0, 1.5f}}, {{1, 10, 1}, {1.5f, 10, 1.5f}}});
    }
    {
        Taper m;  // without symmetry the lower half narrows
        m.amount = 1.0f;
        m.centre = {0, 5, 0};
        expect_cases(m, ORIGIN_BOX_MIN, TALL_BOX_MAX, {{{1, 0, 1}, {0.5f, 0, 0.5f}}});
    }
    {
        Taper m;  // beyond the upper limit the scale of the limit holds
        m.amount = 1.0f;
        m.limit_on = 1;
        m.upper_limit = 5.0f;
        m.lower_limit = 0.0f;
        expect_cases(m, ORIGIN_BOX_MIN, TALL_BOX_MAX, {{{1, 10, 1}, {1.5f, 10, 1.5f}}});
    }
}

TEST(StretchModifier, LengthensTheAxisAndSqueezesTheMiddle) {
    Stretch m;
    m.stretch = 1.0f;
    expect_cases(m, ORIGIN_BOX_MIN, TALL_BOX_MAX,
                 {{{1, 10, 1}, {1, 20, 1}}, {{1, 5, 1}, {0.5f, 10, 0.5f}}, {{1, 0, 1}, {1, 0, 1}}});
}

TEST(StretchModifier, ZeroNegativeAmplifiedAndLimited) {
    {
        Stretch m;  // stretch 0: nothing moves
        expect_cases(m, ORIGIN_BOX_MIN, TALL_BOX_MAX, {{{1, 7, 1}, {1, 7, 1}}});
    }
    {
        Stretch m;  // squash: half the length, twice the middle
        m.stretch = -1.0f;
        expect_cases(m, ORIGIN_BOX_MIN, TALL_BOX_MAX, {{{1, 5, 1}, {2, 2.5f, 2}}});
    }
    {
        Stretch m;  // amplify -1 halves the squeeze: g = 1/(1 + 0.5)
        m.stretch = 1.0f;
        m.amplify = -1.0f;
        const float s = 1.0f - (1.0f - 1.0f / 1.5f);
        expect_cases(m, ORIGIN_BOX_MIN, TALL_BOX_MAX, {{{1, 5, 1}, {s, 10, s}}});
    }
    {
        Stretch m;  // limits 2..8: the range squeezes, the ends ride along
        m.stretch = 1.0f;
        m.limit_on = 1;
        m.lower_limit = 2.0f;
        m.upper_limit = 8.0f;
        expect_cases(m, ORIGIN_BOX_MIN, TALL_BOX_MAX,
                     {{{1, 10, 1}, {1, 18, 1}}, {{1, 5, 1}, {0.5f, 10, 0.5f}}, {{1, 0, 1}, {1, 2, 1}}});
    }
}

// Melt along the engine's y (file code 0) on a box 2 wide and 2 high: the box centre is (0, 1, 0), the
// corner lies sqrt(2) from it across the axis, H = 1.
TEST(MeltModifier, SagsTowardsTheFloorOfTheBox) {
    const float s2 = std::sqrt(2.0f);
    Melt m;
    m.amount = 0.5f;
    m.solidity = 1.0f;
    expect_cases(m, {-1, 0, -1}, {1, 2, 1},
                 {{{1, 2, 0}, {1, 2 - 0.5f * s2, 0}},
                  {{0.5f, 1, 0.5f}, {0.5f, 1 - 0.5f * s2, 0.5f}},
                  {{0, -1, 0}, {0, -1, 0}},                 // below the box: left alone
                  {{0, 0, 0}, {0, 1 - 0.5f * s2, 0}},       // a point at the centre is taken as (1, 1, 1)
                  {{1, 0.2f, 1}, {1, 0, 1}}});              // never below the floor
}

TEST(MeltModifier, SpreadSolidityAndUpwards) {
    const float s2 = std::sqrt(2.0f);
    {
        Melt m;  // spread pushes points out by |k·r|·amount·spread
        m.amount = 0.5f;
        m.spread = 1.0f;
        m.solidity = 1.0f;
        const float x = 1.0f + 0.5f / s2;
        expect_cases(m, {-1, 0, -1}, {1, 2, 1}, {{{1, 2, 0}, {x, 2 - 0.5f * (x + (s2 - x)), 0}}});
    }
    {
        Melt m;  // a firmer solid sags less
        m.amount = 0.5f;
        m.solidity = 2.0f;
        const float d = std::sqrt(0.5f);
        expect_cases(m, {-1, 0, -1}, {1, 2, 1}, {{{0.5f, 1, 0.5f}, {0.5f, 1 - 0.5f * (d + (s2 - d) / 2), 0.5f}}});
    }
    {
        Melt m;  // negative axis: up, never above the box
        m.amount = 0.5f;
        m.solidity = 1.0f;
        m.negative_axis = 1;
        expect_cases(m, {-1, 0, -1}, {1, 2, 1}, {{{0.5f, 1, 0.5f}, {0.5f, 1 + 0.5f * s2, 0.5f}}, {{1, 2, 0}, {1, 2, 0}}});
    }
    {
        Melt m;  // file code 1 melts along z: spread in x and y
        m.amount = 0.5f;
        m.solidity = 1.0f;
        m.axis = 1;
        expect_cases(m, {-1, -1, 0}, {1, 1, 2}, {{{1, 0, 2}, {1, 0, 2 - 0.5f * s2}}});
    }
    {
        Melt m;  // amount below 0 is raised to 0; a solidity of 0 cannot make a non-number
        m.amount = -3.0f;
        m.solidity = 0.0f;
        m.prepare();
        m.box_min = {-1, 0, -1};
        m.box_max = {1, 2, 1};
        m.begin_frame(0.0f);
        EXPECT_EQ(m.amount, 0.0f);
        vector3D out;
        m.deform({0.5f, 1.0f, 0.5f}, out);
        EXPECT_TRUE(std::isfinite(out.y));
    }
}

TEST(NoiseModifier, MovesEachCoordinateByItsOwnNoiseSample) {
    Noise m;
    m.scale = 4.0f;
    m.strength = {1.0f, 2.0f, 3.0f};
    m.centre = {1.0f, 0.0f, 0.0f};
    m.prepare();
    m.begin_frame(0.0f);
    const vector3D p{3.3f, 1.1f, -2.2f};
    vector3D out;
    m.deform(p, out);
    // s = 1/4; X, Y, Z = s·(p - centre) + 0.5; w = 0.5 when not animated.
    const float x = 0.25f * (p.x - 1.0f) + 0.5f, y = 0.25f * p.y + 0.5f, z = 0.25f * p.z + 0.5f;
    EXPECT_FLOAT_EQ(out.x, p.x + noise3(z, 0.5f, y) * 1.0f);
    EXPECT_FLOAT_EQ(out.y, p.y + noise3(x, 0.5f, z) * 2.0f);
    EXPECT_FLOAT_EQ(out.z, p.z + noise3(x, 0.5f, y) * 3.0f);
    EXPECT_NE(out.y, p.y);
}

TEST(NoiseModifier, FractalLeavesPointsAloneAndAnimationMovesTheField) {
    {
        Noise m;
        m.fractal = 1;
        m.strength = {5, 5, 5};
        expect_cases(m, {}, {}, {{{1.3f, 2.7f, -0.4f}, {1.3f, 2.7f, -0.4f}}});
    }
    Noise m;
    m.animate = 1;
    m.scale = 10.0f;
    m.strength = {0, 4, 0};
    m.prepare();
    const vector3D p{2.0f, 0.0f, 3.0f};
    vector3D at0, at40;
    m.begin_frame(0.0f);
    m.deform(p, at0);
    m.begin_frame(40.0f);
    m.deform(p, at40);
    // w = t · frequency · 0.0375: 0 at frame 0, 0.375 at frame 40.
    const float s = 1.0f / 10.0f;
    EXPECT_FLOAT_EQ(at0.y, noise3(s * p.x + 0.5f, 0.0f, s * p.z + 0.5f) * 4.0f);
    EXPECT_FLOAT_EQ(at40.y, noise3(s * p.x + 0.5f, 40.0f * 0.25f * 0.037499998f, s * p.z + 0.5f) * 4.0f);
    EXPECT_NE(at0.y, at40.y);
}

TEST(GradientNoise, VanishesOnTheLatticeIsSmoothAndRebuildsTheSame) {
    build_noise_tables();
    for (float x : {0.0f, 3.0f, -17.0f, 255.0f, 256.0f})
        for (float y : {0.0f, 1.0f, 40.0f}) EXPECT_EQ(noise3(x, y, 7.0f), 0.0f) << x << " " << y;
    float largest = 0.0f;
    std::vector<float> first;
    for (int i = 0; i < 2000; ++i) {
        const float x = 0.37f * i, y = 0.11f * i - 20.0f, z = 0.05f * i;
        const float v = noise3(x, y, z);
        first.push_back(v);
        largest = std::max(largest, std::fabs(v));
        // A small step moves the value a little: the field is continuous.
        EXPECT_NEAR(noise3(x + 1e-3f, y, z), v, 0.02f);
    }
    EXPECT_GT(largest, 0.3f);
    EXPECT_LT(largest, 1.5f * std::sqrt(3.0f));
    build_noise_tables();
    for (int i = 0; i < 2000; ++i) EXPECT_EQ(noise3(0.37f * i, 0.11f * i - 20.0f, 0.05f * i), first[i]);
    // Beyond the lattice's reach the noise is still a number.
    EXPECT_TRUE(std::isfinite(noise3(INFINITY, NAN, 3e30f)));
}

// Lattice point i·n² + j·n + k sits at (i, k, j)/(n - 1): j runs along z, k along y.
std::vector<vector3D> unit_lattice(int n) {
    std::vector<vector3D> points;
    const float step = 1.0f / static_cast<float>(n - 1);
    for (int i = 0; i < n; ++i)
        for (int j = 0; j < n; ++j)
            for (int k = 0; k < n; ++k) points.push_back({i * step, k * step, j * step});
    return points;
}

FFD lattice(int n) {
    FFD m;
    m.points_x = m.points_y = m.points_z = n;
    m.control_points = unit_lattice(n);
    m.control_tracks.resize(m.control_points.size());
    return m;
}

TEST(FFDModifier, AnUndisturbedLatticeReproducesEveryPoint) {
    for (int n : {2, 3, 4}) {
        SCOPED_TRACE(n);
        FFD m = lattice(n);
        expect_cases(m, {-2, 0, 1}, {2, 4, 3},
                     {{{-2, 0, 1}, {-2, 0, 1}}, {{2, 4, 3}, {2, 4, 3}}, {{0.5f, 1, 2.5f}, {0.5f, 1, 2.5f}},
                      {{3, 5, 0}, {3, 5, 0}}});
    }
}

TEST(FFDModifier, MovedPointsPullTheirNeighbourhoodAndInsideOnlyKeepsOutsiders) {
    FFD m = lattice(2);
    // The corner at lattice (1, 1, 1) is point 1·4 + 1·2 + 1 = 7; move it half a box width along x.
    m.control_points[7].x += 0.5f;
    m.inside_only = 1;
    expect_cases(m, {0, 0, 0}, {4, 4, 4},
                 {{{4, 4, 4}, {6, 4, 4}},          // the corner itself moves 0.5 · 4
                  {{2, 2, 2}, {2.25f, 2, 2}},      // the middle feels an eighth of it
                  {{0, 0, 0}, {0, 0, 0}},          // the far corner stays
                  {{5, 2, 2}, {5, 2, 2}}});        // outside the lattice: left alone
}

TEST(FFDModifier, ControlPointTracksAndLatticeScale) {
    FFD m = lattice(2);
    m.control_tracks[7].keys.resize(1);
    m.control_tracks[7].keys[0].value = {1.5f, 1.0f, 1.0f};
    m.control_tracks[7].count = 1;
    m.lattice_scale_track.keys.resize(1);
    m.lattice_scale_track.keys[0].value = {2.0f, 2.0f, 2.0f};
    m.lattice_scale_track.count = 1;
    // Scaled by 2 about the origin, the lattice spans twice the box; the point that the scaling brings
    // to the moved corner goes where that corner went, scaled back out.
    expect_cases(m, {0, 0, 0}, {2, 2, 2}, {{{4, 4, 4}, {6, 4, 4}}, {{0, 0, 0}, {0, 0, 0}}});
}

TEST(FFDModifier, AShortLatticeLeavesPointsAlone) {
    FFD m;
    m.points_x = m.points_y = m.points_z = 3;
    m.control_points.resize(8);  // 27 needed
    expect_cases(m, {0, 0, 0}, {1, 1, 1}, {{{0.5f, 0.5f, 0.5f}, {0.5f, 0.5f, 0.5f}}});
}

}  // namespace
