#include "scene_framing.h"

#include <algorithm>
#include <cmath>

#include "engine3d/patch_object.h"
#include "engine3d/scene_player.h"

namespace {

constexpr float kHalfFov = 0.5f;  // radians, horizontal: a 57-degree view
constexpr float kUnboundedReach = 1e30f;

struct bounds {
    vector3D low{1e30f, 1e30f, 1e30f};
    vector3D high{-1e30f, -1e30f, -1e30f};
    bool empty = true;

    void add(const vector3D& p) {
        low = {std::min(low.x, p.x), std::min(low.y, p.y), std::min(low.z, p.z)};
        high = {std::max(high.x, p.x), std::max(high.y, p.y), std::max(high.z, p.z)};
        empty = false;
    }
};

void add_points(bounds& b, const matrix3D& world, const auto& points, auto position_of) {
    for (const auto& p : points) {
        vector3D w;
        matrix_transform_point(w, world, position_of(p));
        b.add(w);
    }
}

}  // namespace

void add_framing_camera(scene_player& scene) {
    if (!scene.cameras.empty()) return;
    // The objects in scene order, each after its parent as the player updates them.
    bounds b, places;
    for (const auto& o : scene.objects) {
        o->update_transform(0.0f);
        places.add(o->position);
        if (o->kind == OBJECT_MESH)
            add_points(b, o->world, o->vertices, [](const vertex3D& v) { return v.position; });
        else if (o->kind == OBJECT_PATCH)
            add_points(b, o->world, static_cast<const patch_object&>(*o).patch_vertices,
                       [](const vector3D& v) { return v; });
    }
    if (b.empty) b = places;
    if (b.empty) b.add({0.0f, 0.0f, 0.0f});

    const vector3D centre{0.5f * (b.low.x + b.high.x), 0.5f * (b.low.y + b.high.y), 0.5f * (b.low.z + b.high.z)};
    vector3D half;
    vector_subtract(half, b.high, centre);
    const float radius = std::max(vector_length(half), 1e-3f);
    // The picture is 0.95 x 240/320 as high as wide in the engine's projection.
    const float half_height_angle = std::atan(std::tan(kHalfFov) * 240.0f / (320.0f * 0.95f));
    const float distance = 1.1f * radius / std::sin(half_height_angle);
    vector3D from{0.45f, 0.35f, -1.0f};
    vector_normalize(from);

    scene_camera& c = scene.cameras.emplace_back();
    c.name = "framing camera";
    c.target = centre;
    vector_scale(c.position, from, distance);
    vector_add(c.position, c.position, centre);
    c.near_distance = std::max(0.5f * (distance - radius), 1e-3f * radius);
    c.far_distance = distance + 2.0f * radius;
    c.half_fov = kHalfFov;
    c.fov_tangent = std::tan(kHalfFov);
    c.prepare(*scene.target());
}

omni_light* add_head_light(scene_player& scene) {
    if (!scene.lights.empty()) return nullptr;
    omni_light& light = scene.lights.emplace_back();
    light.name = "head light";
    light.red = light.green = light.blue = LIGHT_FULL;
    light.near_radius = light.far_radius = kUnboundedReach;  // until follow_camera sets it
    return &light;
}

void follow_camera(omni_light& light, scene_player& scene, double f) {
    const float frame_time = static_cast<float>(f * (scene.frame_count - 1));
    scene_camera* camera = scene.select_camera(frame_time);
    if (camera == nullptr) return;
    camera->update(frame_time);
    // The engine lights a mesh in its own space, where distances are divided by the mesh's scale but
    // the light's reach is not: a model scaled from centimetres to metres would see the light a
    // hundred times as far away. The reach is taken in the space of the smallest scale drawn.
    float smallest_scale = 1.0f;
    bool scaled = false;
    for (const auto& o : scene.objects) {
        if (o->kind != OBJECT_MESH && o->kind != OBJECT_PATCH) continue;
        o->update_transform(frame_time);
        const vector3D& s = o->accumulated_scale;
        const float least = std::min({std::fabs(s.x), std::fabs(s.y), std::fabs(s.z)});
        if (least <= 0.0f) continue;
        smallest_scale = scaled ? std::min(smallest_scale, least) : least;
        scaled = true;
    }
    // Above and to the left of the eye, as a photographer's key light stands, so that sides facing the
    // camera differ; full up to the distance of what the camera looks at, falling off behind it, so
    // that flat sides shade too.
    vector3D to_target;
    vector_subtract(to_target, camera->target, camera->position);
    const float distance = std::max(vector_length(to_target), 1e-6f);
    vector3D right, up;
    matrix_row(right, camera->rotation, 0);
    matrix_row(up, camera->rotation, 1);
    vector_scale(up, up, 0.4f * distance);
    vector_scale(right, right, -0.3f * distance);
    vector_add(light.position, camera->position, up);
    vector_add(light.position, light.position, right);
    const float reach = distance / smallest_scale;
    light.near_radius = light.far_radius = reach;
    light.inv_near_radius = light.inv_far_radius = 1.0f / reach;
}
