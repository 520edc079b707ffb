/*
 * Packs the scene's shapes into the per-field arrays the lane tests read, and picks the
 * instruction set of those tests. lay_out runs once, giving spheres, boxes and rectangles
 * consecutive slots kind by kind and recording the slot of each object and the object of each
 * slot. update runs every frame and copies places, eye data and each kind's sizes and rotation
 * rows into those slots.
 */
#include "raytrace/ray_shape_lanes.h"

#include "raytrace/ray_box.h"
#include "raytrace/ray_rectangle.h"
#include "raytrace/ray_sphere.h"

namespace {

// Each kind starts on a multiple of eight lanes: 5 becomes 8, while 8 and 0 stay.
int32_t round_up_to_group(int32_t slot) { return (slot + 7) & ~7; }

}  // namespace

void ray_shape_lanes::lay_out(const std::vector<std::unique_ptr<ray_object>>& objects, std::vector<int32_t>& slot_of) {
    slot_of.assign(objects.size(), -1);
    int32_t next = 0;
    auto place = [&](auto is_kind) {
        for (std::size_t i = 0; i < objects.size() && next < RAY_SLOTS; ++i) {
            if (!is_kind(objects[i].get())) continue;
            shape[next] = objects[i].get();
            object[next] = static_cast<int32_t>(i);
            slot_of[i] = next++;
        }
        // For example, 3 spheres and 2 boxes give box_first 8 and rectangle_first 16; padding
        // slots keep a null shape, which update skips.
        next = round_up_to_group(next);
    };
    place([](const ray_object* o) { return dynamic_cast<const ray_sphere*>(o) != nullptr; });
    box_first = next;
    place([](const ray_object* o) { return dynamic_cast<const ray_box*>(o) != nullptr; });
    rectangle_first = next;
    place([](const ray_object* o) { return dynamic_cast<const ray_rectangle*>(o) != nullptr; });
    slot_end = next < RAY_SLOTS ? next : RAY_SLOTS;
}

void ray_shape_lanes::update() {
    for (int32_t s = 0; s < slot_end; ++s) {
        const ray_object* o = shape[s];
        if (o == nullptr) continue;
        x[s] = o->position.x, y[s] = o->position.y, z[s] = o->position.z;
        vector3D eye{};
        // The slot range gives the kind, so the static casts match the real type.
        if (s < box_first) {
            const auto& sphere = static_cast<const ray_sphere&>(*o);
            eye = sphere.eye_offset;
            radius_squared[s] = sphere.radius_squared;
            eye_term[s] = sphere.eye_term;
        } else {
            if (s < rectangle_first) {
                const auto& box = static_cast<const ray_box&>(*o);
                eye = box.eye_local;
                half_x[s] = box.half.x, half_y[s] = box.half.y, half_z[s] = box.half.z;
            } else {
                const auto& rectangle = static_cast<const ray_rectangle&>(*o);
                eye = rectangle.eye_local;
                half_x[s] = rectangle.half_x, half_z[s] = rectangle.half_z;
            }
            // Row r, column c of the inverse rotation sits at 4·r + c; only the 3×3 part is
            // copied.
            const float* e = o->inverse_rotation.m;
            for (int32_t r = 0; r < 3; ++r)
                for (int32_t c = 0; c < 3; ++c) row[3 * r + c][s] = e[4 * r + c];
        }
        eye_x[s] = eye.x, eye_y[s] = eye.y, eye_z[s] = eye.z;
    }
}

vector3D ray_shape_lanes::normal_at(int32_t slot, const vector3D& point, int32_t part) const {
    switch (kind_of(slot)) {
        // Qualified calls reach each kind's normal_at directly, without virtual dispatch.
        case ray_shape_kind::sphere: return static_cast<const ray_sphere*>(shape[slot])->ray_sphere::normal_at(point, part);
        case ray_shape_kind::box: return static_cast<const ray_box*>(shape[slot])->ray_box::normal_at(point, part);
        case ray_shape_kind::rectangle: break;
    }
    return static_cast<const ray_rectangle*>(shape[slot])->ray_rectangle::normal_at(point, part);
}

const ray_lane_tests& ray_lane_tests_sse2();
#if defined(CARNIVAL_HAVE_AVX2)
const ray_lane_tests& ray_lane_tests_avx2();
#endif

// AVX2 is used only when it is built in and simd_form_runs allows it; otherwise SSE2.
const ray_lane_tests& ray_lane_tests_for(simd_form form) {
#if defined(CARNIVAL_HAVE_AVX2)
    if (form == simd_form::avx2 && simd_form_runs(simd_form::avx2)) return ray_lane_tests_avx2();
#endif
    (void)form;
    return ray_lane_tests_sse2();
}
