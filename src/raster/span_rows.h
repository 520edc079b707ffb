#pragma once
#include <cstddef>
#include <cstdint>

// One half of a triangle as its span routine walks it: the rows, the two edges (16.16 with their per-row
// slopes), the attributes at the left edge with their per-row steps, and the per-pixel steps. The span
// routine fills every row and leaves the edges and the left-edge values where the next row would start,
// so the lower half can go on from where the upper half stopped. Integer attributes wrap modulo 2^32;
// a routine reads only the attributes its stages use.
//
// No member has a default: the triangle routine sets every field before a span routine reads any, and
// clearing the struct first would add a 128-byte store to every triangle.
struct span_rows {
    int32_t row;  // first row
    int32_t end;  // one past the last row
    int64_t left_x, left_slope;
    int64_t right_x, right_slope;

    // Three runs of eight in a corner's order (depth, u, v, env u, env v, red, green, blue), so that the
    // triangle routine stores each from one vector: the values at the left edge, their per-row steps and
    // their per-pixel steps.
    float z;
    uint32_t u, v, env_u, env_v, red, green, blue;
    float z_row;
    uint32_t u_row, v_row, env_u_row, env_v_row, red_row, green_row, blue_row;
    float z_step;
    uint32_t u_step, v_step, env_u_step, env_v_step, red_step, green_step, blue_step;
};

static_assert(offsetof(span_rows, blue) == offsetof(span_rows, z) + 28 && offsetof(span_rows, z_row) == offsetof(span_rows, z) + 32);
static_assert(offsetof(span_rows, blue_row) == offsetof(span_rows, z_row) + 28 &&
              offsetof(span_rows, z_step) == offsetof(span_rows, z_row) + 32);
static_assert(offsetof(span_rows, blue_step) == offsetof(span_rows, z_step) + 28);
