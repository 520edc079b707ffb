#pragma once
#include <cstdint>

#include "engine3d/particle_random.h"
#include "engine3d/scene_object.h"

// A force field acting on the particle systems that name it: wind or gravity. It has no geometry; each
// frame it only follows its tracks and turns its y axis into the force of its planar shape.
class space_warp : public scene_object {
public:
    using scene_object::scene_object;

    void draw(draw_context& context, float t, const scene_camera& camera, omni_light* lights) override;
    void update_transform(float t) override;
    // The force acting on a particle at a world position at frame time t, in units per frame per
    // frame. Turbulence draws from the generator of the particle system that asks.
    virtual vector3D force_at(float t, const vector3D& position, particle_random& random) const = 0;

    float strength = 0.0f;
    float decay = 0.0f;
    int32_t shape = 0;   // 0 planar, otherwise spherical
    vector3D force{};    // the planar force, along the warp's y axis; set by update_transform
};

class wind_object final : public space_warp {
public:
    wind_object() : space_warp(OBJECT_WIND) {}
    vector3D force_at(float t, const vector3D& position, particle_random& random) const override;

    float turbulence = 0.0f;
    float frequency = 0.0f;
    float scale = 0.0f;
};

class gravity_object final : public space_warp {
public:
    gravity_object() : space_warp(OBJECT_GRAVITY) {}
    vector3D force_at(float t, const vector3D& position, particle_random& random) const override;
};
