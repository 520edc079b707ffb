#include "raytrace/ray_rectangle.h"

int ray_rectangle::prepare_shape() {
    prepare_tracks();
    half_x = 0.5f * extent_x;
    half_z = 0.5f * extent_z;
    return 1;
}

// The plane distance first: most rays that miss stop there (shadow rays leaving the floor, camera rays
// above the horizon). Each component is the one Rᵀ·v gives, and the tests are those of the plain order
// (direction x and z not 0, distance at least 1, within the bounds), only in another order. origin(row)
// gives the ray start's component along a row of Rᵀ.
template <class Origin>
int ray_rectangle::hit(ray& r, Origin origin) const {
    const float* e = inverse_rotation.m;
    const vector3D& v = r.direction;
    const float dy = e[4] * v.x + e[5] * v.y + e[6] * v.z;
    const float t = -origin(1) / dy;
    // Written so that a NaN distance (a ray in the plane) fails too.
    if (!(t >= RAY_MIN_DISTANCE)) return 0;
    const float dx = e[0] * v.x + e[1] * v.y + e[2] * v.z;
    const float dz = e[8] * v.x + e[9] * v.y + e[10] * v.z;
    if (dx == 0.0f || dz == 0.0f) return 0;
    const float x = origin(0) + t * dx;
    const float z = origin(2) + t * dz;
    if (!(x >= -half_x && x <= half_x && z >= -half_z && z <= half_z)) return 0;
    r.t = t;
    r.part = 0;
    return 1;
}

int ray_rectangle::intersect(ray& r) const {
    vector3D w;
    vector_subtract(w, r.origin, position);
    return hit(r, [&](int row) {
        const float* e = inverse_rotation.m + 4 * row;
        return e[0] * w.x + e[1] * w.y + e[2] * w.z;
    });
}

int ray_rectangle::intersect_primary(ray& r) const {
    const float eye[3] = {eye_local.x, eye_local.y, eye_local.z};
    return hit(r, [&](int row) { return eye[row]; });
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
