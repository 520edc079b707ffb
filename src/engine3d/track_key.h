#pragma once
#include <cstdint>

// Track flags (low byte of a track's flags word).
constexpr uint32_t TRACK_RELATIVE = 2;  // rotation keys turn relative to the previous key
constexpr uint32_t TRACK_TCB = 4;       // keys came with tension, continuity, bias and ease
constexpr uint32_t TRACK_TANGENTS = 8;  // the file supplied the tangents: prepare computes none
constexpr uint32_t TRACK_FLAT = 16;     // keys came without parameters (tension 1)

// The spline parameters every key starts with.
struct track_key {
    float tension = 0;
    float bias = 0;
    float continuity = 0;
    float ease_to = 0;
    float ease_from = 0;
};
