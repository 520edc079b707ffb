#pragma once
#include "base/load_failure.h"
#include "display/texture.h"
#include "engine3d/face3d.h"
#include "raster/material.h"

struct scene_camera;
struct draw_context;

// Flare size factors of lights and dummies until a script sets them.
constexpr float FLARE_DEFAULT_SCALE = 160.0f;

// A flare as a screen-aligned quad centred on a camera-space point, shrinking with distance.
struct flare_quad {
    corner3D* corners;  // 4: top left, top right, bottom left, bottom right
    face3D* faces;      // 2, queued into the deferred list when the quad is on screen
    float width;        // flare texture size in texels
    float height;
    float scale_x;
    float scale_y;
};

// Files the quad into the context's deferred list for the camera-space point view (x, y, z); nothing
// when the point is outside the camera's depth range or the quad lies off the screen.
void file_flare(draw_context& context, const flare_quad& q, const vector3D& view, const scene_camera& camera);

// Sets the flare's texture coordinates and the material that adds the texture to the image.
load_failure setup_flare_material(material& m, texture* flare, corner3D* corners);
