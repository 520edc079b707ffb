// Modifier chunks and their tracks: what the writer writes the loader reads back into the right
// modifier, parameter and track, and every malformed case stops the walk with a message naming the
// chunk.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine3d/modifier_kinds.h"
#include "engine3d/scene_player.h"
#include "formats/q3d_deform_records.h"
#include "formats/q3d_loader.h"
#include "formats/q3d_writer.h"

namespace {

// Degrees-to-radians factor used to build expected radian values for angle fields and angle
// tracks; 90 * DEG is about 1.5707963, the twist angle checked below.
constexpr float DEG = 0.017453292f;

// Each test gets a writer that already holds one mesh "m" and an empty scene. Tests append
// modifier and track chunks, call w.end(), then walk the bytes into the scene and inspect the
// mesh.
class modifier_chunks : public testing::Test {
protected:
    // The mesh chunk comes first so that every later modifier chunk names an object the loader has
    // already created. That mesh is object 0, which mesh() depends on.
    modifier_chunks() { w.mesh_object("m", "", "", {}, {}); }

    // Returns the loader's message; an empty string means every chunk was read.
    std::string walk() { return walk_chunks(scene, w.bytes()); }
    // The object's modifiers sit in its modifiers array in the order their chunks appear in the
    // file, and that position is the index that track chunks use.
    scene_object& mesh() { return *scene.objects.at(0); }
    // Casts the i-th modifier to the kind the test expects and records a non-fatal failure naming
    // the index when it is of another kind.
    template <class Kind>
    Kind& at(int i) {
        auto* k = dynamic_cast<Kind*>(mesh().modifiers[i]);
        EXPECT_NE(k, nullptr) << "modifier " << i;
        return *k;
    }
    // The message must contain both the given fragment and the common "Q3D loader: chunk" prefix,
    // so a message with the right words but the wrong shape still fails.
    void expect_failure(const std::string& part) {
        const std::string message = walk();
        EXPECT_NE(message.find(part), std::string::npos) << message;
        EXPECT_NE(message.find("Q3D loader: chunk"), std::string::npos) << message;
    }

    q3d_writer w;
    scene_player scene;
};

// Each component is compared with EXPECT_FLOAT_EQ, so the y/z exchange is checked per component
// and not only as a set of values.
void expect_vec(const vector3D& got, float x, float y, float z) {
    EXPECT_FLOAT_EQ(got.x, x);
    EXPECT_FLOAT_EQ(got.y, y);
    EXPECT_FLOAT_EQ(got.z, z);
}

// Builds float keys from (frame, value) pairs and leaves every other key field at its default. For
// example, {{0, 5.0f}, {20, 8.0f}} gives two keys at frames 0 and 20.
std::vector<q3d_float_key> float_keys(std::initializer_list<std::pair<int32_t, float>> keys) {
    std::vector<q3d_float_key> out;
    for (auto [frame, value] : keys) {
        q3d_float_key k;
        k.frame = frame;
        k.value = value;
        out.push_back(k);
    }
    return out;
}

// Eight modifier kinds are written in a fixed order, so they must come back at indices 0 to 7.
// Angles written in degrees must come back in radians, and every vector must have y and z
// exchanged.
TEST_F(modifier_chunks, EveryKindReadsItsPayloadInFileOrder) {
    w.twist("m", {.angle = 90, .bias = 30, .axis = 0, .upper_limit = 4, .lower_limit = -2, .limit_on = 1, .centre = {1, 2, 3}});
    w.ripple("m", {.amplitude1 = 1, .amplitude2 = 2, .wave_length = 3, .phase = 0.5f, .decay = 0.25f, .centre = {4, 5, 6}});
    w.bend("m", {.angle = 45, .direction = 180, .axis = 1, .upper_limit = 7, .lower_limit = 1, .limit_on = 1, .centre = {}});
    w.taper("m", {.amount = 0.5f, .curve = -1, .primary_axis = 2, .effect_axis = 1, .symmetry = 1, .upper_limit = 3,
                  .lower_limit = -3, .limit_on = 1, .centre = {0, 0, 9}});
    w.melt("m", {.amount = 40, .spread = 0.3f, .solidity = 2, .axis = 2, .negative_axis = 1, .centre = {1, 0, 0}});
    w.noise("m", {.seed = 7, .scale = 12, .fractal = 1, .roughness = 0.4f, .iterations = 3, .animate = 1, .frequency = 0.5f,
                  .phase = 11, .strength = {1, 2, 3}, .centre = {0, 1, 0}});
    w.stretch("m", {.stretch = 0.8f, .amplify = -2, .axis = 2, .upper_limit = 6, .lower_limit = 2, .limit_on = 0, .centre = {}});
    q3d_ffd ffd;
    ffd.inside_only = 1;
    // Point i of the 2×2×2 lattice takes x from bit 2, y from bit 1, and z from bit 0 plus 0.25.
    // Point 3 is written as (0, 1, 1.25) and reads back as (0, 1.25, 1) after the y/z exchange.
    for (int i = 0; i < 8; ++i) ffd.control_points.push_back({float(i >> 2), float((i >> 1) & 1), float(i & 1) + 0.25f});
    w.ffd("m", ffd);
    w.end();
    // ASSERT stops the test after a failed walk, so at<>() never indexes a modifier stack that was
    // only partly read.
    ASSERT_EQ(walk(), "");
    ASSERT_EQ(mesh().modifier_count, 8);

    const Twist& t = at<Twist>(0);
    EXPECT_NEAR(t.angle, 1.5707963f, 1e-6f);  // degrees in the file, radians in the modifier
    EXPECT_NEAR(t.bias, 30 * DEG, 1e-6f);
    EXPECT_EQ(t.axis, 0);
    EXPECT_EQ(t.upper_limit, 4.0f);
    EXPECT_EQ(t.lower_limit, -2.0f);
    EXPECT_EQ(t.limit_on, 1);
    // The file's centre {1, 2, 3} is read as (1, 3, 2).
    expect_vec(t.centre, 1, 3, 2);  // y and z exchanged
    const Ripple& r = at<Ripple>(1);
    EXPECT_EQ(r.amplitude1, 1.0f);
    EXPECT_EQ(r.amplitude2, 2.0f);
    EXPECT_EQ(r.wave_length, 3.0f);
    EXPECT_EQ(r.phase, 0.5f);
    EXPECT_EQ(r.decay, 0.25f);
    expect_vec(r.centre, 4, 6, 5);
    const Bend& b = at<Bend>(2);
    EXPECT_NEAR(b.angle, 45 * DEG, 1e-6f);
    EXPECT_NEAR(b.direction, 180 * DEG, 1e-6f);
    EXPECT_EQ(b.axis, 1);
    EXPECT_EQ(b.upper_limit, 7.0f);
    EXPECT_EQ(b.lower_limit, 1.0f);
    const Taper& tp = at<Taper>(3);
    EXPECT_EQ(tp.amount, 0.5f);
    EXPECT_EQ(tp.curve, -1.0f);
    EXPECT_EQ(tp.primary_axis, 2);
    EXPECT_EQ(tp.effect_axis, 1);
    EXPECT_EQ(tp.symmetry, 1);
    EXPECT_EQ(tp.lower_limit, -3.0f);
    expect_vec(tp.centre, 0, 9, 0);
    const Melt& me = at<Melt>(4);
    EXPECT_EQ(me.amount, 40.0f);
    EXPECT_EQ(me.spread, 0.3f);
    EXPECT_EQ(me.solidity, 2.0f);
    EXPECT_EQ(me.axis, 2);
    EXPECT_EQ(me.negative_axis, 1);
    expect_vec(me.centre, 1, 0, 0);  // after the eight skipped bytes
    const Noise& n = at<Noise>(5);
    EXPECT_EQ(n.seed, 7);
    EXPECT_EQ(n.scale, 12.0f);  // the file's value replaces the default 100
    EXPECT_EQ(n.fractal, 1);
    EXPECT_EQ(n.roughness, 0.4f);
    EXPECT_EQ(n.iterations, 3.0f);
    EXPECT_EQ(n.animate, 1);
    EXPECT_EQ(n.frequency, 0.5f);
    EXPECT_EQ(n.phase, 11);
    expect_vec(n.strength, 1, 3, 2);
    expect_vec(n.centre, 0, 0, 1);
    const Stretch& s = at<Stretch>(6);
    EXPECT_EQ(s.stretch, 0.8f);
    EXPECT_EQ(s.amplify, -2.0f);
    EXPECT_EQ(s.axis, 2);
    EXPECT_EQ(s.upper_limit, 6.0f);
    EXPECT_EQ(s.limit_on, 0);
    const FFD& f = at<FFD>(7);
    // A lattice whose sides are left at the q3d_ffd defaults reads back with 2 points per side.
    // The loader creates one control track for each of the eight points even though the file holds
    // no track chunks.
    EXPECT_EQ(f.points_x, 2);
    EXPECT_EQ(f.inside_only, 1);
    ASSERT_EQ(f.control_points.size(), 8u);
    ASSERT_EQ(f.control_tracks.size(), 8u);
    expect_vec(f.control_points[3], 0, 1.25f, 1);
    // The loader marks the lattice rotation track as relative even when no rotation chunk exists;
    // LatticeTracks shows what that flag does to keys.
    EXPECT_EQ(f.lattice_rotation_track.flags, TRACK_RELATIVE);
}

// Pins the Noise defaults that the loaded payload overwrites, so a changed default fails here
// instead of hiding behind the replaced-value check in the first test.
TEST_F(modifier_chunks, NoiseStartsFromItsDefaults) {
    Noise fresh;
    EXPECT_EQ(fresh.scale, 100.0f);
    EXPECT_EQ(fresh.iterations, 6.0f);
    EXPECT_EQ(fresh.frequency, 0.25f);
}

// Each track chunk names an object and a modifier index, and the chunk type picks which track of
// that modifier is filled. The ripple tracks are written before the twist track, so the file order
// of tracks is not what matches them to modifiers.
TEST_F(modifier_chunks, TracksFindTheirModifierByIndexAndTheirSlotByType) {
    w.twist("m", {.angle = 10});
    w.ripple("m", {.amplitude1 = 1});
    // Index 1 is the ripple, the second modifier written.
    w.modifier_float_track(Q3D_RIPPLE_WAVE_LENGTH_TRACK, "m", 1, Q3D_KEYS_PLAIN, float_keys({{0, 5.0f}, {20, 8.0f}}));
    w.modifier_float_track(Q3D_TWIST_ANGLE_TRACK, "m", 0, Q3D_KEYS_TCB, float_keys({{0, 90.0f}}));
    q3d_vector_key centre;
    centre.frame = 3;
    centre.value = {1, 2, 3};
    // The centre track type is shared between modifier kinds, and here it lands on the ripple
    // because of index 1.
    w.modifier_vector_track(Q3D_MODIFIER_CENTRE_TRACK, "m", 1, Q3D_KEYS_PLAIN, std::vector<q3d_vector_key>{centre});
    w.end();
    ASSERT_EQ(walk(), "");
    Ripple& r = at<Ripple>(1);
    ASSERT_EQ(r.wave_length_track.count, 2);
    EXPECT_EQ(r.wave_length_track.keys[1].frame, 20);
    EXPECT_EQ(r.amplitude1_track.count, -1) << "tracks the file did not give stay absent";
    ASSERT_EQ(r.centre_track.count, 1);
    expect_vec(r.centre_track.keys[0].value, 1, 3, 2);
    Twist& t = at<Twist>(0);
    // Q3D_KEYS_TCB in the file becomes the TRACK_TCB flag on the loaded track.
    EXPECT_EQ(t.angle_track.flags, TRACK_TCB);
    // Prepared, a non-angle track comes out as the file gives it, an angle track in radians.
    r.wave_length_track.prepare();
    t.angle_track.prepare();
    EXPECT_NEAR(r.wave_length_track.keys[1].value, 8.0f, 1e-5f);
    EXPECT_NEAR(t.angle_track.keys[0].value, 90 * DEG, 1e-6f);
}

// After prepare(), melt amount and spread are divided by 100 (50 becomes 0.5, 20 becomes 0.2) and
// noise phase by 16 (32 becomes 2). Frequency and scale pass through unchanged.
TEST_F(modifier_chunks, ScaledTracksOfMeltAndNoise) {
    // Empty payload structs still produce readable chunks, so the stack is melt at index 0 and
    // noise at index 1.
    w.melt("m", {});
    w.noise("m", {});
    w.modifier_float_track(Q3D_MELT_AMOUNT_TRACK, "m", 0, Q3D_KEYS_PLAIN, float_keys({{0, 50.0f}}));
    w.modifier_float_track(Q3D_MELT_SPREAD_TRACK, "m", 0, Q3D_KEYS_PLAIN, float_keys({{0, 20.0f}}));
    w.modifier_float_track(Q3D_NOISE_PHASE_TRACK, "m", 1, Q3D_KEYS_PLAIN, float_keys({{0, 32.0f}}));
    w.modifier_float_track(Q3D_NOISE_FREQUENCY_TRACK, "m", 1, Q3D_KEYS_PLAIN, float_keys({{0, 0.75f}}));
    w.modifier_float_track(Q3D_NOISE_SCALE_TRACK, "m", 1, Q3D_KEYS_PLAIN, float_keys({{0, 40.0f}}));
    q3d_vector_key k;
    k.value = {1, 2, 3};
    w.modifier_vector_track(Q3D_NOISE_STRENGTH_TRACK, "m", 1, Q3D_KEYS_PLAIN, std::vector<q3d_vector_key>{k});
    w.end();
    ASSERT_EQ(walk(), "");
    Melt& m = at<Melt>(0);
    Noise& n = at<Noise>(1);
    // The scaling happens in prepare(), so the values are read only after every scaled float track
    // has been prepared.
    for (float_track* t : {&m.amount_track, &m.spread_track, &n.phase_track, &n.frequency_track, &n.scale_track}) t->prepare();
    EXPECT_NEAR(m.amount_track.keys[0].value, 0.5f, 1e-6f);  // percentages
    EXPECT_NEAR(m.spread_track.keys[0].value, 0.2f, 1e-6f);
    EXPECT_NEAR(n.phase_track.keys[0].value, 2.0f, 1e-5f);   // a sixteenth
    EXPECT_NEAR(n.frequency_track.keys[0].value, 0.75f, 1e-6f);
    EXPECT_NEAR(n.scale_track.keys[0].value, 40.0f, 1e-4f);
    // The strength track is not prepared, so its y/z exchange already happened when the chunk was
    // loaded.
    expect_vec(n.strength_track.keys[0].value, 1, 3, 2);
}

// A 3×3×3 lattice has 27 points, indexed 0 to 26. The point track targets 26, the last one, which
// shows the loader accepts an index of points minus one.
TEST_F(modifier_chunks, LatticeTracks) {
    q3d_ffd ffd;
    ffd.points_x = ffd.points_y = ffd.points_z = 3;
    ffd.control_points.resize(27);
    w.ffd("m", ffd);
    q3d_vector_key k;
    k.frame = 5;
    k.value = {0.5f, 0.25f, 1};
    w.ffd_point_track("m", 0, 26, Q3D_KEYS_PLAIN, std::vector<q3d_vector_key>{k});
    w.modifier_vector_track(Q3D_FFD_POSITION_TRACK, "m", 0, Q3D_KEYS_PLAIN, std::vector<q3d_vector_key>{k});
    w.modifier_vector_track(Q3D_FFD_SCALE_TRACK, "m", 0, Q3D_KEYS_PLAIN, std::vector<q3d_vector_key>{k, k});
    q3d_rotation_key r;
    r.axis = {0, 0, 1};
    r.angle = 0.5f;
    w.modifier_rotation_track(Q3D_FFD_ROTATION_TRACK, "m", 0, Q3D_KEYS_PLAIN, std::vector<q3d_rotation_key>{r, r});
    w.end();
    ASSERT_EQ(walk(), "");
    const FFD& f = at<FFD>(0);
    ASSERT_EQ(f.control_tracks[26].count, 1);
    EXPECT_EQ(f.control_tracks[26].keys[0].frame, 5);
    // The key written as (0.5, 0.25, 1) reads back as (0.5, 1, 0.25).
    expect_vec(f.control_tracks[26].keys[0].value, 0.5f, 1, 0.25f);
    // Only point 26 received a track chunk, so its neighbour stays absent.
    EXPECT_EQ(f.control_tracks[25].count, -1);
    EXPECT_EQ(f.lattice_position_track.count, 1);
    EXPECT_EQ(f.lattice_scale_track.count, 2);
    ASSERT_EQ(f.lattice_rotation_track.count, 2);
    // Both keys carry angle 0.5. On the relative track, the second key stores the running sum 0.5
    // + 0.5 = 1.0.
    EXPECT_FLOAT_EQ(f.lattice_rotation_track.keys[1].angle, 1.0f) << "relative keys accumulate";
}

// A modifier or track naming an object the scene lacks, or naming "$$$DUMMY", is passed over
// without a message. By contrast, a modifier on the ordinary dummy "d" in the malformed table
// stops the walk.
TEST_F(modifier_chunks, UnknownAndDummyNamesAreSkipped) {
    w.twist("nobody", {.angle = 10});
    w.modifier_float_track(Q3D_TWIST_ANGLE_TRACK, "nobody", 0, Q3D_KEYS_PLAIN, float_keys({{0, 1}}));
    w.dummy_object("$$$DUMMY", 0, "", {}, {});
    w.twist("$$$DUMMY", {.angle = 10});
    w.end();
    EXPECT_EQ(walk(), "");
    // Nothing written for the other names reached "m".
    EXPECT_EQ(mesh().modifier_count, 0);
}

// Ten modifiers fit on one object. An eleventh ripple chunk (type 64 in the message) stops the
// walk with a message naming "m", and the ten modifiers already read stay on the object.
TEST_F(modifier_chunks, AnEleventhModifierIsRefused) {
    for (int i = 0; i < 10; ++i) w.ripple("m", {});
    w.end();
    ASSERT_EQ(walk(), "");
    EXPECT_EQ(mesh().modifier_count, 10);

    scene_player other;
    q3d_writer full;
    full.mesh_object("m", "", "", {}, {});
    for (int i = 0; i < 11; ++i) full.ripple("m", {});
    const std::string message = walk_chunks(other, full.bytes());
    EXPECT_NE(message.find("chunk 64 \"m\""), std::string::npos) << message;
    EXPECT_NE(message.find("already has 10 modifiers"), std::string::npos) << message;
    EXPECT_EQ(other.objects.at(0)->modifier_count, 10);
}

// One table row holds a label for SCOPED_TRACE, a captureless lambda that appends chunks after the
// mesh "m", and a fragment the loader's message must contain.
struct malformed_case {
    const char* what;
    void (*write)(q3d_writer&);
    const char* message;
};

// Each row's file holds only the mesh "m" plus the row's own chunks, so the expected error is the
// first one the walk can meet.
const malformed_case malformed[] = {
    {"a modifier on a dummy",
     [](q3d_writer& w) {
         w.dummy_object("d", 0, "", {}, {});
         // A twist on a dummy fails at its own chunk, which the message gives as type 63.
         w.twist("d", {});
     },
     "chunk 63 \"d\" at byte"},
    {"a modifier track on a dummy",
     [](q3d_writer& w) {
         w.dummy_object("d", 0, "", {}, {});
         w.modifier_float_track(Q3D_TWIST_ANGLE_TRACK, "d", 0, Q3D_KEYS_PLAIN, float_keys({{0, 1}}));
     },
     "\"d\" is not a mesh"},
    {"an axis code of 3", [](q3d_writer& w) { w.bend("m", {.axis = 3}); }, "axis 3 is not 0, 1 or 2"},
    {"an effect axis of -1", [](q3d_writer& w) { w.taper("m", {.effect_axis = -1}); }, "effect axis -1 is not 0, 1 or 2"},
    {"a melt axis of 9", [](q3d_writer& w) { w.melt("m", {.axis = 9}); }, "axis 9 is not 0, 1 or 2"},
    {"a lattice of unequal sides",
     [](q3d_writer& w) {
         // With the default x and z sides and y set to 3, the lattice needs 2 × 3 × 2 = 12 points.
         // Giving 12 means only the equal-sides rule can fail.
         q3d_ffd f;
         f.points_y = 3;
         f.control_points.resize(12);
         w.ffd("m", f);
     },
     "2, 3 or 4 points along every axis"},
    {"a lattice of 5 a side",
     [](q3d_writer& w) {
         q3d_ffd f;
         f.points_x = f.points_y = f.points_z = 5;
         // 125 points match 5³, so the refusal comes from the side limit and not from the point
         // count.
         f.control_points.resize(125);
         w.ffd("m", f);
     },
     "2, 3 or 4 points along every axis"},
    {"a lattice with too few points",
     [](q3d_writer& w) {
         q3d_ffd f;
         // The default 2×2×2 lattice needs 8 points, but only 7 are written.
         f.control_points.resize(7);
         w.ffd("m", f);
     },
     "7 control points for a lattice of 8"},
    {"a point count beyond the payload",
     [](q3d_writer& w) {
         w.begin_chunk(Q3D_FFD, "m");
         // A hand-built lattice payload: sides of 2, 2 and 2, a 0, then a point count of 1000 with
         // no point data after it.
         for (int32_t v : {2, 2, 2, 0, 1000}) w.put_i32(v);
     },
     "count 1000 does not fit the payload"},
    {"a cut payload",
     [](q3d_writer& w) {
         w.begin_chunk(Q3D_TWIST, "m");
         // A twist payload holding a single float, far short of the full record.
         w.put_f32(1.0f);
     },
     "payload ends early"},
    {"a track index beyond the stack",
     [](q3d_writer& w) {
         w.twist("m", {});
         // With one modifier, only index 0 is valid, so index 1 is refused.
         w.modifier_float_track(Q3D_TWIST_ANGLE_TRACK, "m", 1, Q3D_KEYS_PLAIN, float_keys({{0, 1}}));
     },
     "modifier index 1, but \"m\" has 1 modifiers"},
    {"a negative track index",
     [](q3d_writer& w) {
         w.twist("m", {});
         w.modifier_float_track(Q3D_TWIST_ANGLE_TRACK, "m", -1, Q3D_KEYS_PLAIN, float_keys({{0, 1}}));
     },
     "modifier index -1"},
    {"a track before any modifier",
     [](q3d_writer& w) { w.modifier_float_track(Q3D_RIPPLE_PHASE_TRACK, "m", 0, Q3D_KEYS_PLAIN, float_keys({{0, 1}})); },
     "has 0 modifiers"},
    {"a Twist track on a Ripple",
     [](q3d_writer& w) {
         w.ripple("m", {});
         // Track type 25 is the twist bias track, and the message names the kind it belongs to
         // rather than the kind found.
         w.modifier_float_track(Q3D_TWIST_BIAS_TRACK, "m", 0, Q3D_KEYS_PLAIN, float_keys({{0, 1}}));
     },
     "track type 25 animates a Twist"},
    {"a lattice track on a Noise",
     [](q3d_writer& w) {
         w.noise("m", {});
         // The lattice point track, type 47, is refused when the modifier at the index is a noise.
         w.ffd_point_track("m", 0, 0, Q3D_KEYS_PLAIN, std::vector<q3d_vector_key>(1));
     },
     "track type 47 animates a FFD"},
    {"a control point beyond the lattice",
     [](q3d_writer& w) {
         q3d_ffd f;
         f.control_points.resize(8);
         w.ffd("m", f);
         // A lattice of 8 has points 0 to 7, so index 8 is one past the end.
         w.ffd_point_track("m", 0, 8, Q3D_KEYS_PLAIN, std::vector<q3d_vector_key>(1));
     },
     "control point 8 of a lattice of 8"},
    {"an empty track payload",
     [](q3d_writer& w) {
         w.twist("m", {});
         // The chunk header is written with no payload at all.
         w.begin_chunk(Q3D_TWIST_ANGLE_TRACK, "m");
     },
     "payload ends early"},
    {"a key count beyond the payload",
     [](q3d_writer& w) {
         w.twist("m", {});
         w.begin_chunk(Q3D_TWIST_ANGLE_TRACK, "m");
         w.put_u8(0);
         w.put_i32(3);
         // A leading byte, a key count of 3, then one byte where three keys should be.
         w.put_u8(0);
     },
     "count 3 does not fit the payload"},
};

// Each case uses its own scene and writer, so objects from one case never reach the next.
TEST_F(modifier_chunks, MalformedChunksAreRefusedWithAMessage) {
    for (const malformed_case& c : malformed) {
        SCOPED_TRACE(c.what);
        scene_player s;
        q3d_writer file;
        file.mesh_object("m", "", "", {}, {});
        c.write(file);
        file.end();
        const std::string message = walk_chunks(s, file.bytes());
        EXPECT_NE(message.find(c.message), std::string::npos) << message;
        EXPECT_NE(message.find("Q3D loader: chunk"), std::string::npos) << message;
    }
}

}  // namespace
