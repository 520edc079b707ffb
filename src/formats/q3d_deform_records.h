#pragma once
#include <cstdint>
#include <vector>

#include "formats/q3d_writer.h"

// Payloads of the modifier and patch chunks as the writer takes them: values as the file holds them
// (z-up points, angles in degrees, the file's axis codes 0 x, 1 y, 2 z).

struct q3d_twist {
    float angle = 0.0f;  // degrees
    float bias = 0.0f;   // degrees
    int32_t axis = 2;
    float upper_limit = 0.0f, lower_limit = 0.0f;
    int32_t limit_on = 0;
    q3d_vec centre{};
};

struct q3d_ripple {
    float amplitude1 = 0.0f, amplitude2 = 0.0f, wave_length = 0.0f, phase = 0.0f, decay = 0.0f;
    q3d_vec centre{};
};

struct q3d_bend {
    float angle = 0.0f;      // degrees
    float direction = 0.0f;  // degrees
    int32_t axis = 2;
    float upper_limit = 0.0f, lower_limit = 0.0f;
    int32_t limit_on = 0;
    q3d_vec centre{};
};

struct q3d_taper {
    float amount = 0.0f, curve = 0.0f;
    int32_t primary_axis = 2, effect_axis = 2, symmetry = 0;
    float upper_limit = 0.0f, lower_limit = 0.0f;
    int32_t limit_on = 0;
    q3d_vec centre{};
};

struct q3d_melt {
    float amount = 0.0f, spread = 0.0f, solidity = 1.0f;
    int32_t axis = 0, negative_axis = 0;
    q3d_vec centre{};
};

struct q3d_noise {
    int32_t seed = 0;
    float scale = 100.0f;
    int32_t fractal = 0;
    float roughness = 0.0f, iterations = 6.0f;
    int32_t animate = 0;
    float frequency = 0.25f;
    int32_t phase = 0;
    q3d_vec strength{}, centre{};
};

struct q3d_stretch {
    float stretch = 0.0f, amplify = 0.0f;
    int32_t axis = 2;
    float upper_limit = 0.0f, lower_limit = 0.0f;
    int32_t limit_on = 0;
    q3d_vec centre{};
};

struct q3d_ffd {
    int32_t points_x = 2, points_y = 2, points_z = 2;
    int32_t inside_only = 0;
    std::vector<q3d_vec> control_points;  // x-major: i·n² + j·n + k along x, y, z
};

// One four-sided patch: corner vertices, edge and interior handles, and texture vertices (written
// only when the object has texture vertices).
struct q3d_patch_record {
    int32_t kind = 0;
    int32_t corners[4] = {};
    int32_t edges[8] = {};
    int32_t interior[4] = {};
    int32_t texture[4] = {};
};

struct q3d_patch {
    q3d_vec pivot;  // written and read as it is: not exchanged
    std::vector<q3d_vec> vertices;
    std::vector<q3d_vec> handles;
    std::vector<q3d_uv> texture_vertices;
    std::vector<q3d_patch_record> patches;
};
