#pragma once
#include <cstdint>

#include "engine3d/modifier.h"

// The frame in which the axis modifiers work: the chosen axis becomes y and the centre the origin.

// The turn that brings axis code a (engine axes: 0 x, 1 y, 2 z) onto y; any other code is y.
void axis_turn(matrix3D& q, int32_t axis);

// A point's coordinate along axis code a (0 x, 2 z, anything else y).
inline float along_axis(const vector3D& v, int32_t axis) { return axis == 0 ? v.x : axis == 2 ? v.z : v.y; }

// The owner's bounding-box size along the axis.
inline float axis_extent(const modifier& m, int32_t axis) {
    return along_axis(m.box_max, axis) - along_axis(m.box_min, axis);
}

// to_modifier = q · translation(-centre), from_modifier = translation(centre) · transpose(q).
void set_modifier_frame(modifier& m, const matrix3D& q);

// The y/z exchange of the file's axis codes: 1 and 2 trade places.
inline int32_t engine_axis(int32_t file_axis) { return file_axis == 1 ? 2 : file_axis == 2 ? 1 : file_axis; }
