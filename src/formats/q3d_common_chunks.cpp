/*
 * Readers for chunks the Q3D and RAY loaders share. Each is_..._chunk test picks out a track chunk
 * by its type. The matching read_... call then replaces the chosen track of a node, camera or
 * light with the payload's keys.
 */
#include "formats/q3d_common_chunks.h"

#include "engine3d/omni_light.h"
#include "engine3d/scene_camera.h"
#include "engine3d/scene_node.h"
#include "formats/q3d_chunks.h"
#include "formats/q3d_payload.h"
#include "formats/q3d_tracks.h"

int32_t read_frame_range(q3d_payload& in) {
    // Reading into 64 bits keeps last - first + 1 exact: first -2147483648 and last 2147483647
    // give 4294967296 frames, which fails instead of wrapping.
    const int64_t first = in.i32(), last = in.i32();
    if (last < first) q3d_fail(in.where() + ": the frame range ends before it starts");
    if (last - first + 1 > INT32_MAX) q3d_fail(in.where() + ": the frame range is too long");
    return static_cast<int32_t>(last - first + 1);
}

bool is_node_track_chunk(int32_t type) {
    return type == Q3D_OBJECT_POSITION_TRACK || type == Q3D_OBJECT_ROTATION_TRACK ||
           type == Q3D_OBJECT_SCALE_TRACK;
}

void read_node_track(int32_t type, scene_node& node, uint32_t rotation_flags, q3d_payload& in) {
    switch (type) {
    case Q3D_OBJECT_POSITION_TRACK: read_vector_track(in, node.pos_track); break;
    case Q3D_OBJECT_SCALE_TRACK: read_vector_track(in, node.scale_track); break;
    case Q3D_OBJECT_ROTATION_TRACK:
        // The flags are set before the keys are read, because the keys are accumulated according
        // to them.
        node.rot_track.flags = rotation_flags;
        read_rotation_track(in, node.rot_track);
        break;
    // Any other type leaves the node unchanged.
    default: break;
    }
}

bool is_camera_track_chunk(int32_t type) {
    return type == Q3D_CAMERA_FOV_TRACK || type == Q3D_CAMERA_ROLL_TRACK || type == Q3D_CAMERA_POSITION_TRACK ||
           type == Q3D_CAMERA_TARGET_TRACK;
}

void read_camera_track(int32_t type, scene_camera& camera, q3d_payload& in) {
    switch (type) {
    case Q3D_CAMERA_FOV_TRACK: read_float_track(in, camera.fov_track, 1.0f); break;
    // Roll keys are scaled by -1, so the roll track is stored negated; field-of-view keys keep
    // their values.
    case Q3D_CAMERA_ROLL_TRACK: read_float_track(in, camera.roll_track, -1.0f); break;
    case Q3D_CAMERA_POSITION_TRACK: read_vector_track(in, camera.position_track); break;
    case Q3D_CAMERA_TARGET_TRACK: read_vector_track(in, camera.target_track); break;
    default: break;
    }
}

bool is_light_track_chunk(int32_t type) {
    return type == Q3D_LIGHT_COLOUR_TRACK || type == Q3D_LIGHT_POSITION_TRACK;
}

void read_light_track(int32_t type, omni_light& light, q3d_payload& in) {
    switch (type) {
    case Q3D_LIGHT_COLOUR_TRACK: read_vector_track(in, light.colour_track); break;
    case Q3D_LIGHT_POSITION_TRACK: read_vector_track(in, light.position_track); break;
    default: break;
    }
}
