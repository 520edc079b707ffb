#pragma once
#include <assimp/scene.h>

#include <span>
#include <string_view>
#include <vector>

#include "formats/q3d_writer.h"
#include "model_space.h"
#include "node_motion.h"

// A node's transform relative to its parent, in engine terms.
struct node_pose {
    vector3D position{};
    quaternion rotation{0.0f, 0.0f, 0.0f, 1.0f};
    vector3D scale{1.0f, 1.0f, 1.0f};
};

node_pose engine_pose(const aiMatrix4x4& local, const model_space& space);

// Keys that move in straight lines from one to the next: each key's tangents are the differences to
// its neighbours, which makes the engine's Hermite curve linear (key type 1).
std::vector<q3d_vector_key> linear_keys(std::span<const int32_t> frames, std::span<const q3d_vec> values);

// Keys for a relative rotation track that turns by the shorter path from one key to the next: every
// key holds its turn from the key before, and continuity -1 makes the spline between evenly spaced
// keys a plain spherical interpolation (key type 2).
std::vector<q3d_rotation_key> slerp_keys(std::span<const int32_t> frames, std::span<const quaternion> rotations);

// The object's tracks: those its channel animates (keys kept where they fall on whole frames and
// can be followed exactly, else sampled at every frame) and, for a still rotation or scale that is
// not the identity, a single key.
void write_node_tracks(q3d_writer& w, std::string_view name, const aiNode& node, const node_motion& motion,
                       const model_space& space);

// A bone's tracks: bones follow no parent in the scene, so they carry the node's transform relative to
// the model's root, sampled at every frame when the node or one of its parents moves (absolute
// rotation keys), else a single key where it is not the identity.
void write_bone_tracks(q3d_writer& w, std::string_view name, const aiNode& node, const node_motion& motion,
                       const model_space& space);
