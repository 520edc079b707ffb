/*
 * Tests the ease curve and the key tracks. prepare rewrites keys in place, filling tangents,
 * control points and radians. evaluate then maps a time to a value, clamping to the first or last
 * key and leaving the output alone for negative times or empty tracks. Vector and float tracks use
 * Hermite segments, whose tangents follow a TCB rule adjusted for key spacing. Rotation tracks
 * build quaternions from axis-angle keys, either absolute or relative and accumulating. The
 * helpers build x-only vector keys, a two-key straight line, and z-axis rotations, and compare
 * rotations up to sign.
 */
#include "engine3d/ease.h"
#include "engine3d/float_track.h"
#include "engine3d/rotation_track.h"
#include "engine3d/vector_track.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {
constexpr float kPi = 3.14159265f;

vector_key vkey(int32_t frame, float x, float tension = 0) {
    vector_key k;
    k.frame = frame;
    k.value = {x, 0, 0};
    k.tension = tension;
    return k;
}

// Keys (0, 0) and (10, 10) give one unit per frame. With zero tension, prepare sets both tangents
// to the segment's step of 10, so the curve is a straight line.
vector_track line_track(float tension = 0) {
    vector_track track;
    track.keys = {vkey(0, 0, tension), vkey(10, 10, tension)};
    track.count = 2;
    return track;
}

float x_at(const vector_track& track, float t) {
    // The output starts at -99, so a call that writes nothing shows as -99.
    vector3D out{-99, -99, -99};
    track.evaluate(t, out);
    return out.x;
}

// The rotation field holds this key's axis and angle. The angle field holds the running total,
// which for absolute keys here equals the key's own angle.
rotation_key rkey(int32_t frame, float ax, float ay, float az, float angle, float accumulated) {
    rotation_key k;
    k.frame = frame;
    k.rotation = {ax, ay, az, angle};
    k.angle = accumulated;
    return k;
}

quaternion about_z(float angle) {
    quaternion q{0, 0, 1, angle};
    // The conversion happens in place: q goes in as axis and angle and comes out as a quaternion.
    quaternion_from_axis_angle(q);
    return q;
}

// The same orientation: q or -q.
void expect_same_rotation(const quaternion& got, const quaternion& want, float tolerance = 1e-5f) {
    // q and -q are the same orientation, so the expected value's sign is flipped to match when
    // their dot product is negative.
    const float sign = quaternion_dot(got, want) < 0 ? -1.0f : 1.0f;
    EXPECT_NEAR(got.x, sign * want.x, tolerance);
    EXPECT_NEAR(got.y, sign * want.y, tolerance);
    EXPECT_NEAR(got.z, sign * want.z, tolerance);
    EXPECT_NEAR(got.w, sign * want.w, tolerance);
}
}  // namespace

TEST(ease, RemapsTheSegmentParameter) {
    // Each row gives the segment parameter, ease_from, ease_to and the eased result.
    struct { float u, from, to, want; } cases[] = {
        {0.3f, 0, 0, 0.3f},        // no ease: identity
        {0.5f, 1, 0, 0.25f},       // ease from alone: u²
        {1.0f, 1, 0, 1.0f},        // and it still ends at 1
        {0.5f, 0, 1, 0.75f},       // ease to alone: 1 - (1-u)²
        {0.2f, 0.8f, 0.8f, 0.08f}, // both scaled to 0.5: (1/0.5)·u²
        {0.9f, 0.8f, 0.8f, 0.98f},
        {0.1f, 0.25f, 0.25f, (2.0f / 3) / 0.25f * 0.01f},
        {0.5f, 0.25f, 0.25f, 0.5f},  // linear middle part: (2/3)(2u - 0.25)
        {0.0f, 0.3f, 0.2f, 0.0f},
        {1.0f, 0.3f, 0.2f, 1.0f},
    };
    for (auto c : cases) EXPECT_NEAR(ease(c.u, c.from, c.to), c.want, 1e-6f) << c.u << " " << c.from << " " << c.to;
}

TEST(vector_track, TwoKeyLineInterpolatesAndHoldsTheEnds) {
    vector_track track = line_track();
    // prepare returns 1 for this two-key track, while the three-key tracks below return 0.
    EXPECT_EQ(track.prepare(), 1);
    EXPECT_FLOAT_EQ(track.keys[0].tangent_out.x, 10);
    EXPECT_FLOAT_EQ(track.keys[1].tangent_in.x, 10);
    // Past the last key the value holds at 10, even at frame 1e9.
    struct { float t, x; } cases[] = {{0, 0}, {2.5f, 2.5f}, {5, 5}, {10, 10}, {20, 10}, {1e9f, 10}};
    for (auto c : cases) EXPECT_NEAR(x_at(track, c.t), c.x, 1e-5f) << c.t;
}

TEST(vector_track, FullTensionGivesFlatTangents) {
    // Tension 1 zeroes both tangents, giving 10 · (3u² - 2u³). At u = 0.25 that is 10 · (0.1875 -
    // 0.03125) = 1.5625.
    vector_track track = line_track(1);
    track.prepare();
    EXPECT_EQ(track.keys[0].tangent_out.x, 0);
    EXPECT_FLOAT_EQ(x_at(track, 2.5f), 1.5625f);
}

TEST(vector_track, NegativeTimeAndEmptyTracksLeaveTheOutputAlone) {
    vector_track track = line_track();
    track.prepare();
    // A negative time writes nothing, even though frame 0 is a key.
    EXPECT_EQ(x_at(track, -0.5f), -99);
    for (int32_t count : {-1, 0}) {
        vector_track empty = line_track();
        empty.count = count;
        EXPECT_EQ(x_at(empty, 5), -99) << count;
    }
    vector_track absent;
    EXPECT_EQ(x_at(absent, 5), -99);
    // With count 7 but only two keys stored, frame 15 still reads the last stored key, 10.
    vector_track overstated = line_track();  // a count beyond the stored keys reads only those
    overstated.count = 7;
    overstated.prepare();
    EXPECT_NEAR(x_at(overstated, 15), 10, 1e-6f);
}

TEST(vector_track, BeforeTheFirstKeyHoldsItsValue) {
    vector_track track;
    track.keys = {vkey(4, 3), vkey(8, 7)};
    track.count = 2;
    track.prepare();
    EXPECT_EQ(x_at(track, 0), 3);
    EXPECT_EQ(x_at(track, 3.9f), 3);
    // With count 1, only the first key counts, so frame 6 also reads 3.
    track.count = 1;
    EXPECT_EQ(x_at(track, 6), 3);
}

TEST(vector_track, TangentsFollowTheSpacingAdjustedTcbRule) {
    vector_track track;
    track.keys = {vkey(0, 0), vkey(10, 10), vkey(30, 40)};
    track.count = 3;
    EXPECT_EQ(track.prepare(), 0);
    // The middle key's chord from key 0 to key 2 is 40, and its half is 20. The out side takes
    // 2·20/30 of that half, the in side 2·10/30, so the longer next segment gets the larger
    // tangent.
    EXPECT_NEAR(track.keys[0].tangent_out.x, 15 - 40.0f / 6, 1e-4f);  // 1.5·10 - 10/60·40
    EXPECT_NEAR(track.keys[1].tangent_out.x, 2.0f / 3 * 40, 1e-4f);
    EXPECT_NEAR(track.keys[1].tangent_in.x, 1.0f / 3 * 40, 1e-4f);
    EXPECT_NEAR(track.keys[2].tangent_in.x, 45 - 40.0f / 3, 1e-4f);  // 1.5·30 - 20/60·40

    // The tangents are zeroed so these checks pass only if prepare writes them again.
    track.keys[1].tangent_in = track.keys[1].tangent_out = {};
    track.keys[1].tension = 0.5f;
    track.keys[1].continuity = 0.5f;
    track.keys[1].bias = -0.5f;
    track.prepare();
    // Tension 0.5 halves both sides. Continuity and bias weight the incoming step 10 and the
    // outgoing step 30 differently on each side, while the 2/3 and 1/3 spacing factors stay as
    // before.
    EXPECT_NEAR(track.keys[1].tangent_out.x, 2.0f / 3 * 0.5f * (1.5f * 0.5f * 10 + 0.5f * 1.5f * 30), 1e-4f);
    EXPECT_NEAR(track.keys[1].tangent_in.x, 1.0f / 3 * 0.5f * (0.5f * 0.5f * 10 + 1.5f * 1.5f * 30), 1e-4f);
}

// Key frames come from files: gaps wider than 32 bits hold (a straight line keeps its slope) instead of
// overflowing.
TEST(vector_track, KeysFarApartKeepTheirTangents) {
    vector_track track;
    track.keys = {vkey(-2000000000, 0), vkey(0, 10), vkey(2000000000, 20)};
    track.count = 3;
    // Each gap is 2e9 frames with a value step of 10, so every tangent equals the per-segment step
    // of 10.
    EXPECT_EQ(track.prepare(), 0);
    EXPECT_NEAR(track.keys[0].tangent_out.x, 10, 1e-4f);
    EXPECT_NEAR(track.keys[1].tangent_in.x, 10, 1e-4f);
    EXPECT_NEAR(track.keys[1].tangent_out.x, 10, 1e-4f);
    EXPECT_NEAR(track.keys[2].tangent_in.x, 10, 1e-4f);
}

TEST(vector_track, SuppliedTangentsAreKept) {
    vector_track track = line_track();
    // With TRACK_TANGENTS set, prepare keeps the supplied 3 and leaves the untouched tangent_in at
    // 0, instead of computing 10.
    track.flags = TRACK_TANGENTS;
    track.keys[0].tangent_out = {3, 0, 0};
    track.prepare();
    EXPECT_EQ(track.keys[0].tangent_out.x, 3);
    EXPECT_EQ(track.keys[1].tangent_in.x, 0);
}

TEST(vector_track, EveryKeyIsHitFromBothNeighbouringSegments) {
    vector_track track;
    track.keys = {vkey(0, 1), vkey(7, -4), vkey(12, 9), vkey(13, 2), vkey(20, 5)};
    track.count = 5;
    track.prepare();
    for (const vector_key& k : track.keys) {
        // Each key must be met exactly at its frame and within 0.1 just either side, so no segment
        // jumps at a key.
        EXPECT_FLOAT_EQ(x_at(track, float(k.frame)), k.value.x) << k.frame;
        if (k.frame > 0) {
            EXPECT_NEAR(x_at(track, float(k.frame) - 0.001f), k.value.x, 0.1f) << k.frame;
        }
        if (k.frame < 20) {
            EXPECT_NEAR(x_at(track, float(k.frame) + 0.001f), k.value.x, 0.1f) << k.frame;
        }
    }
}

// Rows give ease_from and ease_to for the start key, then for the end key, and x at frame 5 (u =
// 0.5). Ease from alone gives 0.25 · 10 = 2.5.
TEST(vector_track, EaseComesFromTheStartKeysFromAndTheEndKeysTo) {
    struct { float from0, to0, from1, to1, want; } cases[] = {
        {1, 0, 0, 0, 2.5f},  // ease from the start key: u²
        {0, 0, 0, 1, 7.5f},  // ease to the end key: 1 - (1-u)²
        {0, 1, 1, 0, 5.0f},  // the other two values play no part on this segment
    };
    for (auto c : cases) {
        vector_track track = line_track();  // tangents make it linear in the eased parameter
        track.keys[0].ease_from = c.from0;
        track.keys[0].ease_to = c.to0;
        track.keys[1].ease_from = c.from1;
        track.keys[1].ease_to = c.to1;
        track.prepare();
        EXPECT_NEAR(x_at(track, 5), c.want, 1e-5f);
    }
}

TEST(vector_track, SingleKeyAtFrameZeroCollapsesIntoTheStaticValue) {
    // Only one key at frame 0 collapses. The value then takes the key's x of 6 and the count drops
    // to 0. Otherwise collapse returns false and leaves the value and the count as they were.
    struct { int32_t frame, count; bool collapses; } cases[] = {{0, 1, true}, {3, 1, false}, {0, 2, false}};
    for (auto c : cases) {
        vector_track track;
        track.keys = {vkey(c.frame, 6), vkey(40, 1)};
        track.count = c.count;
        vector3D value{1, 2, 3};
        EXPECT_EQ(track.collapse_single_key(value), c.collapses);
        EXPECT_EQ(value.x, c.collapses ? 6 : 1);
        EXPECT_EQ(track.count, c.collapses ? 0 : c.count);
    }
}

TEST(float_track, ValuesBecomeRadians) {
    float_track track;
    float_key a, b;
    a.frame = 0;
    a.value = 90;
    b.frame = 10;
    b.value = 180;
    track.keys = {a, b};
    track.count = 2;
    // prepare turns degrees into radians: 90 becomes π/2 and 180 becomes π, so frame 5 reads the
    // midpoint 0.75π.
    EXPECT_EQ(track.prepare(), 1);
    float out = -1;
    track.evaluate(10, out);
    EXPECT_FLOAT_EQ(out, 3.1415927f);
    track.evaluate(0, out);
    EXPECT_FLOAT_EQ(out, kPi / 2);
    track.evaluate(5, out);
    EXPECT_NEAR(out, 0.75f * kPi, 1e-5f);

    // The single key is still converted by prepare, so the collapsed value is already π/2.
    float_track single;  // converted for any count
    single.keys = {a};
    single.count = 1;
    single.prepare();
    EXPECT_FLOAT_EQ(single.keys[0].value, kPi / 2);
    float value = 0;
    EXPECT_TRUE(single.collapse_single_key(value));
    EXPECT_FLOAT_EQ(value, kPi / 2);
}

// Preparation rewrites the keys in place; a second call must leave them as the first left them.
TEST(track_prepare, ASecondCallChangesNothing) {
    float_track angles;
    float_key a, b;
    a.frame = 0;
    a.value = 90;
    b.frame = 10;
    b.value = 180;
    angles.keys = {a, b};
    angles.count = 2;
    // A second conversion would scale π/2 again. The end value must still be π, and the out
    // tangent must be π/2, the step between the two keys.
    angles.prepare();
    angles.prepare();
    float out = -1;
    angles.evaluate(10, out);
    EXPECT_FLOAT_EQ(out, 3.1415927f);
    EXPECT_FLOAT_EQ(angles.keys[0].tangent_out, kPi / 2);

    rotation_track turns;
    turns.flags = TRACK_RELATIVE;
    turns.keys = {rkey(0, 0, 0, 1, kPi / 2, kPi / 2), rkey(10, 0, 0, 1, kPi / 2, kPi)};
    turns.count = 2;
    turns.prepare();
    // A second pass must not accumulate the relative turns again, so frame 10 still ends at π.
    turns.prepare();
    quaternion q{};
    turns.evaluate(10, q);
    expect_same_rotation(q, about_z(kPi));
}

TEST(rotation_track, RelativeKeysAccumulate) {
    rotation_track track;
    track.flags = TRACK_RELATIVE;
    // Each key turns a further π/2 about z. Frame 10 reaches π, and frame 5, halfway through the
    // second turn, reaches 0.75π.
    track.keys = {rkey(0, 0, 0, 1, kPi / 2, kPi / 2), rkey(10, 0, 0, 1, kPi / 2, kPi)};
    track.count = 2;
    track.prepare();
    quaternion q{};
    track.evaluate(10, q);
    expect_same_rotation(q, about_z(kPi));
    track.evaluate(5, q);
    expect_same_rotation(q, about_z(0.75f * kPi));
}

TEST(rotation_track, ExtraTurnsOfARelativeKeyAreKept) {
    rotation_track track;
    track.flags = TRACK_RELATIVE;
    track.keys = {rkey(0, 0, 0, 1, 0, 0), rkey(30, 0, 0, 1, 3 * kPi, 3 * kPi)};
    track.count = 2;
    track.prepare();
    // 3π as a quaternion lies nearer the half-angle -π/2, so the slerp with its one extra turn sweeps
    // three half turns the negative way: orientations -π/2, -π, ... at every sixth of the segment.
    struct { float t, angle; } cases[] = {{10, kPi}, {20, 0}, {30, kPi}, {5, -kPi / 2}, {15, -1.5f * kPi}};
    for (auto c : cases) {
        quaternion q{};
        track.evaluate(c.t, q);
        SCOPED_TRACE(c.t);
        expect_same_rotation(q, about_z(c.angle), 1e-4f);
    }
}

TEST(rotation_track, AbsoluteKeysTakeTheShorterWay) {
    rotation_track track;
    const float degrees = kPi / 180;
    // From 0° to 350° the shorter way is -10°, so frame 5 sits at -5°.
    track.keys = {rkey(0, 0, 0, 1, 0, 0), rkey(10, 0, 0, 1, 350 * degrees, 350 * degrees)};
    track.count = 2;
    track.prepare();
    quaternion q{};
    track.evaluate(5, q);
    expect_same_rotation(q, about_z(-5 * degrees));
}

TEST(rotation_track, EvenTurnsGiveControlPointsOnTheKeysAndAnEvenSweep) {
    rotation_track track;
    track.keys = {rkey(0, 0, 0, 1, 0.2f, 0.2f), rkey(10, 0, 0, 1, 0.8f, 0.8f), rkey(20, 0, 0, 1, 1.4f, 1.4f)};
    track.count = 3;
    // Equal steps of 0.6 about one axis put the middle key's control points on the key itself. The
    // sweep is then even: frame 2.5 gives 0.2 + 0.25 · 0.6 = 0.35, and frame 25 holds 1.4.
    EXPECT_EQ(track.prepare(), 0);
    const rotation_key& middle = track.keys[1];
    expect_same_rotation(middle.control_in, middle.rotation);
    expect_same_rotation(middle.control_out, middle.rotation);
    struct { float t, angle; } cases[] = {{0, 0.2f}, {2.5f, 0.35f}, {10, 0.8f}, {15, 1.1f}, {20, 1.4f}, {25, 1.4f}};
    for (auto c : cases) {
        quaternion q{};
        track.evaluate(c.t, q);
        SCOPED_TRACE(c.t);
        expect_same_rotation(q, about_z(c.angle));
    }
}

TEST(rotation_track, UnevenTurnsBendTheControlPointsButHitEveryKey) {
    rotation_track track;
    track.keys = {rkey(0, 1, 0, 0, 0.1f, 0.1f), rkey(10, 0, 1, 0, 1.0f, 1.0f), rkey(15, 0, 0, 1, 0.5f, 0.5f),
                  rkey(30, 1, 1, 0, 2.0f, 2.0f)};
    track.count = 4;
    std::vector<quaternion> absolute;
    // Each key is copied, so the expected quaternions are built without changing the keys that
    // prepare converts.
    for (rotation_key k : track.keys) {
        quaternion_from_axis_angle(k.rotation);
        absolute.push_back(k.rotation);
    }
    track.prepare();
    // Changing axes bend the control point away from the key, but only slightly: the dot product
    // stays between 0.9 and 0.99999.
    EXPECT_GT(std::fabs(quaternion_dot(track.keys[1].control_out, track.keys[1].rotation)), 0.9f);
    EXPECT_LT(std::fabs(quaternion_dot(track.keys[1].control_out, track.keys[1].rotation)), 0.99999f);
    for (size_t i = 0; i < absolute.size(); ++i) {
        quaternion q{};
        track.evaluate(float(track.keys[i].frame), q);
        expect_same_rotation(q, absolute[i]);
        EXPECT_NEAR(quaternion_length(q), 1, 1e-5f);
    }
    quaternion before{1, 2, 3, 4};
    // A time before the first key leaves the quaternion as it was.
    track.evaluate(-0.5f, before);
    EXPECT_EQ(before.w, 4);
}
