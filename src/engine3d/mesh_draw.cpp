// Per-frame drawing of meshes: culling, transform and projection, environment coordinates and
// lighting, and the filing of the surviving faces for the scene player's batches.
#include <algorithm>
#include <cmath>

#include "engine3d/corner_light.h"
#include "engine3d/face_filing.h"
#include "engine3d/fast_sqrt.h"
#include "engine3d/draw_context.h"
#include "engine3d/modifier.h"
#include "engine3d/omni_light.h"
#include "engine3d/scene_camera.h"
#include "engine3d/scene_object.h"
#include "engine3d/skin_pose.h"
#include "engine3d/vertex_projection.h"

namespace {

constexpr float BACKFACE_LIMIT = 1e-6f;

// Everything decided once per object for its faces.
struct object_view {
    matrix3D projection;   // view · world with rows 0 and 1 scaled by px, py
    matrix3D view_world;   // the same without the scales, for depth keys and sphere tests
    matrix3D normal_turn;  // camera rotation · object rotation
    vector3D eye;          // camera position in object space
    float max_scale;
    const scene_camera* camera;
    const omni_light* lights;
    int light_count;
    draw_context* context;
};

float largest_scale(const vector3D& s) { return std::max({std::fabs(s.x), std::fabs(s.y), std::fabs(s.z)}); }

// A point of camera space with radius r can be in view.
bool sphere_visible(const vector3D& c, float r, const scene_camera& cam) {
    if (!(c.z + r > cam.near_distance) || !(c.z - r < cam.far_distance)) return false;
    for (const vector3D& p : cam.planes) {
        if (!(p.x * c.x + p.y * c.y + p.z * c.z > -r)) return false;
    }
    return true;
}

// world-relative point to object space: scaled by the inverse scale, then turned back.
vector3D to_object_space(const scene_object& o, const vector3D& world_point, const vector3D& inv_scale) {
    vector3D d{(world_point.x - o.position.x) * inv_scale.x, (world_point.y - o.position.y) * inv_scale.y,
               (world_point.z - o.position.z) * inv_scale.z};
    vector3D out;
    matrix_rotate_vector(out, o.inverse_rotation, d);
    return out;
}

// Transforms the vertex once per frame and projects it when it lies beyond the near plane.
inline void project_vertex(const draw_context& context, vertex3D& v, const matrix3D& p, const vector3D& object_point) {
    if (v.stamp >= context.frame_stamp) return;
    matrix_transform_point(v.view, p, object_point);
    project_view(context, v);
}

inline void env_coordinates(corner3D& c, const vector3D& normal, const matrix3D& turn, float hw, float hh) {
    vector3D n;
    matrix_rotate_xy(n, turn, normal);
    c.env_u = hw + (hw - 1.0f) * n.x;
    c.env_v = hh + (hh - 1.0f) * n.y;
}

// The half size of the material's environment map in 16.16 texels.
inline void env_half_size(const material& m, float& hw, float& hh) {
    hw = static_cast<float>(m.envmap->width) * 32768.0f;
    hh = static_cast<float>(m.envmap->height) * 32768.0f;
}

// One face class; LIT and ENV select the work, the lit class alone skips the sphere test and takes
// its depth key from the mean of its vertices' depths.
template <bool LIT, bool ENV>
void draw_class(std::vector<face3D>& faces, const object_view& ov) {
    constexpr bool SPHERE = ENV || !LIT;
    const scene_camera& cam = *ov.camera;
    draw_context& context = *ov.context;
    const int32_t frame_stamp = context.frame_stamp;
    for (face3D& f : faces) {
        const material& m = *f.mat;
        if (!m.doubleface) {
            const vector3D to_eye{ov.eye.x - f.centre.x, ov.eye.y - f.centre.y, ov.eye.z - f.centre.z};
            if (!(vector_dot(f.normal, to_eye) > BACKFACE_LIMIT)) continue;
        }
        if constexpr (SPHERE) {
            vector3D c;
            matrix_transform_point(c, ov.view_world, f.centre);
            if (!sphere_visible(c, ov.max_scale * f.radius, cam)) continue;
            f.depth = c.z;
        }
        float hw = 0.0f;
        float hh = 0.0f;
        if constexpr (ENV) env_half_size(m, hw, hh);
        for (int k = 0; k < 3; ++k) {
            vertex3D& v = *f.vertices[k];
            corner3D& c = *f.corners[k];
            project_vertex(context, v, ov.projection, v.position);
            copy_screen(c, v);
            if constexpr (ENV) env_coordinates(c, *f.normals[k], ov.normal_turn, hw, hh);
            if constexpr (LIT) {
                // A corner's light depends only on its vertex and its normal: lit once per frame.
                if (v.light_stamp != frame_stamp || v.light_normal != f.normals[k]) {
                    light_corner(c, *f.normals[k], v.position, ov.lights, ov.light_count);
                    v.light_stamp = frame_stamp;
                    v.light_normal = f.normals[k];
                    v.red = c.red, v.green = c.green, v.blue = c.blue;
                } else {
                    c.red = v.red, c.green = v.green, c.blue = v.blue;
                }
            }
        }
        if constexpr (!SPHERE) {
            f.depth = (f.vertices[0]->view.z + f.vertices[1]->view.z + f.vertices[2]->view.z) / 3.0f;
        }
        file_face(context, &f);
    }
}

void scaled_projection(matrix3D& p, const scene_camera& cam, const matrix3D& world) {
    matrix_multiply(p, cam.view, world);
    for (int c = 0; c < 4; ++c) {
        p.m[c] *= cam.px;
        p.m[4 + c] *= cam.py;
    }
}

}  // namespace

void scene_object::draw(draw_context& context, float t, const scene_camera& camera, omni_light* lights) {
    if (modifier_count > 0) {
        draw_deformed(context, t, camera, lights);
        return;
    }
    update_transform(t);
    if (!skin.pull.empty()) deform_skin(*this, t);

    object_view ov;
    ov.camera = &camera;
    ov.lights = lights;
    ov.light_count = light_count;
    ov.context = &context;
    ov.max_scale = largest_scale(accumulated_scale);
    const vector3D inv_scale{1.0f / accumulated_scale.x, 1.0f / accumulated_scale.y, 1.0f / accumulated_scale.z};

    matrix_multiply(ov.view_world, camera.view, world);
    vector3D centre;
    matrix_transform_point(centre, ov.view_world, bounding_centre);
    if (!sphere_visible(centre, ov.max_scale * bounding_radius, camera)) return;

    ov.eye = to_object_space(*this, camera.position, inv_scale);
    matrix_multiply_rotation(ov.normal_turn, camera.rotation, rotation);
    scaled_projection(ov.projection, camera, world);
    for (int i = 0; i < light_count; ++i) lights[i].object_position = to_object_space(*this, lights[i].position, inv_scale);

    draw_class<true, true>(lit_env_faces, ov);
    draw_class<true, false>(lit_faces, ov);
    draw_class<false, true>(env_faces, ov);
    draw_class<false, false>(faces, ov);
}

void scene_object::draw_deformed(draw_context& context, float t, const scene_camera& camera, omni_light* /*lights*/) {
    update_transform(t);
    for (int32_t i = 0; i < modifier_count; ++i) modifiers[i]->begin_frame(t);

    // The deformed positions live in the view field until the projection below replaces them.
    for (size_t i = 0; i < vertices.size(); ++i) {
        vertex3D& v = vertices[i];
        v.stamp = 0;
        if (i < normals.size()) normals[i] = {0.0f, 0.0f, 0.0f};
        v.view = v.position;
        for (int32_t m = 0; m < modifier_count; ++m) modifiers[m]->deform(v.view, v.view);
    }
    for (face3D& f : env_faces) {
        const vector3D& a = f.vertices[0]->view;
        const vector3D& b = f.vertices[1]->view;
        const vector3D& c = f.vertices[2]->view;
        vector3D ab;
        vector3D cb;
        vector3D n;
        vector_subtract(ab, a, b);
        vector_subtract(cb, c, b);
        vector_cross(n, ab, cb);
        for (vector3D* corner_normal : f.normals) vector_add(*corner_normal, *corner_normal, n);
    }
    for (vector3D& n : normals) fast_normalize(n);

    matrix3D projection;
    matrix3D turn;
    scaled_projection(projection, camera, world);
    matrix_multiply_rotation(turn, camera.rotation, rotation);
    // Projects the face's corners not yet projected this frame, then files the face.
    auto place_face = [&](face3D& f, auto&& corner_done) {
        for (int k = 0; k < 3; ++k) {
            vertex3D& v = *f.vertices[k];
            if (v.stamp >= context.frame_stamp) continue;
            const vector3D deformed = v.view;
            project_vertex(context, v, projection, deformed);
            copy_screen(*f.corners[k], v);
            corner_done(k);
        }
        file_face(context, &f);
    };
    for (face3D& f : env_faces) {
        float hw;
        float hh;
        env_half_size(*f.mat, hw, hh);
        place_face(f, [&](int k) { env_coordinates(*f.corners[k], *f.normals[k], turn, hw, hh); });
    }
    for (face3D& f : faces) place_face(f, [](int) {});
}
