#pragma once
#include <cstddef>
#include <cstdint>

// A triangle as its span routine walks it: the rows of the upper half, the two edges (16.16 with their
// per-row slopes), the attributes at the left edge with their per-row steps, and the per-pixel steps;
// then the rows of the lower half, where the short edge starts anew from the middle corner. When that
// edge is the left one, the left-edge attributes start anew too (lower_z...); otherwise they go on from
// where the upper half left them. Integer attributes wrap modulo 2^32; a routine reads only the
// attributes its stages use. One call walks both halves, so the routine's set-up is paid once a triangle.
//
// No member has a default: the triangle routine sets every field a span routine reads, and clearing the
// struct first would add a store of its whole size to every triangle.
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

    // The lower half: no rows when lower_row >= lower_end.
    int32_t lower_row;
    int32_t lower_end;
    bool lower_on_left;            // the short edge is the left one
    int64_t lower_x, lower_slope;  // the short edge from the middle corner
    // Only when lower_on_left: the left-edge values and their per-row steps, runs of eight as above.
    float lower_z;
    uint32_t lower_u, lower_v, lower_env_u, lower_env_v, lower_red, lower_green, lower_blue;
    float lower_z_row;
    uint32_t lower_u_row, lower_v_row, lower_env_u_row, lower_env_v_row, lower_red_row, lower_green_row, lower_blue_row;
};

static_assert(offsetof(span_rows, blue) == offsetof(span_rows, z) + 28 && offsetof(span_rows, z_row) == offsetof(span_rows, z) + 32);
static_assert(offsetof(span_rows, blue_row) == offsetof(span_rows, z_row) + 28 &&
              offsetof(span_rows, z_step) == offsetof(span_rows, z_row) + 32);
static_assert(offsetof(span_rows, blue_step) == offsetof(span_rows, z_step) + 28);
static_assert(offsetof(span_rows, lower_blue) == offsetof(span_rows, lower_z) + 28 &&
              offsetof(span_rows, lower_z_row) == offsetof(span_rows, lower_z) + 32);
static_assert(offsetof(span_rows, lower_blue_row) == offsetof(span_rows, lower_z_row) + 28);
