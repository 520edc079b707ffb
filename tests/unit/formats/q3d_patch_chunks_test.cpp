// Patch object chunks, their point tracks and the patch script: the loader reads back what the writer
// wrote, refuses malformed patches with a message naming the chunk, and load_scene runs the script.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "support/failure_text.h"
#include "engine3d/mesh_object.h"
#include "engine3d/patch_object.h"
#include "engine3d/scene_player.h"
#include "formats/patch_script.h"
#include "formats/q3d_deform_records.h"
#include "formats/q3d_loader.h"
#include "formats/q3d_writer.h"
#include "scene_files.h"

using namespace scene_files;

namespace {

// One patch over four vertices and twelve handles: corners 0..3, edges 0..7, interior 8..11.
q3d_patch one_patch(bool textured) {
    q3d_patch p;
    p.pivot = {1, 2, 3};
    // Vertex i is (i, 0, 10 + i) in the file, so after the loader's y/z exchange vertex 2 reads
    // back with y 12 and z 0.
    for (int i = 0; i < 4; ++i) p.vertices.push_back({float(i), 0, float(10 + i)});
    // Handle i has only y = i, which the exchange moves to z, so handle 5 reads back with z 5.
    for (int i = 0; i < 12; ++i) p.handles.push_back({0, float(i), 0});
    q3d_patch_record r;
    for (int i = 0; i < 4; ++i) r.corners[i] = i;
    // Edges are stored reversed (7 - i), so edges[0] reading back as 7 shows the loader keeps the
    // file's order.
    for (int i = 0; i < 8; ++i) r.edges[i] = 7 - i;
    for (int i = 0; i < 4; ++i) r.interior[i] = 8 + i;
    if (textured) {
        p.texture_vertices = {{0, 0}, {0, 1}, {1, 1}, {0.25f, 0.75f}};
        // Texture indices run 3 - i, so texture[0] is 3; untextured records read back with -1
        // there.
        for (int i = 0; i < 4; ++i) r.texture[i] = 3 - i;
    }
    p.patches.push_back(r);
    return p;
}

// Returns object i of the scene as a patch_object; at() throws past the end, and an object of
// another kind records a test failure.
patch_object& patch_at(scene_player& s, size_t i) {
    auto* p = dynamic_cast<patch_object*>(s.objects.at(i).get());
    EXPECT_NE(p, nullptr);
    return *p;
}

TEST(PatchChunks, ObjectReadsBackAsWritten) {
    for (bool textured : {false, true}) {
        SCOPED_TRACE(textured);
        scene_player s;
        // The material named in patch_object must be in the scene before the walk, so that the
        // patch's default material resolves to it.
        s.materials.emplace_back().name = "cloth";
        s.material_count = 1;
        q3d_writer w;
        // The dummy comes first, so the patch is object 1 and its parent name refers to an earlier
        // object.
        w.dummy_object("pole", 0, "", {}, {});
        w.patch_object("flag", "pole", "cloth", one_patch(textured));
        w.end();
        // walk_chunks returns the failure text, which is empty when every chunk was accepted.
        ASSERT_EQ(walk_chunks(s, w.bytes()), "");
        patch_object& p = patch_at(s, 1);
        EXPECT_EQ(p.kind, OBJECT_PATCH);
        EXPECT_EQ(p.name, "flag");
        EXPECT_EQ(p.parent_name, "pole");
        EXPECT_EQ(p.default_material, &s.materials[0]);
        // The pivot stays as the file gives it; points get the y/z exchange.
        EXPECT_EQ(p.pivot.x, 1.0f);
        EXPECT_EQ(p.pivot.y, 2.0f);
        EXPECT_EQ(p.pivot.z, 3.0f);
        ASSERT_EQ(p.patch_vertices.size(), 4u);
        EXPECT_EQ(p.patch_vertices[2].y, 12.0f);
        EXPECT_EQ(p.patch_vertices[2].z, 0.0f);
        ASSERT_EQ(p.handles.size(), 12u);
        EXPECT_EQ(p.handles[5].z, 5.0f);
        EXPECT_EQ(p.vertex_tracks.size(), 4u);
        EXPECT_EQ(p.handle_tracks.size(), 12u);
        // A point that no track chunk names has count -1.
        EXPECT_EQ(p.vertex_tracks[0].count, -1);
        ASSERT_EQ(p.patches.size(), 1u);
        const patch_record& r = p.patches[0];
        EXPECT_EQ(r.corners[3], 3);
        EXPECT_EQ(r.edges[0], 7);
        EXPECT_EQ(r.interior[3], 11);
        if (textured) {
            ASSERT_EQ(p.texture_vertices.size(), 4u);
            EXPECT_EQ(p.texture_vertices[3].u, 0.25f);
            // The file's v of 0.75 reads back negated.
            EXPECT_EQ(p.texture_vertices[3].v, -0.75f);
            EXPECT_EQ(r.texture[0], 3);
        } else {
            EXPECT_TRUE(p.texture_vertices.empty());
            EXPECT_EQ(r.texture[0], -1);
        }
    }
}

TEST(PatchChunks, RecordsAre17Or21Integers) {
    q3d_writer plain, textured;
    plain.patch_object("p", "", "", one_patch(false));
    textured.patch_object("p", "", "", one_patch(true));
    // Header: two flags, pivot, four counts; points: 16 vertices and handles, 4 texture vertices.
    const size_t chunk_head = 4 + 2 + 4;
    EXPECT_EQ(plain.bytes().size(), chunk_head + 8 + 12 + 16 + 16 * 12 + 17 * 4);
    EXPECT_EQ(textured.bytes().size(), chunk_head + 8 + 12 + 16 + 16 * 12 + 4 * 8 + 21 * 4);
}

TEST(PatchChunks, PointTracksFillTheIndexedVertexOrHandle) {
    scene_player s;
    q3d_writer w;
    w.patch_object("p", "", "", one_patch(false));
    q3d_vector_key k1, k2;
    k1.frame = 0;
    k1.value = {1, 2, 3};
    k2.frame = 30;
    k2.value = {4, 5, 6};
    k2.tcb.tension = 0.5f;
    // Vertex 2 gets TCB keys, the second carrying tension 0.5; handle 11 below gets plain keys.
    w.patch_track(Q3D_PATCH_VERTEX_TRACK, "p", 2, Q3D_KEYS_TCB, std::vector<q3d_vector_key>{k1, k2});
    w.patch_track(Q3D_PATCH_HANDLE_TRACK, "p", 11, Q3D_KEYS_PLAIN, std::vector<q3d_vector_key>{k2});
    // A track naming no object is passed over, because the walk below still has to return no
    // message.
    w.patch_track(Q3D_PATCH_HANDLE_TRACK, "nobody", 0, Q3D_KEYS_PLAIN, std::vector<q3d_vector_key>{k2});
    w.end();
    ASSERT_EQ(walk_chunks(s, w.bytes()), "");
    patch_object& p = patch_at(s, 0);
    const vector_track& v = p.vertex_tracks[2];
    ASSERT_EQ(v.count, 2);
    EXPECT_EQ(v.flags, 0u) << "no flag is set";
    EXPECT_EQ(v.keys[1].frame, 30);
    EXPECT_EQ(v.keys[1].value.y, 6.0f);
    EXPECT_EQ(v.keys[1].tension, 0.5f);
    const vector_track& h = p.handle_tracks[11];
    ASSERT_EQ(h.count, 1);
    EXPECT_EQ(h.keys[0].tension, 0.0f) << "keys without parameters get them 0";
    EXPECT_EQ(p.handle_tracks[10].count, -1);
}

// Each case edits a valid patch and gives text that the loader's message must contain.
struct malformed_patch {
    const char* what;
    void (*edit)(q3d_patch&);
    const char* message;
};

// Messages are matched as substrings, so most cases give only the tail naming the bad index and
// the size of its table.
const malformed_patch malformed[] = {
    {"a three-sided patch", [](q3d_patch& p) { p.patches[0].kind = 1; }, "Load Q3D error: trovata una patch non quadrata"},
    {"a corner beyond the vertices", [](q3d_patch& p) { p.patches[0].corners[2] = 4; }, "patch 0 names vertex 4 of 4"},
    {"a negative corner", [](q3d_patch& p) { p.patches[0].corners[0] = -1; }, "patch 0 names vertex -1 of 4"},
    {"an edge beyond the handles", [](q3d_patch& p) { p.patches[0].edges[7] = 12; }, "patch 0 names handle 12 of 12"},
    {"an interior handle beyond the handles", [](q3d_patch& p) { p.patches[0].interior[1] = 99; }, "names handle 99 of 12"},
    {"a texture vertex beyond the table",
     [](q3d_patch& p) {
         // An untextured patch has no texture table, so two zero entries are added and index 2
         // lands one past them.
         p.texture_vertices.resize(2);
         p.patches[0].texture[3] = 2;
     },
     "names texture vertex 2 of 2"},
    {"more patches than the payload holds",
     [](q3d_patch& p) { p.patches.clear(); },  // the count is then patched below
     "does not fit the payload"},
};

TEST(PatchChunks, MalformedPatchesAreRefusedWithAMessage) {
    for (const malformed_patch& c : malformed) {
        SCOPED_TRACE(c.what);
        q3d_patch patch = one_patch(false);
        c.edit(patch);
        q3d_writer w;
        w.patch_object("p", "", "", patch);
        std::vector<uint8_t> bytes = w.bytes();
        // Integers are little-endian, so this sets the low byte of the chunk's last four-byte
        // field; only the case that cleared the patches gets this edit.
        if (patch.patches.empty()) bytes[bytes.size() - 4] = 9;  // patch count 9, no records
        scene_player s;
        const std::string message = walk_chunks(s, bytes);
        EXPECT_NE(message.find(c.message), std::string::npos) << message;
    }
}

TEST(PatchChunks, TrackIndicesOutsideThePointsAreRefused) {
    // Each index is the first one out of range: 4 for four vertices, 12 for twelve handles, and -1
    // below zero.
    for (auto [type, index] : {std::pair{Q3D_PATCH_VERTEX_TRACK, 4}, std::pair{Q3D_PATCH_HANDLE_TRACK, 12},
                               std::pair{Q3D_PATCH_VERTEX_TRACK, -1}}) {
        q3d_writer w;
        w.patch_object("p", "", "", one_patch(false));
        w.patch_track(type, "p", index, Q3D_KEYS_PLAIN, std::vector<q3d_vector_key>(1));
        scene_player s;
        const std::string message = walk_chunks(s, w.bytes());
        // The message names the chunk by its type number and by the quoted object name.
        EXPECT_NE(message.find("chunk " + std::to_string(type) + " \"p\""), std::string::npos) << message;
        EXPECT_NE(message.find(std::to_string(index) + " of a patch object with"), std::string::npos) << message;
    }
}

// The patch script on patch objects among other kinds.
struct patch_script : testing::Test {
    std::string folder = test_folder();
    scene_player scene;

    void SetUp() override {
        // Objects 0 and 2 are patches with a mesh between them, so the script has to find patches
        // by name and skip other kinds.
        for (const char* name : {"p1", "mesh", "p2"}) {
            std::unique_ptr<scene_object> o;
            if (std::string(name) == "mesh")
                o = std::make_unique<mesh_object>();
            else
                o = std::make_unique<patch_object>();
            o->name = name;
            scene.objects.push_back(std::move(o));
        }
    }
    patch_object& patch(size_t i) { return patch_at(scene, i); }
    // Writes the text as scene.QXO in the test's folder, loads it into the fixture's scene and
    // returns the failure.
    load_failure try_run(const std::string& text) {
        const std::string path = folder + "/scene.QXO";
        write_text(path, text);
        return load_patch_script(path.c_str(), scene);
    }
    void run(const std::string& text) { EXPECT_EQ(try_run(text).message, "") << text; }
};

TEST_F(patch_script, SetsStepsAndSwapNormals) {
    // The last three entries name a mesh, a missing object and a non-patch block word; none of
    // them is an error, and none touches p1's steps.
    run("patch \"p2\" { u_steps = \"8,5\"; v_steps = \"3\"; swap_normals = \"ON\"; }\n"
        "patch \"p1\" { swap_normals = \"on\"; }\n"
        "patch \"mesh\" { u_steps = \"9\"; }\n"
        "patch \"nobody\" { u_steps = \"9\"; }\n"
        "dummy \"p1\" { u_steps = \"9\"; }\n");
    // The comma is a decimal separator, so "8,5" is 8.5, while columns() gives 8.
    EXPECT_EQ(patch(2).u_steps, 8.5f);
    EXPECT_EQ(patch(2).columns(), 8);
    EXPECT_EQ(patch(2).v_steps, 3.0f);
    EXPECT_EQ(patch(2).swap_normals, 1);
    EXPECT_EQ(patch(0).swap_normals, 0) << "keywords are matched exactly";
    // Steps that the script leaves unset stay 5.
    EXPECT_EQ(patch(0).u_steps, 5.0f);
    EXPECT_EQ(patch(0).v_steps, 5.0f);
}

TEST_F(patch_script, StepsOutsideTheirRangeAreFatal) {
    // Values 1 and 101 fail while 3, 5, 7 and 8.5 are accepted in these tests, so accepted steps
    // lie between those bounds; a non-number fails too.
    for (const char* value : {"1", "0", "-4", "101", "lots"}) {
        SCOPED_TRACE(value);
        EXPECT_TRUE(fails_with(try_run(std::string("patch \"p1\" { v_steps = \"") + value + "\"; }"), "QXO script loader error: v_steps of \"p1\" is"));
    }
}

TEST(PatchScriptScene, LoadSceneRunsThePatchScriptAfterTheBinaryFile) {
    const std::string base = test_folder() + "/patches";
    q3d_writer w;
    w.patch_object("canopy", "", "", one_patch(false));
    w.end();
    ASSERT_TRUE(w.save((base + ".Q3D").c_str()));
    write_text(base + ".QXO", "patch \"canopy\" { u_steps = \"7\"; }");
    scene_player scene;
    // load_scene takes the base path without extension and applies the .QXO script after reading
    // the .Q3D file, so u_steps 7 replaces the default 5.
    EXPECT_EQ(failure_text(load_scene(scene, base.c_str())), "");
    EXPECT_EQ(patch_at(scene, 0).u_steps, 7.0f);
}

}  // namespace
