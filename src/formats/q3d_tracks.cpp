/*
 * Decodes the key tracks of a chunk. Each reader takes the key type byte and reads a count,
 * checked against the per-key byte size that type implies. It then replaces the track's keys with
 * default keys, fills frame, value and the type's parameters, and sets count last. The rotation
 * reader also keeps a running angle sum, and the patch reader handles a shorter layout with no
 * tangents and no flag.
 */
#include "formats/q3d_tracks.h"

#include "formats/q3d_chunks.h"
#include "formats/q3d_payload.h"

namespace {

// Bytes of one key after frame and value, by key type.
std::size_t extra_bytes(uint8_t key_type, std::size_t tangent_bytes) {
    // TCB keys carry five floats, tangent keys an in and an out tangent, and any other type
    // nothing. A vector tangent key is therefore 4 + 12 + 24 = 40 bytes and a float one 4 + 4 + 8
    // = 16.
    switch (key_type) {
    case Q3D_KEYS_TCB: return 5 * 4;
    case Q3D_KEYS_TANGENTS: return 2 * tangent_bytes;
    default: return 0;
    }
}

// The file's order is tension, continuity, bias, ease to, ease from.
void read_tcb(q3d_payload& in, track_key& key) {
    key.tension = in.f32();
    key.continuity = in.f32();
    key.bias = in.f32();
    key.ease_to = in.f32();
    key.ease_from = in.f32();
}

uint32_t flag_of(uint8_t key_type) {
    switch (key_type) {
    case Q3D_KEYS_PLAIN: return TRACK_FLAT;
    case Q3D_KEYS_TANGENTS: return TRACK_TANGENTS;
    case Q3D_KEYS_TCB: return TRACK_TCB;
    // An unknown key type sets no flag, and since extra_bytes gives 0 for it, its keys are read as
    // frame and value only.
    default: return 0;
    }
}

// Plain keys carry no parameters: tension 1 makes their computed tangents zero.
void read_parameters(q3d_payload& in, uint8_t key_type, track_key& key) {
    if (key_type == Q3D_KEYS_TCB) read_tcb(in, key);
    if (key_type == Q3D_KEYS_PLAIN) key.tension = 1.0f;
}

}  // namespace

void read_vector_track(q3d_payload& in, vector_track& track) {
    const uint8_t key_type = in.u8();
    const int32_t n = in.count(4 + 12 + extra_bytes(key_type, 12));
    track.flags = flag_of(key_type);
    track.keys.assign(static_cast<std::size_t>(n), vector_key{});
    for (vector_key& key : track.keys) {
        key.frame = in.i32();
        key.value = in.vec();
        read_parameters(in, key_type, key);
        if (key_type == Q3D_KEYS_TANGENTS) {
            key.tangent_in = in.vec();
            key.tangent_out = in.vec();
        }
    }
    track.count = n;
}

void read_float_track(q3d_payload& in, float_track& track, float value_scale) {
    const uint8_t key_type = in.u8();
    const int32_t n = in.count(4 + 4 + extra_bytes(key_type, 4));
    track.flags = flag_of(key_type);
    track.keys.assign(static_cast<std::size_t>(n), float_key{});
    for (float_key& key : track.keys) {
        key.frame = in.i32();
        key.value = in.f32() * value_scale;
        read_parameters(in, key_type, key);
        if (key_type == Q3D_KEYS_TANGENTS) {
            // File tangents describe the same curve as the values, so they take the same scale.
            key.tangent_in = in.f32() * value_scale;
            key.tangent_out = in.f32() * value_scale;
        }
    }
    track.count = n;
}

void read_rotation_track(q3d_payload& in, rotation_track& track) {
    const uint8_t key_type = in.u8();
    // Rotation keys hold no tangents in the file, even for the tangent type: a TCB key is 40
    // bytes, any other 20.
    const int32_t n = in.count(4 + 12 + 4 + (key_type == Q3D_KEYS_TCB ? 20 : 0));
    // Flags are ORed in, so whatever the caller set stays, TRACK_RELATIVE included.
    if (key_type == Q3D_KEYS_TANGENTS) track.flags |= TRACK_TANGENTS;
    if (key_type == Q3D_KEYS_TCB) track.flags |= TRACK_TCB;
    const bool relative = (track.flags & TRACK_RELATIVE) != 0;
    track.keys.assign(static_cast<std::size_t>(n), rotation_key{});
    float sum = 0.0f;
    for (rotation_key& key : track.keys) {
        key.frame = in.i32();
        const vector3D axis = in.vec();
        const float angle = in.f32();
        key.rotation = {axis.x, axis.y, axis.z, angle};
        sum += angle;
        // With TRACK_RELATIVE, each key's angle is the sum of the file angles so far: 0.5 then
        // 0.25 give 0.5 and 0.75. Otherwise the file angle stands.
        key.angle = relative ? sum : angle;
        if (key_type == Q3D_KEYS_TCB) read_tcb(in, key);
        if (key_type == Q3D_KEYS_PLAIN) key.tension = 1.0f;
    }
    track.count = n;
}

void read_patch_track(q3d_payload& in, vector_track& track) {
    const uint8_t key_type = in.u8();
    const int32_t n = in.count(4 + 12 + (key_type == Q3D_KEYS_TCB ? 20 : 0));
    track.flags = 0;
    track.keys.assign(static_cast<std::size_t>(n), vector_key{});
    for (vector_key& key : track.keys) {
        key.frame = in.i32();
        key.value = in.vec();
        if (key_type == Q3D_KEYS_TCB) read_tcb(in, key);
    }
    track.count = n;
}
