#include "raytrace/ray_scene.h"

#include <emmintrin.h>

#include <algorithm>
#include <cmath>

#include "engine3d/math_init.h"
#include "engine3d/track_segment.h"

namespace {

constexpr int kMaxDepth = 2;  // primary rays at depth 0, their mirror bounce at depth 1
constexpr float kKeyScale = 1.0f / 65536.0f;
constexpr int32_t kTile = 8;             // pixels a side of a camera-ray tile
constexpr float kTileMargin = 2.0f / kTile;  // two pixels, in tiles
constexpr int32_t kFaceCells = 16;       // cells a side of a lamp's cube face
constexpr float kFaceMargin = 0.01f * kFaceCells / 2;  // 0.01 in slope, in cells

// Cube face f of a lamp looks along +axis (even f) or -axis (odd f), axis = f / 2.
vector3D unit(int32_t axis, float sign) {
    vector3D v{0.0f, 0.0f, 0.0f};
    (axis == 0 ? v.x : axis == 1 ? v.y : v.z) = sign;
    return v;
}

vector3D along(const vector3D& origin, const vector3D& direction, float t) {
    return {origin.x + t * direction.x, origin.y + t * direction.y, origin.z + t * direction.z};
}

vector3D times(const vector3D& a, const vector3D& b) { return {a.x * b.x, a.y * b.y, a.z * b.z}; }

void add_scaled(vector3D& sum, float s, const vector3D& v) {
    sum.x += s * v.x;
    sum.y += s * v.y;
    sum.z += s * v.z;
}

// 255 above 255, else rounded to nearest with ties to even; below 0 (or not a number) 0.
uint32_t channel(float v) {
    if (v > 255.0f) return 255;
    if (v >= 0.0f) return static_cast<uint32_t>(std::lrintf(v));
    return 0;
}

}  // namespace

ray_scene::ray_scene() {
    cameras.reserve(RAY_MAX_CAMERAS);
    lights.reserve(RAY_MAX_LIGHTS);
}

load_failure ray_scene::init() {
    if (target_ == nullptr) return {"ray_scene: init() error: imagebuffer not assigned"};
    // Colour keys of a ray scene are stored 65536 times smaller than the engine's, so after the light's
    // own scaling they land on the 0 .. 254 scale of the materials' products.
    for (omni_light& l : lights) {
        const int32_t keys = usable_keys(l.colour_track.keys, l.colour_track.count);
        for (int32_t i = 0; i < keys; ++i) vector_scale(l.colour_track.keys[i].value, l.colour_track.keys[i].value, kKeyScale);
        if (load_failure failure = l.prepare(); failure.failed()) return failure;
    }
    for (scene_camera& c : cameras) c.prepare(*target_);
    sort_cameras_by_end(cameras);

    for (const std::unique_ptr<ray_object>& o : objects) {
        if (o->prepare_shape() == -1) break;
        if (o->parent_name.empty()) continue;
        for (const std::unique_ptr<ray_object>& candidate : objects) {
            if (candidate->name != o->parent_name) continue;
            if (candidate != o) {
                o->parent = candidate.get();
                ++candidate->child_count;
            }
            break;
        }
    }
    math_init();

    eye_grid_.configure((target_->width + kTile - 1) / kTile, (target_->height + kTile - 1) / kTile);
    for (auto& faces : light_grids_)
        for (ray_direction_grid& g : faces) g.configure(kFaceCells, kFaceCells);
    lanes_.lay_out(objects, slot_of_);
    tests_ = &ray_lane_tests_for(simd);
    all_shapes_.clear();
    for (const int32_t slot : slot_of_)
        if (slot >= 0) all_shapes_.insert(slot);
    return {};
}

void ray_scene::build_grids() {
    const float k = 2.0f * std::tan(camera->half_fov) / static_cast<float>(target_->width);
    vector3D right, down, forward;
    matrix_row(right, camera->rotation, 0);
    matrix_row(down, camera->rotation, 1);
    vector_negate(down, down);
    matrix_row(forward, camera->rotation, 2);
    // A picture column x looks along slope k·(x - (W - 1)/2) across; its tile is x / kTile.
    const float scale = 1.0f / (k * kTile);
    eye_grid_.reset(camera->position, right, down, forward, scale,
                    (static_cast<float>(target_->width) - 1.0f) / (2.0f * kTile), scale,
                    (static_cast<float>(target_->height) - 1.0f) / (2.0f * kTile));
    for (int32_t l = 0; l < shaded_lights_; ++l)
        for (int32_t f = 0; f < 6; ++f) {
            const int32_t axis = f / 2;
            light_grids_[l][f].reset(lights[static_cast<std::size_t>(l)].position, unit((axis + 1) % 3, 1.0f),
                                     unit((axis + 2) % 3, 1.0f), unit(axis, f % 2 == 0 ? 1.0f : -1.0f),
                                     kFaceCells / 2.0f, kFaceCells / 2.0f, kFaceCells / 2.0f, kFaceCells / 2.0f);
        }
    vector3D corners[8];
    for (std::size_t i = 0; i < objects.size(); ++i) {
        const int32_t index = slot_of_[i];
        if (index < 0) continue;
        const int32_t n = objects[i]->hull(corners);
        eye_grid_.add(index, corners, n, kTileMargin);
        for (int32_t l = 0; l < shaded_lights_; ++l)
            for (ray_direction_grid& g : light_grids_[l]) g.add(index, corners, n, kFaceMargin);
    }
}

void ray_scene::fill_products(ray_material& m) const {
    for (int32_t i = 0; i < shaded_lights_; ++i) {
        const omni_light& l = lights[static_cast<std::size_t>(i)];
        const vector3D colour{l.red, l.green, l.blue};
        m.diffuse_products[i] = times(colour, m.diffuse);
        m.specular_products[i] = times(colour, m.specular);
    }
}

bool ray_scene::begin_frame(double t) {
    const double span = end_ - start_;
    const double fraction = span > 0.0 ? (t - start_) / span : 0.0;
    const float f = static_cast<float>(fraction * (frame_count - 1));

    camera = select_camera(cameras, f);
    if (camera == nullptr || target_ == nullptr) return false;
    camera->update(f);

    for (omni_light& l : lights) l.animate(f);
    shaded_lights_ = std::min(static_cast<int32_t>(lights.size()), static_cast<int32_t>(RAY_SHADED_LIGHTS));
    for (int32_t i = 0; i < shaded_lights_; ++i) {
        const vector3D& p = lights[static_cast<std::size_t>(i)].position;
        lamp_x_[i] = p.x, lamp_y_[i] = p.y, lamp_z_[i] = p.z;
    }
    for (ray_material& m : materials) fill_products(m);
    fill_products(default_material);

    for (const std::unique_ptr<ray_object>& o : objects) o->animate(f, camera->position);
    lanes_.update();
    culling_ = cull && eye_grid_.columns() > 0;  // the grids are sized by init
    if (culling_) build_grids();

    vector3D forward;
    matrix_row(right_, camera->rotation, 0);
    matrix_row(up_, camera->rotation, 1);
    matrix_row(forward, camera->rotation, 2);
    const float k = 2.0f * std::tan(camera->half_fov) / static_cast<float>(target_->width);
    vector_scale(right_, right_, k);
    vector_scale(up_, up_, -k);
    vector_scale(row_start_, up_, (1.0f - static_cast<float>(target_->height)) / 2.0f);
    vector_add(row_start_, row_start_, forward);
    return true;
}

void ray_scene::trace_rows(int32_t first, int32_t step, ray_counts& counts) const {
    const int32_t width = target_->width;
    const float first_column = (1.0f - static_cast<float>(width)) / 2.0f;
    // Every row start is the running sum of the rows above, whichever rows this call traces, so the
    // directions are the same however the rows are shared out.
    vector3D q = row_start_;
    for (int32_t y = 0; y < target_->height; ++y, vector_add(q, q, up_)) {
        if (y < first || (y - first) % step != 0) continue;
        uint32_t* out = target_->pixels + target_->row_offsets[y];
        vector3D d;
        vector_scale(d, right_, first_column);
        vector_add(d, d, q);
        for (int32_t x = 0; x < width; ++x, vector_add(d, d, right_)) {
            ray r;
            r.origin = camera->position;
            r.direction = d;
            vector_normalize(r.direction);
            ++counts.primary;
            const ray_shape_set& candidates = culling_ ? eye_grid_.cell(x / kTile, y / kTile) : all_shapes_;
            // A tile no shape may lie in stays black without a test.
            const vector3D c = candidates.empty() ? vector3D{0.0f, 0.0f, 0.0f} : trace(0, r, candidates, counts);
            out[x] = channel(c.x) << 16 | channel(c.y) << 8 | channel(c.z);
        }
    }
}

void ray_scene::render(double t) {
    last_counts_ = {};
    if (!begin_frame(t)) return;
    trace_rows(0, 1, last_counts_);
}

vector3D ray_scene::trace(int depth, ray& r, const ray_shape_set& candidates, ray_counts& counts) const {
    if (depth >= kMaxDepth) return {0.0f, 0.0f, 0.0f};
    ray_lane_hit hit;
    if (!tests_->nearest(lanes_, candidates, r, depth == 0, hit)) return {0.0f, 0.0f, 0.0f};
    const vector3D point = along(r.origin, r.direction, hit.t);
    const vector3D normal = lanes_.normal_at(hit.slot, point, hit.part);
    vector3D colour;
    if (!shade(point, normal, r.direction, hit.slot, colour, counts)) return {0.0f, 0.0f, 0.0f};
    if (depth + 1 < kMaxDepth) {
        ray bounce;
        bounce.origin = point;
        bounce.direction = r.direction;
        add_scaled(bounce.direction, -2.0f * vector_dot(normal, r.direction), normal);
        ++counts.reflection;
        vector_add(colour, colour, trace(depth + 1, bounce, all_shapes_, counts));
    }
    return colour;
}

bool ray_scene::shadowed(const ray& s, const lamp_lanes& lamp, int32_t light, int32_t slot) const {
    ray_shape_set candidates = all_shapes_;
    if (culling_) {
        // A shadow ray meets a shape only at 1 or more from its start, towards the lamp: along the axis of
        // the lamp's cube face it falls on at least 1/√3 nearer to the lamp than its start. So of the
        // shapes in its cell only those whose hulls come nearer than that, less a margin for rounding,
        // can be in its way.
        const ray_direction_grid& face = light_grids_[light][lamp.face[light]];
        const float depth = lamp.depth[light];
        candidates = face.cell(lamp.column[light], lamp.row[light]);
        candidates &= face.nearer_than(depth - 0.5f - 1e-4f * depth);
    }
    // A surface does not shadow itself.
    candidates.erase(slot);
    return !candidates.empty() && tests_->blocked(lanes_, candidates, s, lamp.distance[light]);
}

// The cells of the lamps' cubes that directions d (point - lamp) of lanes i .. i + 3 fall in: the face
// of the largest component, and on it the slopes of the next two axes.
void ray_scene::cube_cells(__m128 dx, __m128 dy, __m128 dz, lamp_lanes& out, int32_t i) {
    const __m128 magnitude = _mm_set1_ps(-0.0f);
    const __m128 ax = _mm_andnot_ps(magnitude, dx), ay = _mm_andnot_ps(magnitude, dy), az = _mm_andnot_ps(magnitude, dz);
    const __m128 on_x = _mm_and_ps(_mm_cmpge_ps(ax, ay), _mm_cmpge_ps(ax, az));
    const __m128 on_y = _mm_andnot_ps(on_x, _mm_cmpge_ps(ay, az));
    auto pick = [&](__m128 x, __m128 y, __m128 z) {
        return _mm_or_ps(_mm_and_ps(on_x, x), _mm_andnot_ps(on_x, _mm_or_ps(_mm_and_ps(on_y, y), _mm_andnot_ps(on_y, z))));
    };
    const __m128 depth = pick(ax, ay, az);
    const __m128 k = _mm_div_ps(_mm_set1_ps(1.0f), depth);
    const __m128 half = _mm_set1_ps(kFaceCells / 2.0f), last = _mm_set1_ps(kFaceCells - 1.0f), zero = _mm_setzero_ps();
    // Clamped into the face (a NaN gives 0); above 0, truncation is the floor.
    auto cell = [&](__m128 slope) {
        return _mm_cvttps_epi32(_mm_min_ps(_mm_max_ps(_mm_add_ps(_mm_mul_ps(slope, half), half), zero), last));
    };
    _mm_store_si128(reinterpret_cast<__m128i*>(out.column + i), cell(_mm_mul_ps(pick(dy, dz, dx), k)));
    _mm_store_si128(reinterpret_cast<__m128i*>(out.row + i), cell(_mm_mul_ps(pick(dz, dx, dy), k)));
    _mm_store_ps(out.depth + i, depth);
    // Face 2·axis looks along +axis, 2·axis + 1 along -axis.
    const __m128i all = _mm_set1_epi32(-1);
    const __m128i beyond_x = _mm_andnot_si128(_mm_castps_si128(on_x), all);   // -1 on y and z
    const __m128i on_z = _mm_andnot_si128(_mm_castps_si128(on_y), beyond_x);  // -1 on z
    const __m128i axis = _mm_sub_epi32(_mm_sub_epi32(_mm_setzero_si128(), beyond_x), on_z);
    const __m128i negative = _mm_castps_si128(_mm_cmpngt_ps(pick(dx, dy, dz), zero));
    _mm_store_si128(reinterpret_cast<__m128i*>(out.face + i), _mm_sub_epi32(_mm_add_epi32(axis, axis), negative));
}

void ray_scene::lamp_terms(const vector3D& point, const vector3D& normal, const vector3D& view, lamp_lanes& out) const {
    const __m128 px = _mm_set1_ps(point.x), py = _mm_set1_ps(point.y), pz = _mm_set1_ps(point.z);
    const __m128 nx = _mm_set1_ps(normal.x), ny = _mm_set1_ps(normal.y), nz = _mm_set1_ps(normal.z);
    const __m128 vx = _mm_set1_ps(view.x), vy = _mm_set1_ps(view.y), vz = _mm_set1_ps(view.z);
    const __m128 one = _mm_set1_ps(1.0f), sign = _mm_set1_ps(-0.0f);
    auto dot = [](__m128 ax, __m128 ay, __m128 az, __m128 bx, __m128 by, __m128 bz) {
        return _mm_add_ps(_mm_add_ps(_mm_mul_ps(ax, bx), _mm_mul_ps(ay, by)), _mm_mul_ps(az, bz));
    };
    for (int32_t i = 0; i < shaded_lights_; i += 4) {
        __m128 lx = _mm_sub_ps(_mm_load_ps(lamp_x_ + i), px);
        __m128 ly = _mm_sub_ps(_mm_load_ps(lamp_y_ + i), py);
        __m128 lz = _mm_sub_ps(_mm_load_ps(lamp_z_ + i), pz);
        cube_cells(_mm_xor_ps(lx, sign), _mm_xor_ps(ly, sign), _mm_xor_ps(lz, sign), out, i);
        const __m128 distance = _mm_sqrt_ps(dot(lx, ly, lz, lx, ly, lz));
        const __m128 inverse = _mm_div_ps(one, distance);
        lx = _mm_mul_ps(inverse, lx), ly = _mm_mul_ps(inverse, ly), lz = _mm_mul_ps(inverse, lz);
        _mm_store_ps(out.x + i, lx), _mm_store_ps(out.y + i, ly), _mm_store_ps(out.z + i, lz);
        _mm_store_ps(out.distance + i, distance);
        _mm_store_ps(out.facing + i, dot(nx, ny, nz, lx, ly, lz));
        __m128 hx = _mm_sub_ps(lx, vx), hy = _mm_sub_ps(ly, vy), hz = _mm_sub_ps(lz, vz);
        const __m128 h_inverse = _mm_div_ps(one, _mm_sqrt_ps(dot(hx, hy, hz, hx, hy, hz)));
        hx = _mm_mul_ps(h_inverse, hx), hy = _mm_mul_ps(h_inverse, hy), hz = _mm_mul_ps(h_inverse, hz);
        _mm_store_ps(out.half_facing + i, dot(nx, ny, nz, hx, hy, hz));
    }
}

bool ray_scene::shade(const vector3D& point, const vector3D& normal, const vector3D& view, int32_t slot,
                      vector3D& colour, ray_counts& counts) const {
    const ray_object& object = *lanes_.shape[slot];
    const ray_material& m = object.material != nullptr ? *object.material : default_material;
    lamp_lanes lamp;
    lamp_terms(point, normal, view, lamp);
    // Lamps behind the surface add nothing; whether they are shadowed matters only when every other lamp
    // is, so their shadow rays wait for that.
    int32_t behind[RAY_SHADED_LIGHTS];
    int32_t behind_count = 0;
    bool reached = false;
    vector3D diffuse{0.0f, 0.0f, 0.0f}, specular{0.0f, 0.0f, 0.0f};
    ray s;
    s.origin = point;
    auto blocked = [&](int32_t i) {
        s.direction = {lamp.x[i], lamp.y[i], lamp.z[i]};
        return shadowed(s, lamp, i, slot);
    };
    for (int32_t i = 0; i < shaded_lights_; ++i) {
        const float d = lamp.facing[i];
        if (std::signbit(d)) {
            behind[behind_count++] = i;
            continue;
        }
        ++counts.shadow;
        if (blocked(i)) continue;
        reached = true;
        add_scaled(diffuse, d, m.diffuse_products[i]);
        // A highlight needs the half vector in front of the surface; behind it (or undefined) there is
        // none, where a power of a negative base would not be a number.
        const float nh = lamp.half_facing[i];
        if (nh > 0.0f) add_scaled(specular, std::pow(nh, m.glossiness), m.specular_products[i]);
    }
    for (int32_t b = 0; b < behind_count && !reached; ++b) {
        ++counts.shadow;
        reached = !blocked(behind[b]);
    }
    colour = {diffuse.x * m.diffuse_kd + specular.x * m.specular_ks, diffuse.y * m.diffuse_kd + specular.y * m.specular_ks,
              diffuse.z * m.diffuse_kd + specular.z * m.specular_ks};
    return reached;
}
