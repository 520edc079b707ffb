/*
 * Each time a space warp's transform updates, its world y axis becomes a planar force scaled by
 * strength; draw does only that update. force_at either returns that planar force or, for a
 * spherical shape, a radial force whose strength falls off as exp(-decay·distance), and wind adds
 * turbulence on top.
 */
#include "engine3d/space_warp.h"

#include <cmath>

#include "engine3d/fast_sqrt.h"

namespace {

constexpr float FORCE_SCALE = 0.009f;  // strength to units per frame per frame
constexpr float TURBULENCE_SCALE = 0.0056249998f;

}  // namespace

void space_warp::draw(draw_context& /*context*/, float t, const scene_camera& /*camera*/, omni_light* /*lights*/) { update_transform(t); }

void space_warp::update_transform(float t) {
    scene_object::update_transform(t);
    matrix_row(force, world, 1);
    vector_normalize(force);
    vector_scale(force, force, strength * FORCE_SCALE);
}

vector3D wind_object::force_at(float t, const vector3D& at, particle_random& random) const {
    vector3D f = force;
    if (shape != 0) {
        // Blows away from the wind's centre, weaker with distance when it decays.
        vector3D d;
        vector_subtract(d, at, position);
        const float distance = vector_length(d);
        // At the centre d stays zero, so the radial force is zero.
        if (distance != 0.0f) vector_scale(d, d, 1.0f / distance);
        float s = strength;
        // For example, decay 0.1 at distance 10 keeps e⁻¹ ≈ 0.37 of the strength.
        if (decay != 0.0f) s *= std::exp(-decay * distance);
        vector_scale(f, d, s * FORCE_SCALE);
    }
    if (turbulence != 0.0f) {
        // The turbulence amplitude grows linearly with t and is zero at t = 0.
        const float k = scale * (frequency * 0.01f * t) * (turbulence * TURBULENCE_SCALE);
        f.x += static_cast<float>(random.next()) * k;
        f.y += static_cast<float>(random.next()) * k;
        f.z += static_cast<float>(random.next()) * k;
    }
    return f;
}

vector3D gravity_object::force_at(float /*t*/, const vector3D& at, particle_random& /*random*/) const {
    if (shape == 0) return force;
    // Pulls towards the gravity's centre.
    vector3D d;
    // Points from the particle to the centre, the opposite direction to a spherical wind.
    vector_subtract(d, position, at);
    const float distance = fast_sqrt(vector_dot(d, d));
    if (distance != 0.0f) vector_scale(d, d, 1.0f / distance);
    float s = strength;
    if (decay != 0.0f) s *= std::exp(-decay * distance);
    vector_scale(d, d, s * FORCE_SCALE);
    return d;
}
