/*
 * Reads a camera chunk's fields in file order. The half angle may be negative, so the tangent is
 * taken of its absolute value.
 */
#include "formats/q3d_camera_chunk.h"

#include <cmath>

#include "engine3d/scene_camera.h"
#include "formats/q3d_payload.h"

void read_camera_chunk(q3d_payload& in, scene_camera& camera) {
    camera.near_distance = in.f32();
    camera.far_distance = in.f32();
    camera.half_fov = 0.5f * in.f32();
    camera.fov_tangent = std::tan(std::fabs(camera.half_fov));
    camera.roll = in.f32();
    camera.position = in.vec();
    camera.target = in.vec();
}
