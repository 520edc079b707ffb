#pragma once
#include <cstdint>
#include <vector>

#include "engine3d/track_key.h"

struct float_key : track_key {
    float tangent_in = 0;
    float tangent_out = 0;
    float value = 0;
    int32_t frame = 0;
};

// A keyframe track of single values (roll, field of view, modifier parameters). The file gives the
// values in degrees; prepare turns them into radians.
struct float_track {
    uint32_t flags = 0;
    int32_t count = -1;
    std::vector<float_key> keys;
    bool prepared = false;

    // Converts every value to radians, then computes the tangents as a vector track does. Only the
    // first call does anything.
    int prepare();
    void evaluate(float t, float& out) const;
    bool collapse_single_key(float& static_value);
};
