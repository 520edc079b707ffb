/*
 * Applies a Bezier lattice deformation to points, with the lattice placed, turned and scaled by
 * its own tracks. prepare fixes the polynomial degree and checks that there are enough control
 * points. begin_frame builds to_modifier, which maps object space onto lattice coordinates 0..1
 * over the bounding box, and from_modifier, its inverse, and moves the control points to their
 * keyed positions. deform maps a point in, blends the control points with tensor-product Bernstein
 * weights and maps the sum back out. The calls must come in the order prepare, begin_frame, then
 * deform.
 */
#include <algorithm>

#include "engine3d/modifier_kinds.h"
#include "engine3d/quaternion.h"

namespace {

// The Bernstein polynomials of degree 1, 2 or 3 at u.
void bernstein(int32_t degree, float u, float (&b)[4]) {
    // Any degree other than 1 or 2 takes the cubic branch. At u = 0.5 the cubic weights are 0.125,
    // 0.375, 0.375 and 0.125, which sum to 1.
    const float w = 1.0f - u;
    switch (degree) {
    case 1:
        b[0] = w;
        b[1] = u;
        break;
    case 2:
        b[0] = w * w;
        b[1] = 2.0f * u * w;
        b[2] = u * u;
        break;
    default:
        b[0] = w * w * w;
        b[1] = 3.0f * u * w * w;
        b[2] = 3.0f * u * u * w;
        b[3] = u * u * u;
        break;
    }
}

// Points just outside 0..1 count as inside, within a tolerance of 0.001.
bool inside_lattice(float c) { return c >= -0.001f && c <= 1.001f; }

}  // namespace

// Rotation keys are relative.
FFD::FFD() { lattice_rotation_track.flags = TRACK_RELATIVE; }

void FFD::prepare() {
    // The degree comes from points_x alone: 4 points give 3, 2 give 1, and 0 or 1 points also give
    // 1.
    degree_ = std::clamp(points_x - 1, 1, 3);
    const size_t needed = static_cast<size_t>((degree_ + 1) * (degree_ + 1) * (degree_ + 1));
    // A degree-2 lattice needs 27 points. With fewer, deform returns every point unchanged.
    usable_ = control_points.size() >= needed;
    prepare_centre();
    lattice_position_track.prepare();
    lattice_rotation_track.prepare();
    lattice_scale_track.prepare();
    for (vector_track& track : control_tracks) track.prepare();
}

void FFD::begin_frame(float t) {
    evaluate_centre(t);
    matrix3D rotation;
    matrix3D scaling;
    matrix3D unscaling;
    matrix_identity(rotation);
    matrix_identity(scaling);
    matrix_identity(unscaling);
    // Without rotation or scale keys, those factors stay identity.
    if (lattice_rotation_track.count > 0) {
        quaternion q{0.0f, 0.0f, 0.0f, 1.0f};
        lattice_rotation_track.evaluate(t, q);
        quaternion_to_matrix(rotation, q);
    }
    if (lattice_scale_track.count > 0) {
        vector3D s{1.0f, 1.0f, 1.0f};
        lattice_scale_track.evaluate(t, s);
        matrix_scaling(scaling, s.x, s.y, s.z);
        matrix_scaling(unscaling, 1.0f / s.x, 1.0f / s.y, 1.0f / s.z);
    }
    vector3D position{};
    lattice_position_track.evaluate(t, position);

    // Lattice placement L = T(pos)·S·R and its inverse.
    matrix3D placement;
    matrix3D inverse;
    matrix3D m;
    matrix_translation(m, position);
    // placement = T·(S·R), and the inverse is built in reverse order as Rᵀ·S⁻¹·T(-pos), because a
    // rotation's transpose undoes it.
    matrix_multiply(placement, scaling, rotation);
    matrix_multiply(placement, m, placement);
    matrix_transpose(inverse, rotation);
    matrix_multiply(inverse, inverse, unscaling);
    matrix_translation(m, {-position.x, -position.y, -position.z});
    matrix_multiply(inverse, inverse, m);

    // Lattice coordinates run from 0 to 1 across the bounding box.
    vector3D size{box_max.x - box_min.x, box_max.y - box_min.y, box_max.z - box_min.z};
    // A flat box side gets a size of 0.001, so the divisions below stay finite.
    if (size.x == 0.0f) size.x = 0.001f;
    if (size.y == 0.0f) size.y = 0.001f;
    if (size.z == 0.0f) size.z = 0.001f;
    // With an identity placement, inverse(p) + offset equals p - box_min. So box_min maps to 0 and
    // box_max maps to 1.
    const vector3D offset{position.x - box_min.x, position.y - box_min.y, position.z - box_min.z};
    matrix_translation(m, offset);
    // to_modifier = S(1/size)·T(offset)·inverse.
    matrix_multiply(to_modifier, m, inverse);
    matrix_scaling(m, 1.0f / size.x, 1.0f / size.y, 1.0f / size.z);
    matrix_multiply(to_modifier, m, to_modifier);
    matrix_translation(m, {-offset.x, -offset.y, -offset.z});
    // from_modifier = placement·T(-offset)·S(size), which undoes to_modifier step by step.
    matrix_multiply(from_modifier, placement, m);
    matrix_scaling(m, size.x, size.y, size.z);
    matrix_multiply(from_modifier, from_modifier, m);

    // Only points that have a track are animated; the rest keep their loaded positions.
    const size_t n = std::min(control_points.size(), control_tracks.size());
    for (size_t i = 0; i < n; ++i) control_tracks[i].evaluate(t, control_points[i]);
}

void FFD::deform(const vector3D& p, vector3D& out) {
    if (!usable_) {
        out = p;
        return;
    }
    vector3D v;
    matrix_transform_point(v, to_modifier, p);
    // With inside_only set, points outside the lattice pass through unchanged.
    if (inside_only && !(inside_lattice(v.x) && inside_lattice(v.y) && inside_lattice(v.z))) {
        out = p;
        return;
    }
    float bx[4];
    float by[4];
    float bz[4];
    bernstein(degree_, v.x, bx);
    bernstein(degree_, v.y, by);
    bernstein(degree_, v.z, bz);
    const int32_t n = degree_ + 1;
    vector3D sum{0.0f, 0.0f, 0.0f};
    // The walk steps through the points in storage order, so i pairs with the x weights, j with
    // the z weights and k with the y weights, matching the layout i·n² + j·n + k.
    const vector3D* point = control_points.data();
    for (int32_t i = 0; i < n; ++i) {
        for (int32_t j = 0; j < n; ++j) {
            const float wij = bx[i] * bz[j];
            for (int32_t k = 0; k < n; ++k, ++point) {
                const float w = wij * by[k];
                sum.x += w * point->x;
                sum.y += w * point->y;
                sum.z += w * point->z;
            }
        }
    }
    // The blended sum is in lattice coordinates; from_modifier brings it back to object space.
    matrix_transform_point(out, from_modifier, sum);
}
