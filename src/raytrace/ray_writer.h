#pragma once
#include <string_view>

#include "formats/q3d_writer.h"

// Where a shape is and what it is made of, as a shape chunk holds it (z-up file points).
struct ray_shape_placement {
    std::string_view parent;    // empty: none
    std::string_view material;  // empty: none
    q3d_vec position;
    q3d_vec pivot;
};

// Builds a RAY scene file: the Q3D writer's framing, frame range, cameras, lights (colours written as
// the tracer uses them), material ids, tracks and end chunk, plus one chunk per shape.
class ray_writer : public q3d_writer {
public:
    void sphere(std::string_view name, const ray_shape_placement& at, float radius);
    // Extents along the shape's file axes: length along y (the engine's z), width along x, height along
    // z (the engine's y).
    void box(std::string_view name, const ray_shape_placement& at, float length, float width, float height);
    // A rectangle in the file's z = 0 plane (the engine's y = 0) of the shape: length along y, width along x.
    void rectangle(std::string_view name, const ray_shape_placement& at, float length, float width);

private:
    void shape_header(int32_t type, std::string_view name, const ray_shape_placement& at);
};
