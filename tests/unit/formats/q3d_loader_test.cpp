/*
 * Tests walk_chunks, which reads a Q3D byte stream chunk by chunk into a scene_player and returns
 * an empty string on success or a failure message. Each test builds the stream with q3d_writer,
 * whose chunks name the object, camera, light or material they belong to, and checks the objects,
 * cameras, lights, tracks and bindings that result. The cases show the rules the walk keeps: Y and
 * Z are exchanged in every point, mesh vertices become relative to the pivot, chunks of unread
 * types or for unknown names are skipped by their size, and a framing, count or reference that
 * does not fit the data fails with a message.
 */
#include "formats/q3d_loader.h"

#include <gtest/gtest.h>

#include <cmath>
#include <algorithm>
#include <span>
#include <string>
#include <vector>

#include "engine3d/scene_player.h"
#include "formats/q3d_writer.h"

namespace {

class q3d_load : public testing::Test {
protected:
    // Loads into the fixture's scene; tests that need a fresh scene per case call walk_chunks on a
    // local scene_player instead.
    std::string walk(q3d_writer& w) { return walk_chunks(scene, w.bytes()); }
    scene_object& object(std::size_t i) { return *scene.objects.at(i); }

    // A mesh "m" with the given file vertices and pivot.
    static void mesh(q3d_writer& w, std::vector<q3d_vec> vertices, q3d_vec pivot = {}) {
        // The header goes first, because a vertex chunk for a name with no object is skipped.
        w.mesh_object("m", "", "", {}, pivot);
        w.mesh_vertices("m", vertices);
    }

    scene_player scene;
};

// One triangle, the smallest mesh that face chunks can index.
const q3d_vec kTriangle[] = {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}};

void expect_vec(const vector3D& got, float x, float y, float z) {
    EXPECT_FLOAT_EQ(got.x, x);
    EXPECT_FLOAT_EQ(got.y, y);
    EXPECT_FLOAT_EQ(got.z, z);
}

}  // namespace

TEST_F(q3d_load, EndChunkAloneLoadsAnEmptyScene) {
    // With no frame-range chunk, the frame count set beforehand is kept.
    scene.frame_count = 7;
    q3d_writer w;
    w.end(1);
    EXPECT_EQ(walk(w), "");
    EXPECT_TRUE(scene.objects.empty());
    EXPECT_TRUE(scene.cameras.empty());
    EXPECT_TRUE(scene.lights.empty());
    EXPECT_EQ(scene.frame_count, 7);
}

TEST_F(q3d_load, EndChunkWithStopWordZeroIsSkippedAndNothingAfterTheEndIsRead) {
    // An end chunk with word 0 does not stop the walk, but one with a nonzero word does. The range
    // 0..100 gives 101 frames.
    q3d_writer w;
    w.frame_range(0, 100);
    w.end(0);
    w.dummy_object("before", 0, "", {}, {});
    w.end(5);
    w.dummy_object("after", 0, "", {}, {});
    w.begin_chunk(Q3D_MESH, "garbage");  // unreadable payload, never reached
    EXPECT_EQ(walk(w), "");
    EXPECT_EQ(scene.frame_count, 101);
    ASSERT_EQ(scene.objects.size(), 1u);
    EXPECT_EQ(object(0).name, "before");
}

TEST_F(q3d_load, WalkEndsAtTheEndOfTheDataWithoutAnEndChunk) {
    q3d_writer w;
    w.dummy_object("d", 0, "", {}, {});
    EXPECT_EQ(walk(w), "");
    EXPECT_EQ(scene.objects.size(), 1u);
}

TEST_F(q3d_load, UnreadTypesAreSkippedByTheirSize) {
    // Each type, negative ones included, is followed by 11 bytes that would fail if read; the
    // camera after them still loads, so the payload is skipped whole by its size.
    for (int32_t type : std::initializer_list<int32_t>{57, 200, -5, 72, 99, 23, 47, 55, 63, 70,
                         Q3D_PATCH_VERTEX_TRACK}) {
        scene_player s;
        q3d_writer w;
        w.begin_chunk(type, "x");
        for (int i = 0; i < 11; ++i) w.put_u8(static_cast<uint8_t>(0xFF - i));  // no valid reading of these
        w.camera("cam", {});
        w.end(1);
        EXPECT_EQ(walk_chunks(s, w.bytes()), "") << type;
        EXPECT_EQ(s.cameras.size(), 1u) << type;
    }
}

// Every cut of a valid file: a cut at a chunk boundary is a shorter valid file, any other cut fails.
TEST_F(q3d_load, EveryTruncationLoadsOrFailsCleanly) {
    q3d_writer w;
    // Collects the stream length after each chunk, starting with 0 for the empty stream.
    std::vector<std::size_t> boundaries = {0};
    auto mark = [&] { boundaries.push_back(w.bytes().size()); };
    w.frame_range(0, 10);
    mark();
    w.material_ids(std::vector<q3d_material_id>{{1, "wood"}});
    mark();
    w.mesh_object("m", "", "", {}, {});
    mark();
    w.mesh_vertices("m", kTriangle);
    mark();
    w.mesh_faces("m", std::vector<q3d_face>{{0, 1, 2, 1}});
    mark();
    w.vector_track(Q3D_OBJECT_POSITION_TRACK, "m", Q3D_KEYS_TCB, std::vector<q3d_vector_key>(2));
    mark();
    w.end(1);
    const std::vector<uint8_t> full = w.bytes();
    mark();
    // Every prefix length from 0 to the full size is tried in a fresh scene, and only lengths in
    // boundaries may load without a message.
    for (std::size_t n = 0; n <= full.size(); ++n) {
        scene_player s;
        std::vector<uint8_t> cut(full.begin(), full.begin() + static_cast<long>(n));
        std::string result = walk_chunks(s, cut);
        bool boundary = std::find(boundaries.begin(), boundaries.end(), n) != boundaries.end();
        EXPECT_EQ(result.empty(), boundary) << n << ": " << result;
    }
}

TEST_F(q3d_load, ChunkFramingFailures) {
    // Each case breaks a chunk header at a later point: inside the type, inside a name with no
    // ending zero, with size 8 but only two payload bytes, and with size bytes FF FF FF FF, read
    // as -1.
    struct { std::vector<uint8_t> bytes; const char* message; } cases[] = {
        {{1, 0, 0}, "cut off by the end of the file"},
        {{1, 0, 0, 0, 'a', 'b'}, "cut off by the end of the file"},
        {{1, 0, 0, 0, 0, 8, 0, 0, 0, 1, 2}, "cut off by the end of the file"},
        {{1, 0, 0, 0, 0, 0xFF, 0xFF, 0xFF, 0xFF}, "negative payload size"},
    };
    for (const auto& c : cases) EXPECT_NE(walk_chunks(scene, c.bytes).find(c.message), std::string::npos) << c.message;
}

TEST_F(q3d_load, PointsExchangeYAndZAndVerticesAreRelativeToThePivot) {
    // Vertex {1, 2, 3} becomes (1, 3, 2) after the exchange; with pivot {1, 1, 1} it becomes (0,
    // 2, 1). Position {4, 5, 6} becomes (4, 6, 5).
    struct { q3d_vec pivot; float x, y, z; } cases[] = {{{0, 0, 0}, 1, 3, 2}, {{1, 1, 1}, 0, 2, 1}};
    for (auto c : cases) {
        scene_player s;
        q3d_writer w;
        w.mesh_object("m", "", "", {4, 5, 6}, c.pivot);
        w.mesh_vertices("m", std::vector<q3d_vec>{{1, 2, 3}});
        ASSERT_EQ(walk_chunks(s, w.bytes()), "");
        scene_object& m = *s.objects.at(0);
        expect_vec(m.vertices.at(0).position, c.x, c.y, c.z);
        expect_vec(m.position, 4, 6, 5);
        expect_vec(m.pivot, c.pivot.x, c.pivot.z, c.pivot.y);
    }
}

TEST_F(q3d_load, MeshObjectHeader) {
    // "wood" matches the second material, while "missing" matches none and leaves the default
    // material null. Dummy kind 3 gives a bone with no vertices.
    scene.materials = {material{}, material{}};
    scene.materials[0].name = "stone";
    scene.materials[1].name = "wood";
    scene.material_count = 2;
    q3d_writer w;
    w.mesh_object("a", "root", "wood", {}, {});
    w.mesh_object("b", "", "missing", {}, {});
    w.dummy_object("d", 0, "a", {1, 2, 3}, {});
    w.dummy_object("bone", 3, "", {}, {});
    ASSERT_EQ(walk(w), "");
    EXPECT_EQ(object(0).kind, OBJECT_MESH);
    EXPECT_EQ(object(0).parent_name, "root");
    EXPECT_EQ(object(0).default_material, &scene.materials[1]);
    EXPECT_EQ(object(1).parent_name, "");
    EXPECT_EQ(object(1).default_material, nullptr);
    EXPECT_EQ(object(2).kind, OBJECT_DUMMY);
    EXPECT_EQ(object(2).parent_name, "a");
    expect_vec(object(2).position, 1, 3, 2);
    EXPECT_EQ(object(3).kind, OBJECT_BONE);
    EXPECT_TRUE(object(3).vertices.empty());
}

TEST_F(q3d_load, FacesAndMapping) {
    scene.materials = {material{}};
    scene.materials[0].name = "wood";
    scene.material_count = 1;
    q3d_writer w;
    // Id 7 appears twice and its first entry, "wood", is the one used; id 3 names a material that
    // does not exist.
    w.material_ids(std::vector<q3d_material_id>{{3, "nothing"}, {7, "wood"}, {7, "later"}});
    mesh(w, {std::begin(kTriangle), std::end(kTriangle)});
    // The fourth field is the face's smoothing group, 0x5 giving 5; the second face lists vertex 2
    // first.
    w.mesh_faces("m", std::vector<q3d_face>{{0, 1, 2, 0x5}, {2, 1, 0, 0}, {1, 2, 0, 0}});
    w.texture_vertices("m", std::vector<q3d_uv>{{0.25f, 0.75f}, {1, 0}});
    // A texture face holds three mapping indexes and a material id. Only two are given for three
    // faces, so the third face keeps mapping -1 and no material.
    w.texture_faces("m", std::vector<q3d_texture_face>{{0, 1, 0, 7}, {1, 1, 1, 3}});
    ASSERT_EQ(walk(w), "");
    scene_object& m = object(0);
    ASSERT_EQ(m.faces.size(), 3u);
    EXPECT_EQ(m.faces[0].vertices[0], &m.vertices[0]);
    EXPECT_EQ(m.faces[1].vertices[0], &m.vertices[2]);
    EXPECT_EQ(m.smoothing_groups, (std::vector<uint32_t>{5, 0, 0}));
    ASSERT_EQ(m.mapping.size(), 2u);
    EXPECT_FLOAT_EQ(m.mapping[0].u, 0.25f);
    // v is stored negated, so 0.75 in the file reads as -0.75.
    EXPECT_FLOAT_EQ(m.mapping[0].v, -0.75f);
    EXPECT_EQ(m.faces[0].mat, &scene.materials[0]);  // id 7 -> first entry "wood"
    EXPECT_EQ(m.faces[1].mat, nullptr);               // id 3 -> a name no material has
    EXPECT_EQ(m.faces[2].mat, nullptr);               // no texture face
    EXPECT_EQ(m.faces[0].mapping[1], 1);
    EXPECT_EQ(m.faces[2].mapping[0], -1);
}

TEST_F(q3d_load, GeometryFailures) {
    // Each case adds chunks after the triangle mesh m. The broken inputs are face indexes outside
    // 0..2, more texture faces than faces, texture indexes past the texture vertices or with none
    // loaded, vertex chunks after the chunks that index them, and counts that are negative or
    // cannot fit their payload.
    struct { void (*build)(q3d_writer&); const char* message; } cases[] = {
        {[](q3d_writer& w) { w.mesh_faces("m", std::vector<q3d_face>{{0, 1, 3, 0}}); }, "Lod error, NULL vertex reference"},
        {[](q3d_writer& w) { w.mesh_faces("m", std::vector<q3d_face>{{-1, 1, 2, 0}}); }, "Lod error, NULL vertex reference"},
        {[](q3d_writer& w) {
             w.mesh_faces("m", std::vector<q3d_face>{{0, 1, 2, 0}});
             w.texture_vertices("m", std::vector<q3d_uv>(3));
             w.texture_faces("m", std::vector<q3d_texture_face>(2));
         }, "2 texture faces for 1 faces"},
        {[](q3d_writer& w) {
             w.mesh_faces("m", std::vector<q3d_face>{{0, 1, 2, 0}});
             w.texture_vertices("m", std::vector<q3d_uv>(3));
             w.texture_faces("m", std::vector<q3d_texture_face>{{0, 3, 0, 0}});
         }, "missing texture vertex"},
        {[](q3d_writer& w) {
             w.mesh_faces("m", std::vector<q3d_face>{{0, 1, 2, 0}});
             w.texture_faces("m", std::vector<q3d_texture_face>{{0, 0, 0, 0}});
         }, "missing texture vertex"},
        {[](q3d_writer& w) {
             w.mesh_faces("m", std::vector<q3d_face>{{0, 1, 2, 0}});
             w.texture_vertices("m", std::vector<q3d_uv>(3));
             w.texture_faces("m", std::vector<q3d_texture_face>{{0, 1, 2, 0}});
             w.texture_vertices("m", std::vector<q3d_uv>(1));
         }, "texture vertices must come before"},
        {[](q3d_writer& w) {
             w.mesh_faces("m", std::vector<q3d_face>{{0, 1, 2, 0}});
             w.mesh_vertices("m", std::vector<q3d_vec>(3));
         }, "vertices must come before"},
        {[](q3d_writer& w) {
             w.begin_chunk(Q3D_MESH_VERTICES, "m");
             // Claims 1000 vertices but supplies one.
             w.put_i32(1000);
             w.put_vec({});
         }, "count 1000 does not fit the payload"},
        {[](q3d_writer& w) {
             w.begin_chunk(Q3D_MESH_FACES, "m");
             w.put_i32(-1);
         }, "negative count"},
        {[](q3d_writer& w) {
             w.begin_chunk(Q3D_OBJECT_POSITION_TRACK, "m");
             w.put_u8(Q3D_KEYS_TCB);
             w.put_i32(2);
             // Two TCB keys need 72 bytes, a 4-byte frame and eight floats each, so 71 is one byte
             // short.
             w.put_bytes(std::vector<uint8_t>(36 + 35));
         }, "count 2 does not fit the payload"},
    };
    for (const auto& c : cases) {
        scene_player s;
        q3d_writer w;
        mesh(w, {std::begin(kTriangle), std::end(kTriangle)});
        c.build(w);
        std::string result = walk_chunks(s, w.bytes());
        EXPECT_NE(result.find(c.message), std::string::npos) << c.message << " / got: " << result;
    }
}

TEST_F(q3d_load, MeshChunksForAnotherKindOrAnUnknownNameAreSkipped) {
    q3d_writer plain;
    plain.dummy_object("d", 0, "", {}, {});
    ASSERT_EQ(walk(plain), "");
    // The plain dummy's vertex and face counts are the baseline that any mesh chunk read into d
    // would change.
    const std::size_t vertices = object(0).vertices.size(), faces = object(0).faces.size();

    q3d_writer w;
    w.dummy_object("d", 0, "", {}, {});
    // These chunks name a dummy or nothing at all. Face indexes 5 to 7 would fail as null vertex
    // references if they were read.
    w.mesh_vertices("d", std::vector<q3d_vec>(7));
    w.mesh_vertices("nobody", std::vector<q3d_vec>(7));
    w.mesh_faces("d", std::vector<q3d_face>{{5, 6, 7, 0}});
    w.texture_vertices("d", std::vector<q3d_uv>(9));
    ASSERT_EQ(walk(w), "");
    EXPECT_EQ(object(0).vertices.size(), vertices);
    EXPECT_EQ(object(0).faces.size(), faces);
    EXPECT_TRUE(object(0).mapping.empty());
}

TEST_F(q3d_load, TablesRefuseEntriesBeyondTheirCapacity) {
    // Each table is filled to its limit, which loads, then one more entry is added to the same
    // writer, which fails. The messages pin the limits at 5000 objects, 20 cameras and 30 lights.
    struct { int fill; void (*add)(q3d_writer&, int); const char* message; } cases[] = {
        {MAX_OBJECTS, [](q3d_writer& w, int i) { w.dummy_object("o" + std::to_string(i), 0, "", {}, {}); }, "more than 5000 objects"},
        {MAX_CAMERAS, [](q3d_writer& w, int i) { w.camera("c" + std::to_string(i), {}); }, "more than 20 cameras"},
        {MAX_LIGHTS, [](q3d_writer& w, int i) { w.light("l" + std::to_string(i), 1, 1, 1, {}); }, "more than 30 lights"},
    };
    for (const auto& c : cases) {
        scene_player s;
        q3d_writer w;
        for (int i = 0; i < c.fill; ++i) c.add(w, i);
        EXPECT_EQ(walk_chunks(s, w.bytes()), "") << c.message;
        c.add(w, c.fill);
        EXPECT_NE(walk_chunks(s, w.bytes()).find(c.message), std::string::npos) << c.message;
    }
}

TEST_F(q3d_load, MaterialIdTableLimits) {
    // 600 ids with 79-character names is the most the table takes; a 601st id or an 80-character
    // name fails.
    std::vector<q3d_material_id> ids;
    for (int i = 0; i < 600; ++i) ids.push_back({i, std::string(79, 'n')});
    q3d_writer ok;
    ok.material_ids(ids);
    EXPECT_EQ(walk(ok), "");

    q3d_writer too_many;
    ids.push_back({600, "x"});
    too_many.material_ids(ids);
    EXPECT_NE(walk(too_many).find("more than 600 material ids"), std::string::npos);

    q3d_writer long_name;
    long_name.material_ids(std::vector<q3d_material_id>{{1, std::string(80, 'n')}});
    EXPECT_NE(walk(long_name).find("material name longer than 79 characters"), std::string::npos);
}

TEST_F(q3d_load, CamerasAndLights) {
    q3d_writer w;
    // The third value, 1.2, is halved into half_fov 0.6, and fov_tangent is its tangent.
    w.camera("c", {1.5f, 900.0f, 1.2f, 0.25f, {1, 2, 3}, {4, 5, 6}});
    // The track arrives before its light exists, so it is skipped and position_track keeps count
    // -1.
    w.vector_track(Q3D_LIGHT_POSITION_TRACK, "l", Q3D_KEYS_PLAIN, std::vector<q3d_vector_key>(1));  // before its light
    w.light("l", 1.0f, 0.5f, 0.0f, {7, 8, 9});
    ASSERT_EQ(walk(w), "");
    const scene_camera& c = scene.cameras.at(0);
    EXPECT_EQ(c.name, "c");
    EXPECT_FLOAT_EQ(c.near_distance, 1.5f);
    EXPECT_FLOAT_EQ(c.far_distance, 900.0f);
    EXPECT_FLOAT_EQ(c.half_fov, 0.6f);
    EXPECT_FLOAT_EQ(c.fov_tangent, std::tan(0.6f));
    EXPECT_FLOAT_EQ(c.roll, 0.25f);
    expect_vec(c.position, 1, 3, 2);
    expect_vec(c.target, 4, 6, 5);
    const omni_light& l = scene.lights.at(0);
    EXPECT_EQ(l.name, "l");
    // Colour components are scaled: 0.5 gives exactly half the value of 1.0, and 0 stays 0.
    EXPECT_EQ(l.red, 16646144.0f);
    EXPECT_EQ(l.green, 8323072.0f);
    EXPECT_EQ(l.blue, 0.0f);
    expect_vec(l.position, 7, 9, 8);
    EXPECT_EQ(l.position_track.count, -1);
}

TEST_F(q3d_load, VectorTrackKeyTypes) {
    q3d_vector_key key;
    key.frame = 4;
    key.value = {1, 2, 3};
    key.tcb = {0.1f, 0.2f, 0.3f, 0.4f, 0.5f};
    key.in_tangent = {4, 5, 6};
    key.out_tangent = {7, 8, 9};
    // Plain keys get tension 1 and no other TCB values, tangent keys read both tangents, and TCB
    // keys read all five values. Unknown type 9 gets flags 0 and zero TCB values, but its keys are
    // still read and the walk reaches the next camera.
    struct { uint8_t type; uint32_t flags; float tension, continuity, bias, ease_to, ease_from; bool tangents; } cases[] = {
        {Q3D_KEYS_PLAIN, TRACK_FLAT, 1, 0, 0, 0, 0, false},
        {Q3D_KEYS_TANGENTS, TRACK_TANGENTS, 0, 0, 0, 0, 0, true},
        {Q3D_KEYS_TCB, TRACK_TCB, 0.1f, 0.2f, 0.3f, 0.4f, 0.5f, false},
        {9, 0, 0, 0, 0, 0, 0, false},
    };
    for (auto c : cases) {
        scene_player s;
        q3d_writer w;
        w.camera("c", {});
        w.vector_track(Q3D_CAMERA_TARGET_TRACK, "c", c.type, std::vector<q3d_vector_key>{key, key});
        w.camera("after", {});
        ASSERT_EQ(walk_chunks(s, w.bytes()), "");
        ASSERT_EQ(s.cameras.size(), 2u) << int(c.type);  // the payload was read to its end
        const vector_track& t = s.cameras[0].target_track;
        ASSERT_EQ(t.count, 2);
        EXPECT_EQ(t.flags, c.flags);
        const vector_key& k = t.keys[1];
        EXPECT_EQ(k.frame, 4);
        expect_vec(k.value, 1, 3, 2);
        EXPECT_EQ(k.tension, c.tension);
        EXPECT_EQ(k.continuity, c.continuity);
        EXPECT_EQ(k.bias, c.bias);
        EXPECT_EQ(k.ease_to, c.ease_to);
        EXPECT_EQ(k.ease_from, c.ease_from);
        if (c.tangents) {
            expect_vec(k.tangent_in, 4, 6, 5);
            expect_vec(k.tangent_out, 7, 9, 8);
        }
    }
}

// material_tracks needs a slot for the glass material so its track has somewhere to go. The track
// for "nothing" matches no material and causes no failure.
TEST_F(q3d_load, FloatTracksScaleTheirValues) {
    scene.materials = {material{}};
    scene.materials[0].name = "glass";
    scene.material_count = 1;
    scene.material_tracks.resize(1);
    q3d_float_key key;
    key.frame = 2;
    key.value = 10.0f;
    key.in_tangent = 1.0f;
    key.out_tangent = 2.0f;
    q3d_writer w;
    w.camera("c", {});
    w.float_track(Q3D_CAMERA_FOV_TRACK, "c", Q3D_KEYS_PLAIN, std::vector<q3d_float_key>{key});
    w.float_track(Q3D_CAMERA_ROLL_TRACK, "c", Q3D_KEYS_TANGENTS, std::vector<q3d_float_key>{key});
    w.float_track(Q3D_MATERIAL_TRACK, "glass", Q3D_KEYS_TCB, std::vector<q3d_float_key>{key});
    w.float_track(Q3D_MATERIAL_TRACK, "nothing", Q3D_KEYS_TCB, std::vector<q3d_float_key>{key});
    ASSERT_EQ(walk(w), "");
    const scene_camera& c = scene.cameras.at(0);
    // FOV values are kept as given, and a plain key gets tension 1, as in vector tracks.
    EXPECT_EQ(c.fov_track.keys.at(0).value, 10.0f);
    EXPECT_EQ(c.fov_track.keys[0].tension, 1.0f);
    // Roll values and tangents are negated, 10 becoming -10. The material track's 10 becomes
    // 572.9578, which is 10 times 180 / pi.
    EXPECT_EQ(c.roll_track.keys.at(0).value, -10.0f);
    EXPECT_EQ(c.roll_track.keys[0].tangent_in, -1.0f);
    EXPECT_EQ(c.roll_track.keys[0].tangent_out, -2.0f);
    EXPECT_FLOAT_EQ(scene.material_tracks[0].keys.at(0).value, 572.9578f);
    EXPECT_EQ(scene.material_tracks[0].keys[0].frame, 2);
}

TEST_F(q3d_load, RotationTracksAccumulateAnglesOnRelativeTracksOnly) {
    std::vector<q3d_rotation_key> keys(3);
    for (int i = 0; i < 3; ++i) {
        keys[i].frame = 10 * i;
        keys[i].axis = {0, 0, 1};
        keys[i].angle = 0.5f;
        keys[i].tcb = {0.1f, 0.2f, 0.3f, 0.4f, 0.5f};
    }
    // Dummy kind 0 gives a relative track whose angles add up key by key: 0.5, 1.0, 1.5. Kind 1
    // sets flag 1 and keeps each key's own angle. Either way, w keeps the key's own 0.5.
    struct { int32_t dummy_kind; uint8_t type; uint32_t flags; float angles[3]; float tension; } cases[] = {
        {0, Q3D_KEYS_PLAIN, TRACK_RELATIVE, {0.5f, 1.0f, 1.5f}, 1.0f},
        {0, Q3D_KEYS_TCB, TRACK_RELATIVE | TRACK_TCB, {0.5f, 1.0f, 1.5f}, 0.1f},
        {1, Q3D_KEYS_TANGENTS, 1 | TRACK_TANGENTS, {0.5f, 0.5f, 0.5f}, 0.0f},
        {1, Q3D_KEYS_PLAIN, 1, {0.5f, 0.5f, 0.5f}, 1.0f},
    };
    for (auto c : cases) {
        scene_player s;
        q3d_writer w;
        w.dummy_object("o", c.dummy_kind, "", {}, {});
        w.rotation_track(Q3D_OBJECT_ROTATION_TRACK, "o", c.type, keys);
        ASSERT_EQ(walk_chunks(s, w.bytes()), "");
        const rotation_track& t = s.objects.at(0)->rot_track;
        ASSERT_EQ(t.count, 3);
        EXPECT_EQ(t.flags, c.flags);
        for (int i = 0; i < 3; ++i) EXPECT_FLOAT_EQ(t.keys[i].angle, c.angles[i]) << i;
        EXPECT_EQ(t.keys[2].tension, c.tension);
        EXPECT_EQ(t.keys[2].frame, 20);
        // axis exchanged into the quaternion's vector part, angle in w until prepare
        EXPECT_EQ(t.keys[2].rotation.y, 1.0f);
        EXPECT_EQ(t.keys[2].rotation.z, 0.0f);
        EXPECT_EQ(t.keys[2].rotation.w, 0.5f);
    }
}

TEST_F(q3d_load, TracksForDummyNamesAndUnknownThingsAreIgnored) {
    // Tracks for $$$DUMMY and for object, camera and light names that do not exist are skipped
    // without failure, so the dummy's position track stays at count -1.
    std::vector<q3d_vector_key> one(1);
    q3d_writer w;
    w.dummy_object("$$$DUMMY", 0, "", {}, {});
    w.vector_track(Q3D_OBJECT_POSITION_TRACK, "$$$DUMMY", Q3D_KEYS_PLAIN, one);
    w.vector_track(Q3D_OBJECT_SCALE_TRACK, "ghost", Q3D_KEYS_PLAIN, one);
    w.vector_track(Q3D_CAMERA_POSITION_TRACK, "ghost", Q3D_KEYS_PLAIN, one);
    w.vector_track(Q3D_LIGHT_COLOUR_TRACK, "ghost", Q3D_KEYS_PLAIN, one);
    ASSERT_EQ(walk(w), "");
    EXPECT_EQ(object(0).pos_track.count, -1);
}

TEST_F(q3d_load, PhysiqueBindsVerticesToBones) {
    q3d_writer w;
    w.dummy_object("bone", 1, "", {}, {});
    mesh(w, {std::begin(kTriangle), std::end(kTriangle)});
    // Each physique vertex gives an offset and a bone name, and "nobody" and $$$DUMMY bind to
    // nothing. Mode 0 is accepted; BindingFailures shows that 1 is refused.
    w.physique("m", 0, std::vector<q3d_physique_vertex>{{{1, 2, 3}, "bone"}, {{}, "nobody"}, {{}, "$$$DUMMY"}});
    ASSERT_EQ(walk(w), "");
    scene_object& bone = object(0);
    scene_object& m = object(1);
    ASSERT_EQ(m.rigid_links.size(), 3u);
    // Links hold pointers to the bone's world and rotation fields, not copies of them.
    EXPECT_EQ(m.rigid_links[0].world, &bone.world);
    EXPECT_EQ(m.rigid_links[0].rotation, &bone.rotation);
    EXPECT_EQ(m.rigid_links[1].world, nullptr);
    EXPECT_EQ(m.rigid_links[2].world, nullptr);
    // The offset {1, 2, 3} is stored, with Y and Z exchanged, in the first vertex's view.
    expect_vec(m.vertices[0].view, 1, 3, 2);
    EXPECT_TRUE(m.has_skin());
}

TEST_F(q3d_load, SkinKeepsWeightsClosedByTheEndPair) {
    q3d_writer w;
    mesh(w, {std::begin(kTriangle), std::end(kTriangle)});
    const std::string bones[] = {"b0", "b1"};
    // Vertex 0 has no weights, vertex 1 has two and vertex 2 has one. Each list gains a closing
    // pair of bone 0 and weight -1e10, so vertex 0 ends with only that pair and vertex 1 with
    // three entries.
    const std::vector<q3d_skin_weight> weights[] = {{}, {{1, 0.25f}, {0, 0.75f}}, {{1, 1.0f}}};
    w.skin("m", bones, weights);
    ASSERT_EQ(walk(w), "");
    scene_object& m = object(0);
    EXPECT_EQ(m.skin_bone_names, (std::vector<std::string>{"b0", "b1"}));
    ASSERT_EQ(m.skin_weights.size(), 3u);
    ASSERT_EQ(m.skin_weights[0].size(), 1u);
    EXPECT_EQ(m.skin_weights[0][0].bone, 0);
    EXPECT_EQ(m.skin_weights[0][0].weight, -10000000000.0f);
    ASSERT_EQ(m.skin_weights[1].size(), 3u);
    EXPECT_EQ(m.skin_weights[1][0].bone, 1);
    EXPECT_EQ(m.skin_weights[1][1].weight, 0.75f);
    EXPECT_EQ(m.skin_weights[1][2].weight, -10000000000.0f);
}

TEST_F(q3d_load, BindingFailures) {
    const std::string bones[] = {"b0"};
    // Mode 1 is refused, and physique and skin vertex counts must equal the mesh's three. Bone
    // names may have at most 135 characters for physique and 29 for skin. A weight's bone index
    // must fall within the bone list, so index 1 with one bone fails.
    struct { void (*build)(q3d_writer&, std::span<const std::string>); const char* message; } cases[] = {
        {[](q3d_writer& w, std::span<const std::string>) { w.physique("m", 1, std::vector<q3d_physique_vertex>(3)); },
         "Physic load setting: BLEND deformation is not supported (only RIGID pls)"},
        {[](q3d_writer& w, std::span<const std::string>) { w.physique("m", 0, std::vector<q3d_physique_vertex>(2)); },
         "Physic load setting: missmatch in vertex3D number"},
        {[](q3d_writer& w, std::span<const std::string>) {
             w.physique("m", 0, std::vector<q3d_physique_vertex>{{{}, std::string(136, 'b')}, {}, {}});
         }, "Physique bone name longer than 135 characters"},
        {[](q3d_writer& w, std::span<const std::string> b) { w.skin("m", b, std::vector<std::vector<q3d_skin_weight>>(4)); },
         "Skin load setting: missmatch in vertex3D number"},
        {[](q3d_writer& w, std::span<const std::string> b) {
             w.skin("m", b, std::vector<std::vector<q3d_skin_weight>>{{{1, 1.0f}}, {}, {}});
         }, "a weight names a bone outside the bone list"},
        {[](q3d_writer& w, std::span<const std::string>) {
             const std::string long_name[] = {std::string(30, 'b')};
             w.skin("m", long_name, std::vector<std::vector<q3d_skin_weight>>(3));
         }, "Skin bone name longer than 29 characters"},
    };
    for (const auto& c : cases) {
        scene_player s;
        q3d_writer w;
        mesh(w, {std::begin(kTriangle), std::end(kTriangle)});
        c.build(w, std::span<const std::string>(bones));
        std::string result = walk_chunks(s, w.bytes());
        EXPECT_NE(result.find(c.message), std::string::npos) << c.message << " / got: " << result;
    }
}

TEST_F(q3d_load, FrameRangeFailures) {
    q3d_writer w;
    // A frame range that ends at 9, before its start at 10, fails.
    w.frame_range(10, 9);
    EXPECT_NE(walk(w).find("ends before it starts"), std::string::npos);
}
