/*
 * A point light: prepare orders and inverts the radii, scales the colour keys to fixed point and
 * wires the flare quad to the light's own arrays. animate evaluates position and colour at a time
 * and clamps each channel. update animates the light, moves it into view space and files its
 * flare. prepare must run once before any update.
 */
#include "engine3d/omni_light.h"

#include <algorithm>
#include <utility>

#include "engine3d/flare_quad.h"
#include "engine3d/scene_camera.h"
#include "engine3d/track_segment.h"

namespace {

// Keeps both radii positive, so their inverses stay finite.
constexpr float SMALLEST_RADIUS = 1e-9f;

vector3D colour_scaled(vector3D v) {
    std::swap(v.y, v.z);  // the loader's y/z exchange does not apply to colours
    // A channel of 0.5 becomes 127·65536.
    return {v.x * LIGHT_FULL, v.y * LIGHT_FULL, v.z * LIGHT_FULL};
}

}  // namespace

load_failure omni_light::prepare() {
    // The swap ensures near ≤ far before the floors are applied.
    if (near_radius > far_radius) std::swap(near_radius, far_radius);
    near_radius = std::max(near_radius, SMALLEST_RADIUS);
    far_radius = std::max(far_radius, SMALLEST_RADIUS);
    inv_near_radius = 1.0f / near_radius;
    inv_far_radius = 1.0f / far_radius;

    // The keys are scaled in place, so prepare must not run twice on one track.
    const int32_t keys = usable_keys(colour_track.keys, colour_track.count);
    for (int32_t i = 0; i < keys; ++i) {
        vector_key& key = colour_track.keys[i];
        key.value = colour_scaled(key.value);
        key.tangent_in = colour_scaled(key.tangent_in);
        key.tangent_out = colour_scaled(key.tangent_out);
    }
    colour_track.prepare();
    position_track.prepare();
    vector3D colour{red, green, blue};
    // When collapse_single_key returns true, its value replaces the loaded channels.
    if (colour_track.collapse_single_key(colour)) {
        red = colour.x;
        green = colour.y;
        blue = colour.z;
    }
    position_track.collapse_single_key(position);

    // Without a flare texture, preparation ends here and the flare members are left untouched.
    if (flare_texture == nullptr) return {};
    flare_width = static_cast<float>(flare_texture->width);
    flare_height = static_cast<float>(flare_texture->height);
    // A stamp of 0 means the flare's vertices are never treated as near-clipped.
    for (vertex3D& v : flare_vertices) v.stamp = 0;
    if (load_failure failure = setup_flare_material(flare_material, flare_texture, flare_corners); failure.failed())
        return failure;
    // Two triangles, 0-2-3 and 3-1-0, share the quad's 0–3 diagonal.
    static constexpr int corner_of_face[2][3] = {{0, 2, 3}, {3, 1, 0}};
    for (int f = 0; f < 2; ++f) {
        for (int k = 0; k < 3; ++k) {
            flare_faces[f].vertices[k] = &flare_vertices[corner_of_face[f][k]];
            flare_faces[f].corners[k] = &flare_corners[corner_of_face[f][k]];
        }
        flare_faces[f].mat = &flare_material;
    }
    return {};
}

void omni_light::animate(float t) {
    // Without keys, the loaded position and colour stand.
    if (position_track.count > 0) position_track.evaluate(t, position);
    if (colour_track.count > 0) {
        vector3D c{red, green, blue};
        colour_track.evaluate(t, c);
        red = c.x;
        green = c.y;
        blue = c.z;
    }
    // The clamp runs every frame, so loaded values outside the range are held too.
    red = std::clamp(red, 0.0f, LIGHT_FULL);
    green = std::clamp(green, 0.0f, LIGHT_FULL);
    blue = std::clamp(blue, 0.0f, LIGHT_FULL);
}

void omni_light::update(draw_context& context, float t, const scene_camera& camera) {
    animate(t);
    // view_position is updated even when there is no flare to file.
    matrix_transform_point(view_position, camera.view, position);
    if (flare_texture == nullptr) return;
    file_flare(context, {flare_corners, flare_faces, flare_width, flare_height, flare_scale_x, flare_scale_y}, view_position,
               camera);
}
