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

// The slab test, axis by axis, each stopping the test as soon as it fails: the answer is that of testing
// every direction component for 0 first and then the three slabs in order. origin(a, row) gives the
// ray start's component a in the box's frame; the directions's is computed from row a of Rᵀ.
template <class Origin>
int ray_box::slabs(ray& r, Origin origin) const {
    static constexpr int32_t minus_face[3] = {BOX_LEFT, BOX_BOTTOM, BOX_BACK};
    static constexpr int32_t plus_face[3] = {BOX_RIGHT, BOX_TOP, BOX_FRONT};
    const float halves[3] = {half.x, half.y, half.z};
    const vector3D& v = r.direction;
    float near = -kFar, far = kFar;
    int32_t face = BOX_TOP;
    for (int a = 0; a < 3; ++a) {
        const float* row = inverse_rotation.m + 4 * a;
        const float d = row[0] * v.x + row[1] * v.y + row[2] * v.z;
        if (d == 0.0f) return 0;
        if (!clip_slab(origin(a, row), d, halves[a], minus_face[a], plus_face[a], near, far, face)) return 0;
    }
    if (near < RAY_MIN_DISTANCE) return 0;
    r.t = near;
    r.part = face;
    return 1;
}

int ray_box::intersect(ray& r) const {
    vector3D w;
    vector_subtract(w, r.origin, position);
    return slabs(r, [&](int, const float* row) { return row[0] * w.x + row[1] * w.y + row[2] * w.z; });
}

int ray_box::intersect_primary(ray& r) const {
    const float eye[3] = {eye_local.x, eye_local.y, eye_local.z};
    return slabs(r, [&](int a, const float*) { return eye[a]; });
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
