#include "engine3d/scene_object.h"

#include "engine3d/modifier.h"
#include "engine3d/quaternion.h"

scene_object::scene_object(object_kind k) : kind(k) {
    rot_track.flags = TRACK_RELATIVE;
    matrix_identity(world);
    matrix_identity(rotation);
    matrix_identity(inverse_rotation);
}

scene_object::~scene_object() {
    for (int32_t i = 0; i < modifier_count; ++i) delete modifiers[i];
}

load_failure scene_object::prepare() {
    prepare_tracks();
    return prepare_geometry();
}

void scene_object::prepare_tracks() {
    pos_track.prepare();
    rot_track.prepare();
    scale_track.prepare();
    // A still, unlinked object needs no evaluation; a linked one keeps its key so that the
    // hierarchy is applied to the local position every frame.
    if (parent == nullptr && child_count == 0) pos_track.collapse_single_key(position);
    local_position = position;
}

void scene_object::update_transform(float t) {
    accumulated_scale = {1.0f, 1.0f, 1.0f};
    matrix_identity(rotation);
    if (rot_track.count > 0) {
        quaternion q{0.0f, 0.0f, 0.0f, 1.0f};
        rot_track.evaluate(t, q);
        quaternion_to_matrix(rotation, q);
    }
    matrix3D scale;
    matrix_identity(scale);
    if (scale_track.count > 0) {
        vector3D s{1.0f, 1.0f, 1.0f};
        scale_track.evaluate(t, s);
        matrix_scaling(scale, s.x, s.y, s.z);
        accumulated_scale = s;
    }
    if (pos_track.count > 0) pos_track.evaluate(t, local_position);

    matrix3D translation;
    matrix_translation(translation, local_position);
    if (kind == OBJECT_BONE) {
        matrix_multiply(world, scale, rotation);
    } else {
        matrix_multiply(world, rotation, scale);
    }
    matrix_multiply(world, translation, world);
    position = local_position;

    if (parent != nullptr && kind != OBJECT_BONE) {
        matrix_multiply_rotation(rotation, parent->rotation, rotation);
        matrix_multiply(world, parent->world, world);
        matrix_transform_point(position, parent->world, local_position);
        accumulated_scale.x *= parent->accumulated_scale.x;
        accumulated_scale.y *= parent->accumulated_scale.y;
        accumulated_scale.z *= parent->accumulated_scale.z;
    }
    matrix_transpose(inverse_rotation, rotation);
}

load_failure scene_object::link(scene_player& /*scene*/) { return {}; }
