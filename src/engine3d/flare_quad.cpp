/*
 * Places flare billboards on screen and sets up their additive material. file_flare projects a
 * camera-space point with the camera's scale factors and screen centre, then sizes the quad from
 * the texture size times the scale, divided by a factor that grows with distance. It writes the
 * four corner positions and queues both faces for deferred drawing. setup_flare_material gives the
 * corners their texture coordinates beforehand.
 */
#include "engine3d/flare_quad.h"

#include "engine3d/draw_context.h"
#include "engine3d/scene_camera.h"
#include "raster/rasterizer.h"

void file_flare(draw_context& context, const flare_quad& q, const vector3D& view, const scene_camera& camera) {
    const float z = view.z;
    if (z <= camera.near_distance || z >= camera.far_distance) return;
    const float k = 1.0f / z;
    const float sx = view.x * k * camera.px + camera.half_width;
    const float sy = camera.half_height - view.y * k * camera.py;
    // The divisor is 1 at the near plane and grows by 1 per unit of depth; at z = near + 9 the
    // quad is a tenth of its size there.
    const float shrink = z - camera.near_distance + 1.0f;
    const float hw = 0.5f * q.scale_x * q.width / shrink;
    const float hh = 0.5f * q.scale_y * q.height / shrink;

    corner3D* c = q.corners;
    c[0].x = sx - hw;
    c[0].y = sy - hh;
    // Each early out tests one corner as soon as it is written: top left beyond the right or
    // bottom edge, top right left of 0, bottom left above 0.
    if (c[0].x > 2.0f * camera.half_width || c[0].y > 2.0f * camera.half_height) return;
    c[1].x = sx + hw;
    c[1].y = sy - hh;
    if (c[1].x < 0.0f) return;
    c[2].x = sx - hw;
    c[2].y = sy + hh;
    if (c[2].y < 0.0f) return;
    c[3].x = sx + hw;
    c[3].y = sy + hh;
    for (int i = 0; i < 4; ++i) {
        c[i].z = z;
        // Corners carry 1/z, and the faces carry z as their sort key for the deferred list.
        c[i].depth = k;
    }
    q.faces[0].depth = z;
    q.faces[1].depth = z;
    context.deferred_list.push(&q.faces[0]);
    context.deferred_list.push(&q.faces[1]);
}

load_failure setup_flare_material(material& m, texture* flare, corner3D* corners) {
    // Texture coordinates are in 16.16 fixed point, set at 0.99 of the texture size so the far
    // edges stay below width and height.
    const float w = 65536.0f * static_cast<float>(flare->width) * 0.99f;
    const float h = 65536.0f * static_cast<float>(flare->height) * 0.99f;
    corners[0].u = 0.0f;
    corners[0].v = 0.0f;
    corners[1].u = w;
    corners[1].v = 0.0f;
    corners[2].u = 0.0f;
    corners[2].v = h;
    corners[3].u = w;
    corners[3].v = h;
    m.texture = flare;
    m.flags |= MATERIAL_TEXTURED | MATERIAL_TRANSPARENT;
    m.trasparency_type = MIX_ADD;
    return prepare_material(m);
}
