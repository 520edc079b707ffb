#pragma once
#include <cstdint>
#include <memory>
#include <vector>

#include "base/simd_form.h"
#include "raytrace/ray.h"
#include "raytrace/ray_object.h"
#include "raytrace/ray_shape_set.h"

// The shapes of a scene by kind, field by field, so that one ray is tested against four or eight
// shapes of one kind at once. Slots are laid out kind by kind, spheres first, then boxes, then
// rectangles, each kind starting at a multiple of eight, in list order within a kind; shapes no ray hits
// have no slot. A ray_shape_set of slots names the shapes a ray is tested against.
enum class ray_shape_kind : uint8_t { sphere, box, rectangle };

constexpr int32_t RAY_SLOTS = 128;

struct ray_shape_lanes {
    // Kind boundaries: spheres are slots [0, box_first), boxes [box_first, rectangle_first),
    // rectangles [rectangle_first, slot_end); unused slots of each range are never named.
    int32_t box_first = 0, rectangle_first = 0, slot_end = 0;

    const ray_object* shape[RAY_SLOTS] = {};
    int32_t object[RAY_SLOTS] = {};  // index in the scene's list, which breaks ties between equal distances

    // The animated place, and the eye data of primary rays: eye - centre for spheres, Rᵀ·(eye - centre)
    // for boxes and rectangles.
    alignas(32) float x[RAY_SLOTS] = {}, y[RAY_SLOTS] = {}, z[RAY_SLOTS] = {};
    alignas(32) float eye_x[RAY_SLOTS] = {}, eye_y[RAY_SLOTS] = {}, eye_z[RAY_SLOTS] = {};
    // Spheres: r² and |eye - centre|² - r².
    alignas(32) float radius_squared[RAY_SLOTS] = {}, eye_term[RAY_SLOTS] = {};
    // Boxes and rectangles: the rows of Rᵀ and the half extents (a rectangle's y is unused).
    alignas(32) float row[9][RAY_SLOTS] = {};
    alignas(32) float half_x[RAY_SLOTS] = {}, half_y[RAY_SLOTS] = {}, half_z[RAY_SLOTS] = {};

    // Gives every shape a ray can hit its slot; slot_of[i] is object i's slot, or -1. Once, after the
    // shapes are prepared.
    void lay_out(const std::vector<std::unique_ptr<ray_object>>& objects, std::vector<int32_t>& slot_of);
    // Copies the animated shapes' places and eye data. Every frame, after animate.
    void update();

    ray_shape_kind kind_of(int32_t slot) const {
        return slot < box_first ? ray_shape_kind::sphere
                                : slot < rectangle_first ? ray_shape_kind::box : ray_shape_kind::rectangle;
    }
    // The unit normal where a ray hit the shape in slot, at point, on the part the hit gave.
    vector3D normal_at(int32_t slot, const vector3D& point, int32_t part) const;
};

// The nearest hit of a set of shapes: its distance, its slot and the part hit (a box's face).
struct ray_lane_hit {
    float t = 0.0f;
    int32_t slot = -1;
    int32_t part = 0;
};

// The tests, in one instruction set.
struct ray_lane_tests {
    // The nearest hit at distance >= 1 among slots; between equal distances the shape first in the
    // scene's list. primary: r starts at the eye of the last update, whose eye data is used.
    bool (*nearest)(const ray_shape_lanes& lanes, const ray_shape_set& slots, const ray& r, bool primary,
                    ray_lane_hit& hit);
    // Whether a shape among slots is hit at a distance >= 1 and below distance.
    bool (*blocked)(const ray_shape_lanes& lanes, const ray_shape_set& slots, const ray& r, float distance);
};

const ray_lane_tests& ray_lane_tests_for(simd_form form);
