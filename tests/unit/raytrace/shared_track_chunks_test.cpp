// The track chunks a Q3D file and a RAY file share go through one reader: each chunk type fills the
// same track in both scenes, and a malformed one is refused in both with the same reason.
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "engine3d/scene_player.h"
#include "formats/q3d_chunks.h"
#include "formats/q3d_loader.h"
#include "raytrace/ray_scene.h"
#include "raytrace/ray_scene_file.h"
#include "raytrace/ray_writer.h"

namespace {

// owner says which of the things named n, c and l a chunk's track belongs to. key_kind picks the
// writer call and the plain key size.
enum track_owner { owner_node, owner_camera, owner_light };
enum key_kind { vector_keys, float_keys, rotation_keys };

// The keys one track holds, found the same way in either scene.
using track_keys = std::function<int32_t(scene_node&, scene_camera&, omni_light&)>;

// type is the chunk id written, and name is the thing the chunk targets. count reads the key count
// of the track that chunk should fill, from either scene.
struct track_chunk {
    int32_t type;
    const char* name;
    track_owner owner;
    key_kind keys;
    track_keys count;
};

// Both scenes expose a scene_node, a scene_camera and an omni_light, so each lambda reads the same
// track from either, ignoring the two owners it does not need.
const track_chunk kTrackChunks[] = {
    {Q3D_OBJECT_POSITION_TRACK, "n", owner_node, vector_keys,
     [](scene_node& n, scene_camera&, omni_light&) { return n.pos_track.count; }},
    {Q3D_OBJECT_ROTATION_TRACK, "n", owner_node, rotation_keys,
     [](scene_node& n, scene_camera&, omni_light&) { return n.rot_track.count; }},
    {Q3D_OBJECT_SCALE_TRACK, "n", owner_node, vector_keys,
     [](scene_node& n, scene_camera&, omni_light&) { return n.scale_track.count; }},
    {Q3D_CAMERA_FOV_TRACK, "c", owner_camera, float_keys,
     [](scene_node&, scene_camera& c, omni_light&) { return c.fov_track.count; }},
    {Q3D_CAMERA_ROLL_TRACK, "c", owner_camera, float_keys,
     [](scene_node&, scene_camera& c, omni_light&) { return c.roll_track.count; }},
    {Q3D_CAMERA_POSITION_TRACK, "c", owner_camera, vector_keys,
     [](scene_node&, scene_camera& c, omni_light&) { return c.position_track.count; }},
    {Q3D_CAMERA_TARGET_TRACK, "c", owner_camera, vector_keys,
     [](scene_node&, scene_camera& c, omni_light&) { return c.target_track.count; }},
    {Q3D_LIGHT_COLOUR_TRACK, "l", owner_light, vector_keys,
     [](scene_node&, scene_camera&, omni_light& l) { return l.colour_track.count; }},
    {Q3D_LIGHT_POSITION_TRACK, "l", owner_light, vector_keys,
     [](scene_node&, scene_camera&, omni_light& l) { return l.position_track.count; }},
};

// How many of the tracks a chunk could fill hold keys (a track without keys counts below 1).
int tracks_with_keys(scene_node& n, scene_camera& c, omni_light& l) {
    int filled = 0;
    // EachTypeFillsTheSameTrackInBothFiles expects exactly 1 here: the chunk's own track filled
    // and no other.
    for (const track_chunk& t : kTrackChunks) filled += t.count(n, c, l) > 0 ? 1 : 0;
    return filled;
}

// The things the tracks name, as each file holds them; the track chunk is written after them.
std::vector<uint8_t> q3d_file(const std::function<void(q3d_writer&)>& track) {
    // The node is a dummy object here and a sphere in the RAY file, both at (1, 2, 3), so that in
    // both scenes it is objects[0].
    q3d_writer w;
    w.dummy_object("n", 0, "", {1, 2, 3}, {});
    w.camera("c", {});
    w.light("l", 1, 1, 1, {});
    track(w);
    return w.bytes();
}

std::vector<uint8_t> ray_file(const std::function<void(q3d_writer&)>& track) {
    ray_writer w;
    w.sphere("n", {"", "", {1, 2, 3}, {}}, 1.0f);
    w.camera("c", {});
    w.light("l", 1, 1, 1, {});
    // A ray_writer binds to the q3d_writer& the callback takes, so one track-writing function
    // serves both files.
    track(w);
    return w.bytes();
}

// Two plain keys of the chunk's kind.
void write_good_track(q3d_writer& w, const track_chunk& t) {
    // vector(2) value-initializes both keys, so key 0 stays at its defaults and key 1 is set at
    // frame 10. Each track should then count 2 keys.
    switch (t.keys) {
    case vector_keys: {
        std::vector<q3d_vector_key> keys(2);
        keys[1].frame = 10;
        keys[1].value = {4, 5, 6};
        w.vector_track(t.type, t.name, Q3D_KEYS_PLAIN, keys);
        break;
    }
    case float_keys: {
        std::vector<q3d_float_key> keys(2);
        keys[1].frame = 10;
        keys[1].value = 0.5f;
        w.float_track(t.type, t.name, Q3D_KEYS_PLAIN, keys);
        break;
    }
    case rotation_keys: {
        std::vector<q3d_rotation_key> keys(2);
        keys[1].frame = 10;
        keys[1].axis = {0, 0, 1};
        keys[1].angle = 0.5f;
        w.rotation_track(t.type, t.name, Q3D_KEYS_PLAIN, keys);
        break;
    }
    }
}

// The bytes of one plain key of the chunk's kind: frame and value.
std::size_t plain_key_bytes(key_kind k) { return k == float_keys ? 8 : k == vector_keys ? 16 : 20; }

// write starts the chunk and writes only a broken payload. reason is the text both loaders'
// messages must end with.
struct malformed {
    const char* what;
    std::function<void(q3d_writer&, const track_chunk&)> write;
    std::string reason;
};

// The last case writes one whole key plus 4 bytes. For float keys that is 8 + 4 = 12 bytes where
// two keys need 16, so the count is refused before any key is read.
const malformed kMalformed[] = {
    {"a payload of the key type alone",
     [](q3d_writer& w, const track_chunk& t) {
         w.begin_chunk(t.type, t.name);
         w.put_u8(Q3D_KEYS_PLAIN);
     },
     "payload ends early"},
    {"a key count larger than the file",
     [](q3d_writer& w, const track_chunk& t) {
         w.begin_chunk(t.type, t.name);
         w.put_u8(Q3D_KEYS_PLAIN);
         w.put_i32(INT32_MAX);
     },
     "count 2147483647 does not fit the payload"},
    {"a negative key count",
     [](q3d_writer& w, const track_chunk& t) {
         w.begin_chunk(t.type, t.name);
         w.put_u8(Q3D_KEYS_PLAIN);
         w.put_i32(-1);
     },
     "negative count -1"},
    {"a track cut in its second key",
     [](q3d_writer& w, const track_chunk& t) {
         w.begin_chunk(t.type, t.name);
         w.put_u8(Q3D_KEYS_PLAIN);
         w.put_i32(2);
         for (std::size_t i = 0; i < plain_key_bytes(t.keys) + 4; ++i) w.put_u8(0);
     },
     "count 2 does not fit the payload"},
};

}  // namespace

// Both loaders must accept the file, and the chunk's track must hold its 2 keys in each scene.
TEST(shared_track_chunks, EachTypeFillsTheSameTrackInBothFiles) {
    for (const track_chunk& t : kTrackChunks) {
        SCOPED_TRACE(t.type);
        const auto track = [&](q3d_writer& w) { write_good_track(w, t); };

        scene_player q3d;
        ASSERT_EQ(walk_chunks(q3d, q3d_file(track)), "");
        // at() throws on an empty list rather than reading past it, and gtest reports the throw as
        // a failure.
        scene_node& q3d_node = *q3d.objects.at(0);
        EXPECT_EQ(t.count(q3d_node, q3d.cameras.at(0), q3d.lights.at(0)), 2);
        EXPECT_EQ(tracks_with_keys(q3d_node, q3d.cameras.at(0), q3d.lights.at(0)), 1);

        ray_scene ray;
        ASSERT_EQ(walk_ray_chunks(ray, ray_file(track)), "");
        scene_node& ray_node = *ray.objects.at(0);
        EXPECT_EQ(t.count(ray_node, ray.cameras.at(0), ray.lights.at(0)), 2);
        EXPECT_EQ(tracks_with_keys(ray_node, ray.cameras.at(0), ray.lights.at(0)), 1);
    }
}

// Every chunk type meets every malformed payload: 9 × 4 cases. Only the start and the end of each
// message are compared.
TEST(shared_track_chunks, MalformedTracksAreRefusedAlikeByBothLoaders) {
    for (const track_chunk& t : kTrackChunks) {
        for (const malformed& m : kMalformed) {
            SCOPED_TRACE(std::to_string(t.type) + ": " + m.what);
            const auto track = [&](q3d_writer& w) { m.write(w, t); };
            // For the node's position track, this reads: chunk <type> "n".
            const std::string chunk = "chunk " + std::to_string(t.type) + " \"" + t.name + "\"";

            scene_player q3d;
            const std::string q3d_message = walk_chunks(q3d, q3d_file(track));
            // rfind from position 0 can only match at index 0, so a result of 0 means the message
            // starts with the prefix.
            EXPECT_EQ(q3d_message.rfind("Q3D loader: " + chunk, 0), 0u) << q3d_message;
            EXPECT_TRUE(q3d_message.ends_with(": " + m.reason)) << q3d_message;

            ray_scene ray;
            const std::string ray_message = walk_ray_chunks(ray, ray_file(track));
            EXPECT_EQ(ray_message.rfind("RAY loader: " + chunk, 0), 0u) << ray_message;
            EXPECT_TRUE(ray_message.ends_with(": " + m.reason)) << ray_message;
        }
    }
}
