#pragma once
#include "engine3d/draw_context.h"
#include "engine3d/vertex3d.h"
#include "raster/corner3d.h"

// Projects a vertex whose view position is set (x and y already carry the projection scales) and
// stamps it for the context's frame: screen position and depth when it lies beyond the near plane,
// else the clip bit.
inline void project_view(const draw_context& context, vertex3D& v) {
    v.stamp = context.frame_stamp;
    if (v.view.z > context.view.near_distance) {
        const float inv_z = 1.0f / v.view.z;
        v.screen_x = v.view.x * inv_z + context.view.cx;
        v.screen_y = context.view.cy - v.view.y * inv_z;
        v.z = v.view.z;
        v.inv_z = inv_z;
    } else {
        v.stamp |= VERTEX_CLIPPED;
    }
}

inline void copy_screen(corner3D& c, const vertex3D& v) {
    c.x = v.screen_x;
    c.y = v.screen_y;
    c.z = v.z;
    c.depth = v.inv_z;
}
