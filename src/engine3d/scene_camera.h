#pragma once
#include <cstdint>
#include <span>
#include <string>

#include "display/imagebuffer.h"
#include "engine3d/matrix3D.h"
#include "engine3d/vector_track.h"
#include "engine3d/float_track.h"
#include "engine3d/vector3D.h"

// A scene camera. The loader fills the static values and the tracks (field of view as the full
// angle); prepare halves it and readies the tracks; update builds the view for a frame time.
struct scene_camera {
    int32_t end_frame = -1;  // last key frame over the four tracks, -1 when none is animated
    float near_distance = 2.0f;
    float far_distance = 2000.0f;
    vector3D position{};
    vector3D target{};
    float roll = 0.0f;      // radians
    float half_fov = 0.0f;  // radians
    float fov_tangent = 0.0f;
    matrix3D rotation{};
    matrix3D view{};  // rotation . translation(-position)
    vector3D planes[4] = {};  // side planes: (c,0,s), (-c,0,s), (0,c,s), (0,-c,s) of the half field of view
    float half_width = 0.0f;   // whole numbers: target size / 2
    float half_height = 0.0f;
    float px = 0.0f;  // projection scales
    float py = 0.0f;
    std::string name;
    vector_track position_track;
    vector_track target_track;
    float_track roll_track;
    float_track fov_track;

    void prepare(const imagebuffer& target_buffer);
    void update(float t);
    void set_planes();
};

// Orders cameras by end frame with the exchange sort: for each i, every later camera ending earlier is
// swapped into place i.
void sort_cameras_by_end(std::span<scene_camera> cameras);

// The camera in use at frame time t: the first (in sorted order) whose animation has not ended at t,
// else the last; null when there is none.
scene_camera* select_camera(std::span<scene_camera> cameras, float t);
