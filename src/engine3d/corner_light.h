#pragma once
#include <cmath>

#include "raster/corner3d.h"
#include "engine3d/fast_sqrt.h"
#include "engine3d/omni_light.h"
#include "engine3d/vector3D.h"

constexpr float AMBIENT_LIGHT = 5.0f * 65536.0f;

// Adds one light's colour at a point with normal n, where `to` runs from the point to the light: the
// cosine of incidence, constant inside the near radius, falling as near/d up to the far radius and as
// near·far/d² beyond. A light behind the surface adds nothing.
inline void add_omni_light(float& r, float& g, float& b, const vector3D& n, const vector3D& to, const omni_light& l) {
    const float cosine = n.x * to.x + n.y * to.y + n.z * to.z;
    if (std::signbit(cosine)) return;
    const float k = 1.0f / fast_sqrt(to.x * to.x + to.y * to.y + to.z * to.z);
    float intensity = k * cosine;
    if (k < l.inv_near_radius) {
        intensity *= k * l.near_radius;
        if (k < l.inv_far_radius) intensity *= k * l.far_radius;
    }
    r += intensity * l.red;
    g += intensity * l.green;
    b += intensity * l.blue;
}

// Channels end at LIGHT_FULL.
inline void set_corner_colour(corner3D& c, float r, float g, float b) {
    c.red = r < LIGHT_FULL ? r : LIGHT_FULL;
    c.green = g < LIGHT_FULL ? g : LIGHT_FULL;
    c.blue = b < LIGHT_FULL ? b : LIGHT_FULL;
}

// Colour of a corner with normal n at position p, all in object space (each light's object_position
// set for this object): ambient plus every light facing the corner.
inline void light_corner(corner3D& c, const vector3D& n, const vector3D& p, const omni_light* lights, int count) {
    float r = AMBIENT_LIGHT;
    float g = AMBIENT_LIGHT;
    float b = AMBIENT_LIGHT;
    for (int i = 0; i < count; ++i) {
        const omni_light& l = lights[i];
        const vector3D to{l.object_position.x - p.x, l.object_position.y - p.y, l.object_position.z - p.z};
        add_omni_light(r, g, b, n, to, l);
    }
    set_corner_colour(c, r, g, b);
}
