#pragma once
#include <cstdint>
#include <vector>

#include "formats/q3d_writer.h"

// A triangle mesh being built for the scene file, in the file's z-up axes. Geometry and texture
// coordinates have separate vertex lists (face i uses points of faces[i] and texture vertices of
// mapping[i]), so a seam can share positions, and with them smooth normals, while its texture wraps.
// Triangles wind counter-clockwise seen from outside.
struct scene_mesh {
    std::vector<q3d_vec> points;
    std::vector<q3d_face> faces;
    std::vector<q3d_uv> uvs;
    std::vector<q3d_texture_face> mapping;

    int32_t add_point(q3d_vec p);
    int32_t add_uv(float u, float v);
    void add_triangle(int32_t a, int32_t b, int32_t c, int32_t ta, int32_t tb, int32_t tc, int32_t material,
                      uint32_t smoothing);
    // Appends another mesh's points, faces and mapping.
    void append(const scene_mesh& other);
};

// One point of a lathe profile: radius from the z axis, height, and the texture v there (0 = bottom
// of the picture). `smoothing` is the mask of the band that starts at this point.
struct profile_point {
    float r, z, v;
    uint32_t smoothing = 1;
};

// Turns the profile about the z axis in `segments` steps; u runs 0..u_repeat once around. A point on
// the axis (r = 0) becomes one vertex and its band a fan. The outside is to the left of the profile's
// direction seen from +y towards the axis: a profile going up outside the axis faces outwards.
scene_mesh lathe(const std::vector<profile_point>& profile, int segments, float u_repeat, int32_t material);

// A sphere of the given radius: rings from pole to pole, squashed along z by z_scale.
scene_mesh sphere(float radius, int segments, int rings, float z_scale, int32_t material);

// A ring around the z axis: a circle of radius tube swept at distance radius.
scene_mesh torus(float radius, float tube, int segments, int sides, int32_t material);

// An axis-aligned box from min to max, each side its own smoothing group, mapped whole on every side.
scene_mesh box(q3d_vec min, q3d_vec max, int32_t material);

// Point transforms applied in place.
void rotate_x(scene_mesh& m, float angle);
void rotate_y(scene_mesh& m, float angle);
void rotate_z(scene_mesh& m, float angle);
void scale(scene_mesh& m, q3d_vec k);
void translate(scene_mesh& m, q3d_vec d);
