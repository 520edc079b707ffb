/*
 * Writes shape chunks: a shared header of optional parent and material, an identity rotation,
 * position and pivot, then each shape's own floats.
 */
#include "raytrace/ray_writer.h"

#include "raytrace/ray_chunks.h"

void ray_writer::shape_header(int32_t type, std::string_view name, const ray_shape_placement& at) {
    begin_chunk(type, name);
    // Each optional name is written as a 0/1 flag, followed by the string only when the flag is 1.
    put_i32(at.parent.empty() ? 0 : 1);
    if (!at.parent.empty()) put_str(at.parent);
    put_i32(at.material.empty() ? 0 : 1);
    if (!at.material.empty()) put_str(at.material);
    // i % 4 == 0 hits indices 0, 4 and 8, the diagonal, so the nine floats form an identity
    // matrix.
    for (int i = 0; i < 9; ++i) put_f32(i % 4 == 0 ? 1.0f : 0.0f);  // rotation rows, unread
    put_vec(at.position);
    put_vec(at.pivot);
}

void ray_writer::sphere(std::string_view name, const ray_shape_placement& at, float radius) {
    shape_header(RAY_SPHERE, name, at);
    put_f32(radius);
}

void ray_writer::box(std::string_view name, const ray_shape_placement& at, float length, float width, float height) {
    shape_header(RAY_BOX, name, at);
    put_f32(length);
    put_f32(width);
    put_f32(height);
}

void ray_writer::rectangle(std::string_view name, const ray_shape_placement& at, float length, float width) {
    shape_header(RAY_RECTANGLE, name, at);
    put_f32(length);
    put_f32(width);
}
