#pragma once
#include <cstdint>

#include "engine3d/vector3D.h"

// One ray: a start point and a unit direction. A successful intersection writes the distance to the hit
// and which part of the shape was hit (a box's face; 0 for the other shapes), so a ray record carries
// everything normal_at needs and shapes stay read-only while rays are traced on several threads.
struct ray {
    vector3D origin;
    vector3D direction;
    float t = 0.0f;
    int32_t part = 0;
};
