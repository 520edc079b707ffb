#pragma once
#include <cstdint>
#include <vector>

#include "engine3d/matrix3D.h"
#include "engine3d/vector3D.h"

class scene_object;

// One weighted bone link of a skinned vertex: an index into the mesh's bone list and its weight.
struct skin_link {
    int32_t bone = 0;
    float weight = 0.0f;
};

// What a mesh with weighted bone links needs to follow its bones every frame, sized once when the scene
// starts. The mesh as loaded is its shape at frame 0: a bone's pull is its move since frame 0,
// B(t) · B(0)⁻¹, seen from the mesh, so a mesh whose bones keep still keeps its shape.
struct skin_pose {
    std::vector<vector3D> rest_positions;  // per vertex, object space
    std::vector<vector3D> rest_normals;    // per vertex (the shared-normal layout)
    std::vector<int32_t> first_link;       // per vertex and one past the last: its range in links
    std::vector<skin_link> links;          // the resolved links, weights scaled to sum at most 1
    std::vector<float> rest_weight;        // per vertex: 1 - its links' weights, the share that stays put
    std::vector<matrix3D> bind;            // per bone: B(0)⁻¹ · M(0), M the mesh's world matrix
    std::vector<matrix3D> pull;            // per bone, this frame: M(t)⁻¹ · B(t) · bind
};

// Readies the mesh's skin once, after every object of the scene is prepared: flattens its weighted
// links (bones that did not resolve pull nothing), keeps its rest shape and records the bones' and its
// own pose at frame 0. Every object must have been updated to frame 0 in scene order before.
void bind_skin(scene_object& mesh);

// Moves the mesh's vertices, normals, faces and bounding sphere to the pose of its bones at frame time t
// (linear blend skinning); the mesh's own transform must already be updated to t. Allocates nothing.
void deform_skin(scene_object& mesh, float t);
