/*
 * Places a keyframed node for a frame. prepare_node_tracks readies the tracks once.
 * update_node_transform evaluates rotation, scale and position, builds the local matrix, and with
 * a parent chains it onto the parent's world matrix, rotation and scale. The parent must therefore
 * already be updated for the same t.
 */
#include "engine3d/scene_node.h"

#include "engine3d/quaternion.h"

scene_node::scene_node() {
    matrix_identity(world);
    matrix_identity(rotation);
    matrix_identity(inverse_rotation);
}

void prepare_node_tracks(scene_node& node, bool linked) {
    node.pos_track.prepare();
    node.rot_track.prepare();
    node.scale_track.prepare();
    if (!linked) node.pos_track.collapse_single_key(node.local_position);
}

void update_node_transform(scene_node& node, float t, node_scaling scaling, const scene_node* parent) {
    // Both are reset on every call, so a node without rotation or scale keys gets identity and
    // unit scale, not last frame's product with its parent.
    node.accumulated_scale = {1.0f, 1.0f, 1.0f};
    matrix_identity(node.rotation);
    if (node.rot_track.count > 0) {
        // The identity stays when evaluate leaves q untouched, for t < 0 or no usable keys.
        quaternion q{0.0f, 0.0f, 0.0f, 1.0f};
        node.rot_track.evaluate(t, q);
        quaternion_to_matrix(node.rotation, q);
    }
    matrix3D scale;
    matrix_identity(scale);
    if (node.scale_track.count > 0) {
        vector3D s{1.0f, 1.0f, 1.0f};
        node.scale_track.evaluate(t, s);
        matrix_scaling(scale, s.x, s.y, s.z);
        node.accumulated_scale = s;
    }
    if (node.pos_track.count > 0) node.pos_track.evaluate(t, node.local_position);

    matrix3D translation;
    matrix_translation(translation, node.local_position);
    if (scaling == node_scaling::parent_axes) {
        matrix_multiply(node.world, scale, node.rotation);
    } else {
        matrix_multiply(node.world, node.rotation, scale);
    }
    // Translation goes last, giving T·S·R for parent_axes or T·R·S otherwise.
    matrix_multiply(node.world, translation, node.world);
    node.position = node.local_position;

    if (parent != nullptr) {
        // The parent's rotation is folded in so that rotation, and the transpose taken below,
        // cover the whole chain.
        matrix_multiply_rotation(node.rotation, parent->rotation, node.rotation);
        matrix_multiply(node.world, parent->world, node.world);
        matrix_transform_point(node.position, parent->world, node.local_position);
        node.accumulated_scale.x *= parent->accumulated_scale.x;
        node.accumulated_scale.y *= parent->accumulated_scale.y;
        node.accumulated_scale.z *= parent->accumulated_scale.z;
    }
    matrix_transpose(node.inverse_rotation, node.rotation);
}
