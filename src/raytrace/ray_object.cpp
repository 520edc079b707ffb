#include "raytrace/ray_object.h"

#include "engine3d/quaternion.h"

ray_object::ray_object() {
    matrix_identity(world);
    matrix_identity(rotation);
    matrix_identity(inverse_rotation);
}

void ray_object::prepare_tracks() {
    pos_track.prepare();
    rot_track.prepare();
    scale_track.prepare();
    if (parent == nullptr && child_count == 0) pos_track.collapse_single_key(local_position);
}

void ray_object::animate_transform(float f) {
    matrix_identity(rotation);
    if (rot_track.count > 0) {
        quaternion q{0.0f, 0.0f, 0.0f, 1.0f};
        rot_track.evaluate(f, q);
        quaternion_to_matrix(rotation, q);
    }
    matrix3D scale;
    matrix_identity(scale);
    accumulated_scale = {1.0f, 1.0f, 1.0f};
    if (scale_track.count > 0) {
        vector3D s{1.0f, 1.0f, 1.0f};
        scale_track.evaluate(f, s);
        matrix_scaling(scale, s.x, s.y, s.z);
        accumulated_scale = s;
    }
    if (pos_track.count > 0) pos_track.evaluate(f, local_position);

    matrix3D translation;
    matrix_translation(translation, local_position);
    matrix_multiply(world, scale, rotation);
    matrix_multiply(world, translation, world);
    // The local position is kept apart from the world one, so a linked shape without position keys is
    // not carried further by its parent on every frame.
    position = local_position;
    if (parent != nullptr) {
        matrix_multiply_rotation(rotation, parent->rotation, rotation);
        matrix_multiply(world, parent->world, world);
        matrix_transform_point(position, parent->world, local_position);
        accumulated_scale.x *= parent->accumulated_scale.x;
        accumulated_scale.y *= parent->accumulated_scale.y;
        accumulated_scale.z *= parent->accumulated_scale.z;
    }
    matrix_transpose(inverse_rotation, rotation);
}

int32_t ray_object::box_hull(vector3D* corners, const vector3D& h) const {
    for (int32_t k = 0; k < 8; ++k) {
        const vector3D local{k & 1 ? h.x : -h.x, k & 2 ? h.y : -h.y, k & 4 ? h.z : -h.z};
        matrix_rotate_vector(corners[k], rotation, local);
        vector_add(corners[k], corners[k], position);
    }
    return 8;
}
