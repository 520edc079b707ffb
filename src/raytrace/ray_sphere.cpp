/*
 * Ray–sphere intersection: prepare_shape caches r² and 1/r, animate caches the eye's offset and
 * its c term each frame, and both intersect paths hand an offset and c to hit.
 */
#include "raytrace/ray_sphere.h"

#include <cmath>

int ray_sphere::prepare_shape() {
    prepare_tracks();
    radius_squared = radius * radius;
    inverse_radius = 1.0f / radius;
    return 1;
}

int ray_sphere::hit(ray& r, const vector3D& o, float c) const {
    const float b = vector_dot(r.direction, o);
    // Roots of t² + 2bt + c = 0, which is |o + t·d|² = r² for a unit direction d; e.g. o =
    // (0,0,−5), d = (0,0,1), r = 1 give b = −5, c = 24, disc = 1, so near = 4 and far = 6.
    const float disc = b * b - c;
    if (disc < 0.0f) return 0;
    const float s = std::sqrt(disc);
    const float near = -b - s;
    const float far = s - b;
    // From inside (near <= 1 < far) the ray leaves through the far side.
    if (near > RAY_MIN_DISTANCE) {
        r.t = near;
    } else if (far > RAY_MIN_DISTANCE) {
        r.t = far;
    } else {
        return 0;
    }
    r.part = 0;
    return 1;
}

int ray_sphere::intersect(ray& r) const {
    vector3D o;
    vector_subtract(o, r.origin, position);
    return hit(r, o, vector_dot(o, o) - radius_squared);
}

// Reuses the values animate cached, so the result holds only for rays that start at the eye passed
// to animate.
int ray_sphere::intersect_primary(ray& r) const { return hit(r, eye_offset, eye_term); }

vector3D ray_sphere::normal_at(const vector3D& point, int32_t /*part*/) const {
    vector3D n;
    vector_subtract(n, point, position);
    vector_scale(n, n, inverse_radius);
    return n;
}

void ray_sphere::animate(float f, const vector3D& eye) {
    animate_transform(f);
    vector_subtract(eye_offset, eye, position);
    eye_term = vector_dot(eye_offset, eye_offset) - radius_squared;
}

int32_t ray_sphere::hull(vector3D* corners) const {
    const float r = std::fabs(radius);
    for (int32_t k = 0; k < 8; ++k)
        corners[k] = {position.x + (k & 1 ? r : -r), position.y + (k & 2 ? r : -r), position.z + (k & 4 ? r : -r)};
    return 8;
}
