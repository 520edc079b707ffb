#pragma once
#include <cstdint>

// One half of a triangle as its span routine walks it: the rows, the two edges (16.16 with their per-row
// slopes), the attributes at the left edge with their per-row steps, and the per-pixel steps. The span
// routine fills every row and leaves the edges and the left-edge values where the next row would start,
// so the lower half can go on from where the upper half stopped. Integer attributes wrap modulo 2^32;
// a routine reads only the attributes its stages use.
struct span_rows {
    int32_t row = 0;  // first row
    int32_t end = 0;  // one past the last row
    int64_t left_x = 0, left_slope = 0;
    int64_t right_x = 0, right_slope = 0;

    float z = 0.0f, z_row = 0.0f;
    uint32_t u = 0, v = 0, env_u = 0, env_v = 0, red = 0, green = 0, blue = 0;
    uint32_t u_row = 0, v_row = 0, env_u_row = 0, env_v_row = 0, red_row = 0, green_row = 0, blue_row = 0;

    float z_step = 0.0f;
    uint32_t u_step = 0, v_step = 0, env_u_step = 0, env_v_step = 0, red_step = 0, green_step = 0, blue_step = 0;
};
