#pragma once
#include <cstdint>
#include <string_view>
#include <vector>

class q3d_payload;
struct scene_node;
struct scene_camera;
struct omni_light;

// The chunks a RAY file reads as a Q3D file does: the frame range and the tracks of objects, cameras
// and lights. Each loader finds what a track chunk names in its own scene; the chunk's type says which
// of its tracks the keys replace.

// The frame count of a frame range chunk (last - first + 1); a range that ends before it starts or
// holds more frames than an i32 is a failure naming the chunk.
int32_t read_frame_range(q3d_payload& in);

bool is_node_track_chunk(int32_t type);
// The position, rotation or scale track of a node. The rotation track's flags become rotation_flags
// before its keys are read (its accumulated angles depend on TRACK_RELATIVE).
void read_node_track(int32_t type, scene_node& node, uint32_t rotation_flags, q3d_payload& in);

bool is_camera_track_chunk(int32_t type);
// The field-of-view, roll (negated), position or target track of a camera.
void read_camera_track(int32_t type, scene_camera& camera, q3d_payload& in);

bool is_light_track_chunk(int32_t type);
// The colour or position track of a light.
void read_light_track(int32_t type, omni_light& light, q3d_payload& in);

// The first entry of the list whose name is name, or none.
template <class Named>
Named* find_named(std::vector<Named>& list, std::string_view name) {
    for (Named& entry : list)
        if (entry.name == name) return &entry;
    return nullptr;
}
