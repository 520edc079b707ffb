#pragma once
#include <cstdint>
#include <vector>

#include "engine3d/track_key.h"
#include "engine3d/vector3D.h"

struct vector_key : track_key {
    vector3D tangent_in{};   // used on the segment that ends at this key
    vector3D tangent_out{};  // used on the segment that starts at it
    int32_t frame = 0;
    vector3D value{};
};

// A keyframe track of vectors (positions, scales, colours): a TCB Hermite spline over keys sorted by
// strictly increasing frame. count -1 means never loaded; evaluate does nothing while count < 1.
struct vector_track {
    uint32_t flags = 0;
    int32_t count = -1;
    std::vector<vector_key> keys;

    // Computes the tangents once after loading (none with TRACK_TANGENTS or fewer than two keys).
    // Returns 1 for a two-key track, else 0.
    int prepare();

    // Writes the value at frame time t; leaves out untouched when t < 0 or there are no keys.
    void evaluate(float t, vector3D& out) const;

    // One key at frame 0: its value becomes the owner's static value and the track is never evaluated.
    bool collapse_single_key(vector3D& static_value);
};
