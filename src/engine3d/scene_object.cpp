#include "engine3d/scene_object.h"

#include "engine3d/modifier.h"

scene_object::scene_object(object_kind k) : kind(k) { rot_track.flags = TRACK_RELATIVE; }

scene_object::~scene_object() {
    for (int32_t i = 0; i < modifier_count; ++i) delete modifiers[i];
}

load_failure scene_object::prepare() {
    prepare_tracks();
    return prepare_geometry();
}

void scene_object::prepare_tracks() {
    // Loaders and scripts place an object by its position; the node keeps it as the local one.
    local_position = position;
    prepare_node_tracks(*this, parent != nullptr || child_count != 0);
    position = local_position;
}

// A bone is placed by its own tracks alone (world = T S R), whatever its parent does.
void scene_object::update_transform(float t) {
    const bool bone = kind == OBJECT_BONE;
    update_node_transform(*this, t, bone ? node_scaling::parent_axes : node_scaling::own_axes,
                          bone ? nullptr : parent);
}

load_failure scene_object::link(scene_player& /*scene*/) { return {}; }
