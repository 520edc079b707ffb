#pragma once
#include <cstdint>

#include "raster/material.h"

// The rasterizer's drawing context: its target, the depth scheme and the registers the current material
// loaded. Whoever draws owns one and hands it to every call of the rasterizer; the triangle and span
// routines read it. Everything a span needs besides the triangle's own values (span_rows) is loaded here
// once per material change.
struct raster_state {
    // Target.
    uint32_t* pixels = nullptr;
    int32_t width = 0;
    int32_t height = 0;
    const int32_t* row_offsets = nullptr;
    uint32_t* depth = nullptr;  // float bit patterns, compared as signed integers
    int32_t depth_count = 0;

    // Depth scheme: stored values are depth_offset + 1/z; the offset rises by depth_step per frame.
    float depth_offset = 0.0f;
    float depth_step = 0.0f;
    bool frame_ended = false;

    // Current material and what it loaded.
    material* current = nullptr;
    span_routine span = nullptr;
    const uint32_t* texels = nullptr;
    int32_t u_mask = 0;  // texture width - 1
    int32_t v_mask = 0;  // texture height - 1
    int32_t width_shift = 0;
    const uint32_t* env_texels = nullptr;
    int32_t env_width_shift = 0;
    int32_t env_last = 0;  // last index of the environment map, the clamp of its reads
    const uint8_t* transparency = nullptr;
    const uint8_t* alpha_mix = nullptr;
    uint32_t fill_colour = 0;  // held at black

    // Entry i = min(i, 255); and entry i = max(i - 255, 0), indexed with a - b + 255.
    uint8_t add_table[512] = {};
    uint8_t sub_table[512] = {};
};
