#pragma once
#include <cstdint>
#include <vector>

#include "engine3d/quaternion.h"
#include "engine3d/track_key.h"

struct rotation_key : track_key {
    float angle = 0;          // radians; on a relative track the sum of all keys' angles so far
    quaternion rotation{};    // axis and angle as loaded; the absolute rotation after prepare
    quaternion control_in{};  // squad control point on the segment that ends here
    quaternion control_out{}; // squad control point on the segment that starts here
    int32_t frame = 0;
};

// A keyframe track of rotations, interpolated by squad. With TRACK_RELATIVE each key turns on from the
// previous key's orientation and the turn follows the keys' direction, whole extra revolutions included;
// otherwise the keys are absolute and each segment takes the shorter way.
struct rotation_track {
    uint32_t flags = 0;
    int32_t count = -1;
    std::vector<rotation_key> keys;
    bool prepared = false;

    // Converts the keys to absolute quaternions and computes the control points, on the first call
    // only. Returns 0.
    int prepare();
    // Writes the (not renormalised) quaternion at frame time t; untouched when t < 0 or no keys.
    void evaluate(float t, quaternion& out) const;
    bool collapse_single_key(quaternion& static_value);
};
