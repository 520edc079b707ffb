#pragma once
#include <string>

#include "display/texture.h"
#include "raster/corner3d.h"
#include "engine3d/face3d.h"
#include "engine3d/flare_quad.h"
#include "engine3d/vector_track.h"
#include "engine3d/vector3D.h"
#include "engine3d/vertex3d.h"
#include "raster/material.h"

struct scene_camera;

constexpr float LIGHT_FULL = 254.0f * 65536.0f;  // a colour channel at full intensity (16.16)

// A point light of the scene; with a flare texture it is also shown as an additive screen quad.
// Its flare faces point into the record itself, so a prepared light must not be moved.
struct omni_light {
    std::string name;
    float red = 0.0f;  // 0 .. LIGHT_FULL
    float green = 0.0f;
    float blue = 0.0f;
    vector_track colour_track;  // x, y, z = red, green, blue
    vector3D position{};        // world space
    vector3D object_position{}; // scratch: the position in the space of the object being lit
    vector3D view_position{};
    vector_track position_track;
    float near_radius = 10000.0f;
    float far_radius = 50000.0f;
    float inv_near_radius = 0.0f;
    float inv_far_radius = 0.0f;
    texture* flare_texture = nullptr;
    vertex3D flare_vertices[4] = {};
    face3D flare_faces[2] = {};
    corner3D flare_corners[4] = {};
    material flare_material{};
    float flare_width = 0.0f;
    float flare_height = 0.0f;
    float flare_scale_x = FLARE_DEFAULT_SCALE;
    float flare_scale_y = FLARE_DEFAULT_SCALE;

    load_failure prepare();
    // Animates the light, moves it into camera space and files its flare for the context's frame.
    void update(draw_context& context, float t, const scene_camera& camera);
    // The animation alone: position and colour at t, each channel held to 0 .. LIGHT_FULL.
    void animate(float t);
};
