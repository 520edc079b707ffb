#pragma once
#include <cmath>

#include "raster/corner3d.h"
#include "engine3d/fast_sqrt.h"
#include "engine3d/omni_light.h"
#include "engine3d/vector3D.h"

constexpr float AMBIENT_LIGHT = 5.0f * 65536.0f;

// Colour of a corner with normal n at position p, all in object space (each light's object_position
// set for this object): ambient plus, per light facing the corner, its colour times the cosine of
// incidence, constant inside the near radius, falling as near/d up to the far radius and as
// near·far/d² beyond. Channels end at LIGHT_FULL.
inline void light_corner(corner3D& c, const vector3D& n, const vector3D& p, const omni_light* lights, int count) {
    float r = AMBIENT_LIGHT;
    float g = AMBIENT_LIGHT;
    float b = AMBIENT_LIGHT;
    for (int i = 0; i < count; ++i) {
        const omni_light& l = lights[i];
        const vector3D to{l.object_position.x - p.x, l.object_position.y - p.y, l.object_position.z - p.z};
        const float cosine = n.x * to.x + n.y * to.y + n.z * to.z;
        if (std::signbit(cosine)) continue;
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
    c.red = r < LIGHT_FULL ? r : LIGHT_FULL;
    c.green = g < LIGHT_FULL ? g : LIGHT_FULL;
    c.blue = b < LIGHT_FULL ? b : LIGHT_FULL;
}
