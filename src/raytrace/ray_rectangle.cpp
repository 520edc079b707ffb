#include "raytrace/ray_rectangle.h"

int ray_rectangle::prepare_shape() {
    prepare_tracks();
    half_x = 0.5f * extent_x;
    half_z = 0.5f * extent_z;
    return 1;
}

int ray_rectangle::hit(ray& r, const vector3D& o, const vector3D& d) const {
    if (d.x == 0.0f || d.z == 0.0f) return 0;
    const float t = -o.y / d.y;
    // Written so that a NaN distance (a ray in the plane) fails too.
    if (!(t >= RAY_MIN_DISTANCE)) return 0;
    const float x = o.x + t * d.x;
    const float z = o.z + t * d.z;
    if (!(x >= -half_x && x <= half_x && z >= -half_z && z <= half_z)) return 0;
    r.t = t;
    r.part = 0;
    return 1;
}

int ray_rectangle::intersect(ray& r) const {
    vector3D d, o;
    matrix_rotate_vector(d, inverse_rotation, r.direction);
    vector_subtract(o, r.origin, position);
    matrix_rotate_vector(o, inverse_rotation, o);
    return hit(r, o, d);
}

int ray_rectangle::intersect_primary(ray& r) const {
    vector3D d;
    matrix_rotate_vector(d, inverse_rotation, r.direction);
    return hit(r, eye_local, d);
}

vector3D ray_rectangle::normal_at(const vector3D& /*point*/, int32_t /*part*/) const { return world_normal; }

void ray_rectangle::animate(float f, const vector3D& eye) {
    animate_transform(f);
    vector_subtract(eye_local, eye, position);
    matrix_rotate_vector(eye_local, inverse_rotation, eye_local);
    matrix_rotate_vector(world_normal, rotation, local_normal);
}

int32_t ray_rectangle::hull(vector3D* corners) const {
    for (int32_t k = 0; k < 4; ++k) {
        const vector3D local{k & 1 ? half_x : -half_x, 0.0f, k & 2 ? half_z : -half_z};
        matrix_rotate_vector(corners[k], rotation, local);
        vector_add(corners[k], corners[k], position);
    }
    return 4;
}
