#include "raytrace/ray_box.h"

namespace {

constexpr float kFar = 1e10f;

// One slab of the test: planes at -h and +h along an axis; the entry face is plus_face when the ray
// comes in through +h. Returns false when the slabs so far leave no common interval.
bool clip_slab(float o, float d, float h, int32_t minus_face, int32_t plus_face, float& near, float& far,
               int32_t& face) {
    const float inverse = 1.0f / d;
    const float to_minus = (-h - o) * inverse;
    const float to_plus = (h - o) * inverse;
    const bool through_plus = d < 0.0f;
    const float entry = through_plus ? to_plus : to_minus;
    const float exit = through_plus ? to_minus : to_plus;
    if (entry > near) {
        near = entry;
        face = through_plus ? plus_face : minus_face;
    }
    if (exit < far) far = exit;
    return !(far < near || far < 0.0f);
}

}  // namespace

int ray_box::prepare_shape() {
    prepare_tracks();
    half = {0.5f * extent_x, 0.5f * extent_y, 0.5f * extent_z};
    local_normals[BOX_TOP] = {0.0f, 1.0f, 0.0f};
    local_normals[BOX_BOTTOM] = {0.0f, -1.0f, 0.0f};
    local_normals[BOX_LEFT] = {-1.0f, 0.0f, 0.0f};
    local_normals[BOX_RIGHT] = {1.0f, 0.0f, 0.0f};
    local_normals[BOX_BACK] = {0.0f, 0.0f, -1.0f};
    local_normals[BOX_FRONT] = {0.0f, 0.0f, 1.0f};
    for (vector3D& n : local_normals) vector_normalize(n);
    return 1;
}

int ray_box::hit(ray& r, const vector3D& o, const vector3D& d) const {
    if (d.x == 0.0f || d.y == 0.0f || d.z == 0.0f) return 0;
    float near = -kFar, far = kFar;
    int32_t face = BOX_TOP;
    if (!clip_slab(o.x, d.x, half.x, BOX_LEFT, BOX_RIGHT, near, far, face)) return 0;
    if (!clip_slab(o.y, d.y, half.y, BOX_BOTTOM, BOX_TOP, near, far, face)) return 0;
    if (!clip_slab(o.z, d.z, half.z, BOX_BACK, BOX_FRONT, near, far, face)) return 0;
    if (near < RAY_MIN_DISTANCE) return 0;
    r.t = near;
    r.part = face;
    return 1;
}

int ray_box::intersect(ray& r) const {
    vector3D d, o;
    matrix_rotate_vector(d, inverse_rotation, r.direction);
    vector_subtract(o, r.origin, position);
    matrix_rotate_vector(o, inverse_rotation, o);
    return hit(r, o, d);
}

int ray_box::intersect_primary(ray& r) const {
    vector3D d;
    matrix_rotate_vector(d, inverse_rotation, r.direction);
    return hit(r, eye_local, d);
}

vector3D ray_box::normal_at(const vector3D& /*point*/, int32_t part) const {
    return world_normals[static_cast<uint32_t>(part) % 6u];
}

void ray_box::animate(float f, const vector3D& eye) {
    animate_transform(f);
    vector_subtract(eye_local, eye, position);
    matrix_rotate_vector(eye_local, inverse_rotation, eye_local);
    for (int i = 0; i < 6; ++i) matrix_rotate_vector(world_normals[i], rotation, local_normals[i]);
}

int32_t ray_box::hull(vector3D* corners) const { return box_hull(corners, half); }
