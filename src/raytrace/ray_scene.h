#pragma once
#include <emmintrin.h>

#include <array>
#include <cstdint>
#include <deque>
#include <memory>
#include <vector>

#include "display/texture.h"
#include "engine3d/omni_light.h"
#include "engine3d/scene_camera.h"
#include "fx2d/effect.h"
#include "raytrace/ray_direction_grid.h"
#include "raytrace/ray_material.h"
#include "raytrace/ray_object.h"
#include "raytrace/ray_shape_lanes.h"

constexpr int RAY_MAX_OBJECTS = 100;
constexpr int RAY_MAX_CAMERAS = 20;
constexpr int RAY_MAX_LIGHTS = 30;

// Rays of one kind or another cast while tracing.
struct ray_counts {
    int64_t primary = 0;
    int64_t shadow = 0;
    int64_t reflection = 0;

    int64_t total() const { return primary + shadow + reflection; }
    ray_counts& operator+=(const ray_counts& o) {
        primary += o.primary;
        shadow += o.shadow;
        reflection += o.reflection;
        return *this;
    }
};

// The effect that ray-traces an animated scene of spheres, boxes and rectangles: one ray per pixel from
// the camera, point lights with hard shadows, a diffuse term and a highlight, and one mirror bounce.
// load_ray_scene fills the tables; init prepares them once; render(t) traces the frame at the window's
// fraction t. A frame can also be split: begin_frame(t), then trace_rows on any number of threads, each
// with its own rows; the pixels do not depend on the split.
class ray_scene : public effect {
public:
    ray_scene();

    load_failure init() override;
    void render(double t) override;

    // Animates camera, lights and shapes for window time t and fills the materials' light products.
    // False when the scene has no camera (nothing can be traced).
    bool begin_frame(double t);
    // Traces rows first, first + step, ... of the target; counts the rays cast.
    void trace_rows(int32_t first, int32_t step, ray_counts& counts) const;

    // What the last render cast.
    const ray_counts& last_counts() const { return last_counts_; }

    // The scene, filled by the loader. Cameras and lights are reserved to their capacity: prepared lights
    // point into themselves and must not move.
    std::vector<std::unique_ptr<ray_object>> objects;  // at most RAY_MAX_OBJECTS
    std::vector<scene_camera> cameras;                 // at most RAY_MAX_CAMERAS
    std::vector<omni_light> lights;                    // at most RAY_MAX_LIGHTS
    std::vector<ray_material> materials;
    std::vector<texture> textures;  // the material script's slots
    int32_t texture_count = 0;      // slots taken
    std::deque<texture> light_textures;  // flare pictures of the light script
    int32_t frame_count = 0;
    scene_camera* camera = nullptr;  // the one in use this frame

    // What a shape without a material is shaded with: a record with the material defaults.
    ray_material default_material;

    // Camera rays are tested only against the shapes that may lie in their tile of the picture, and
    // shadow rays only against those that may lie in their direction from the lamp. Off, every ray is
    // tested against every shape: the pixels must be the same.
    bool cull = true;

    // The instruction set of the shape tests, read by init: both give the same pixels.
    simd_form simd = choose_simd_form();

private:
    static constexpr int32_t kLampLanes = (RAY_SHADED_LIGHTS + 3) / 4 * 4;

    vector3D trace(int depth, ray& r, const ray_shape_set& candidates, ray_counts& counts) const;
    // What shading needs of every lamp at a point, lamp by lamp in the lanes, four lamps a step: the same
    // float operations per lamp as one at a time.
    struct lamp_lanes {
        alignas(16) float x[kLampLanes], y[kLampLanes], z[kLampLanes];  // the unit direction to the lamp
        alignas(16) float distance[kLampLanes];
        alignas(16) float facing[kLampLanes];       // normal · direction
        alignas(16) float half_facing[kLampLanes];  // normal · the unit half vector of direction and -view
        // The cell of the lamp's cube the point lies in, and the point's depth along that face's axis.
        alignas(16) int32_t face[kLampLanes], column[kLampLanes], row[kLampLanes];
        alignas(16) float depth[kLampLanes];
    };
    // Whether a shape other than the one in slot lies on s before the lamp's distance.
    bool shadowed(const ray& s, const lamp_lanes& lamp, int32_t light, int32_t slot) const;
    [[gnu::always_inline]] static inline void cube_cells(__m128 dx, __m128 dy, __m128 dz, lamp_lanes& out, int32_t i);
    void lamp_terms(const vector3D& point, const vector3D& normal, const vector3D& view, lamp_lanes& out) const;
    void build_grids();
    // The diffuse and highlight light at a point of the shape in slot; false when every lamp is shadowed
    // there.
    bool shade(const vector3D& point, const vector3D& normal, const vector3D& view, int32_t slot,
               vector3D& colour, ray_counts& counts) const;
    void fill_products(ray_material& m) const;

    int32_t shaded_lights_ = 0;
    alignas(16) float lamp_x_[kLampLanes] = {}, lamp_y_[kLampLanes] = {}, lamp_z_[kLampLanes] = {};  // this frame
    // The shapes by kind; the sets below and the grids' cells name slots of it.
    ray_shape_lanes lanes_;
    std::vector<int32_t> slot_of_;  // by index in objects
    const ray_lane_tests* tests_ = nullptr;
    ray_shape_set all_shapes_;
    ray_direction_grid eye_grid_;  // by tiles of the picture
    std::array<std::array<ray_direction_grid, 6>, RAY_SHADED_LIGHTS> light_grids_;  // by cube face
    bool culling_ = false;  // cull, and the grids were built this frame
    vector3D right_{}, up_{}, row_start_{};
    ray_counts last_counts_;
};
