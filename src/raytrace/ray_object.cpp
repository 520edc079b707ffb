/*
 * Holds the steps every ray shape shares: track preparation, placement through the parent, and a
 * box hull.
 */
#include "raytrace/ray_object.h"

#include "engine3d/matrix3D.h"

// The tracks are prepared as linked when the shape has a parent or any child.
void ray_object::prepare_tracks() { prepare_node_tracks(*this, parent != nullptr || child_count != 0); }

void ray_object::animate_transform(float f) { update_node_transform(*this, f, node_scaling::parent_axes, parent); }

int32_t ray_object::box_hull(vector3D* corners, const vector3D& h) const {
    for (int32_t k = 0; k < 8; ++k) {
        const vector3D local{k & 1 ? h.x : -h.x, k & 2 ? h.y : -h.y, k & 4 ? h.z : -h.z};
        matrix_rotate_vector(corners[k], rotation, local);
        vector_add(corners[k], corners[k], position);
    }
    return 8;
}
