#pragma once
#include "raytrace/ray_object.h"

// A rectangle in the local y = 0 plane of the shape, centred on its position, with extents along its
// local z and x axes (the file's length and width). Its normal is the local +y from either side.
class ray_rectangle : public ray_object {
public:
    ray_rectangle(float length, float width) : extent_z(length), extent_x(width) {}

    int prepare_shape() override;
    int intersect(ray& r) const override;
    int intersect_primary(ray& r) const override;
    vector3D normal_at(const vector3D& point, int32_t part) const override;
    void animate(float f, const vector3D& eye) override;
    int32_t hull(vector3D* corners) const override;

    float extent_z, extent_x;
    float half_x = 0.0f, half_z = 0.0f;  // the bounds are -half .. +half, inclusive
    vector3D local_normal{0.0f, 1.0f, 0.0f};
    vector3D world_normal{0.0f, 1.0f, 0.0f};
    vector3D eye_local{};  // Rᵀ·(eye - centre)

private:
    template <class Origin>
    int hit(ray& r, Origin origin) const;
};
