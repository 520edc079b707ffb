/*
 * Builds and draws a dummy's flare billboard. prepare wires two triangles over four corners to an
 * additive flare material. draw updates the transform, turns the position into camera space and
 * hands the quad to file_flare. link reserves deferred-list room for the two faces. A dummy
 * without a flare texture only updates its transform.
 */
#include "engine3d/dummy_object.h"

#include "engine3d/flare_quad.h"
#include "engine3d/scene_camera.h"
#include "engine3d/scene_player.h"

dummy_object::dummy_object() : scene_object(OBJECT_DUMMY) {
    vertices.resize(4);
    faces.resize(2);
}

load_failure dummy_object::prepare() {
    prepare_tracks();
    if (flare_texture == nullptr) return {};

    flare_width = static_cast<float>(flare_texture->width);
    flare_height = static_cast<float>(flare_texture->height);
    for (vertex3D& v : vertices) v.stamp = 0;
    corners.assign(4, corner3D{});
    if (load_failure failure = setup_flare_material(flare_material, flare_texture, corners.data()); failure.failed())
        return failure;
    // Faces 0-1-3 and 3-2-0 split the quad (top left, top right, bottom left, bottom right) along
    // the diagonal from corner 0 to corner 3.
    static constexpr int corner_of_face[2][3] = {{0, 1, 3}, {3, 2, 0}};
    for (int f = 0; f < 2; ++f) {
        for (int k = 0; k < 3; ++k) {
            faces[f].vertices[k] = &vertices[corner_of_face[f][k]];
            faces[f].corners[k] = &corners[corner_of_face[f][k]];
        }
        faces[f].mat = &flare_material;
    }
    return {};
}

void dummy_object::draw(draw_context& context, float t, const scene_camera& camera, omni_light* lights) {
    // With modifiers, draw_deformed is called instead and everything below is skipped.
    if (modifier_count > 0) {
        draw_deformed(context, t, camera, lights);
        return;
    }
    update_transform(t);
    if (flare_texture == nullptr) return;
    vector3D view;
    matrix_transform_point(view, camera.view, position);
    file_flare(context, {corners.data(), faces.data(), flare_width, flare_height, flare_scale_x, flare_scale_y}, view, camera);
}

load_failure dummy_object::link(scene_player& scene) {
    // These two slots match the two faces that file_flare pushes; face_queue drops any push beyond
    // its capacity.
    scene.deferred_reserve += 2;
    return {};
}
