#pragma once
#include "engine3d/matrix3D.h"
#include "engine3d/rotation_track.h"
#include "engine3d/vector3D.h"
#include "engine3d/vector_track.h"

// Which way the scale track meets the rotation: along the node's own axes (world = R S) or along its
// parent's, after the rotation (world = S R), as skeleton bones and ray-traced shapes are placed.
enum class node_scaling { own_axes, parent_axes };

// A node of a keyframed scene: its position, rotation and scale tracks and the placement they give it.
// Scene objects and ray-traced shapes are both placed this way.
struct scene_node {
    scene_node();

    vector_track pos_track;
    rotation_track rot_track;
    vector_track scale_track;

    matrix3D world{};
    matrix3D rotation{};          // R
    matrix3D inverse_rotation{};  // Rᵀ
    vector3D position{};          // the world position after update_node_transform
    vector3D local_position{};    // the file's or the track's position, before the parent's transform
    vector3D accumulated_scale{1.0f, 1.0f, 1.0f};
};

// Prepares the three tracks. A node that is not linked to a parent or children needs no evaluation
// of a single key at frame 0: it becomes the fixed local position. A linked node keeps its key, so that
// the hierarchy is applied to the local position every frame.
void prepare_node_tracks(scene_node& node, bool linked);

// Evaluates the tracks at frame time t and builds R, S, the world matrix and the world position,
// through the parent's placement when there is a parent (which must be placed first). The local
// position is kept apart from the world one, so a linked node without position keys is not carried
// further by its parent on every frame.
void update_node_transform(scene_node& node, float t, node_scaling scaling, const scene_node* parent);
