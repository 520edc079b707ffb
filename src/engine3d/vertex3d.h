#pragma once
#include <cstdint>

#include "engine3d/vector3D.h"

// Low bits of a vertex stamp; the frame stamp advances by 4 so these never collide with it.
constexpr int32_t VERTEX_CLIPPED = 1;  // view z at or before the near plane: not projectable

// A mesh vertex, shared by the faces that use it and transformed once per frame.
struct vertex3D {
    int32_t stamp = 0;   // frame_stamp of the last transform, plus clip bits
    vector3D position{}; // object space, relative to the pivot
    vector3D view{};     // camera space, x and y already scaled by the projection
    float screen_x = 0.0f;
    float screen_y = 0.0f;
    float z = 0.0f;
    float inv_z = 0.0f;
    // The light of its last lit corner: the frame_stamp it was computed at, the corner normal it used
    // and the three channels. Faces sharing the vertex and the normal take it instead of lighting again.
    int32_t light_stamp = 0;
    const vector3D* light_normal = nullptr;
    float red = 0.0f;
    float green = 0.0f;
    float blue = 0.0f;
};
