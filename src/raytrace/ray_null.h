#pragma once
#include "raytrace/ray_object.h"

// A shape that is placed like the others but never hit (a pivot for linked shapes).
class ray_null : public ray_object {
public:
    int prepare_shape() override;
    void animate(float f, const vector3D& eye) override;

    vector3D eye_offset{};  // eye - position
};
