#pragma once
#include "raytrace/ray_object.h"

// A sphere of radius r around the shape's position.
class ray_sphere : public ray_object {
public:
    explicit ray_sphere(float r) : radius(r) {}

    int prepare_shape() override;
    int intersect(ray& r) const override;
    int intersect_primary(ray& r) const override;
    vector3D normal_at(const vector3D& point, int32_t part) const override;
    void animate(float f, const vector3D& eye) override;
    int32_t hull(vector3D* corners) const override;

    float radius;
    float radius_squared = 0.0f;
    float inverse_radius = 0.0f;
    vector3D eye_offset{};    // eye - centre
    float eye_term = 0.0f;    // |eye - centre|² - r²

private:
    // The hit of a ray whose start is o from the centre, with c = |o|² - r².
    int hit(ray& r, const vector3D& o, float c) const;
};
