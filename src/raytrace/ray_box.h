#pragma once
#include "raytrace/ray_object.h"

// Box faces, in the order of the face normals.
enum ray_box_face : int32_t {
    BOX_TOP = 0,     // +y
    BOX_BOTTOM = 1,  // -y
    BOX_LEFT = 2,    // -x
    BOX_RIGHT = 3,   // +x
    BOX_BACK = 4,    // -z
    BOX_FRONT = 5,   // +z
};

// A box centred on the shape's position, turned by its rotation, with extents along its local z, x and y
// axes (the file's length, width and height). A ray parallel to a face plane never hits it, and a ray
// starting inside it does not either: it has entered every slab before distance 1.
class ray_box : public ray_object {
public:
    ray_box(float length, float width, float height) : extent_z(length), extent_x(width), extent_y(height) {}

    int prepare_shape() override;
    int intersect(ray& r) const override;
    int intersect_primary(ray& r) const override;
    vector3D normal_at(const vector3D& point, int32_t part) const override;
    void animate(float f, const vector3D& eye) override;
    int32_t hull(vector3D* corners) const override;

    float extent_z, extent_x, extent_y;
    vector3D half{};  // half extents along local x, y, z
    vector3D local_normals[6] = {};
    vector3D world_normals[6] = {};
    vector3D eye_local{};  // Rᵀ·(eye - centre)

private:
    template <class Origin>
    int slabs(ray& r, Origin origin) const;
};
