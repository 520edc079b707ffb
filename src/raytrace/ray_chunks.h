#pragma once
#include <cstdint>

// Chunk types a RAY scene file adds to the Q3D framing, chunk types and track payloads: one per shape.
enum ray_chunk : int32_t {
    RAY_SPHERE = 500,
    RAY_BOX = 501,
    RAY_RECTANGLE = 502,
};
