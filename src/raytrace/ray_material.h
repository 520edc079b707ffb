#pragma once
#include <cstdint>
#include <string>

#include "display/texture.h"
#include "engine3d/vector3D.h"

constexpr int32_t RAY_MATERIAL_TEXTURED = 4;
constexpr int32_t RAY_MATERIAL_TRANSPARENT = 16;

// Lights the tracer shades with: the first ten of a scene's lights.
constexpr int RAY_SHADED_LIGHTS = 10;

// How a ray-traced surface answers light: a diffuse and a highlight colour in 0 .. 255 units with their
// weights, and the highlight's exponent. The per-light products are the light colours times those
// colours, filled once per frame so that shading multiplies by one factor per light.
struct ray_material {
    std::string name;
    int32_t flags = 0;
    float diffuse_kd = 1.0f;
    float specular_ks = 0.5f;
    float glossiness = 0.5f;
    float trasparency = 0.0f;       // stored from the script; the tracer draws every surface opaque
    float refraction_index = 1.0f;  // stored from the script; the tracer refracts nothing
    vector3D diffuse{0.1f, 0.5f, 0.7f};
    vector3D specular{0.6f, 0.4f, 0.3f};
    vector3D diffuse_products[RAY_SHADED_LIGHTS] = {};
    vector3D specular_products[RAY_SHADED_LIGHTS] = {};
    texture* map = nullptr;  // the script's texture, not owned; the tracer does not sample it
};
