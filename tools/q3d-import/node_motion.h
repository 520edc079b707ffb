#pragma once
#include <assimp/anim.h>
#include <assimp/scene.h>

#include <cstdint>
#include <unordered_map>
#include <vector>

// The model's node animation on the scene's frame clock. Assimp keys are times in ticks; the scene's
// keys are whole frames at the chosen rate. Between keys Assimp's own rule holds: positions and scales
// move linearly, rotations by the shorter spherical path; before the first key and after the last the
// first and last values hold.
class node_motion {
public:
    // animation may be null: every node then keeps its own transform.
    node_motion(const aiScene& model, const aiAnimation* animation, int32_t fps);

    const aiNodeAnim* channel(const aiNode& node) const;
    // True when the node or one of its parents has a channel.
    bool moves(const aiNode& node) const;

    double frame_of(double ticks) const { return ticks * frames_per_tick_; }
    double ticks_at(double frame) const { return frame / frames_per_tick_; }
    // The last frame any key reaches (0 without animation).
    int32_t last_frame() const { return last_frame_; }

    // The node's transform relative to its parent, and to the model's root, at a frame.
    aiMatrix4x4 local_at(const aiNode& node, double frame) const;
    aiMatrix4x4 global_at(const aiNode& node, double frame) const;

private:
    std::unordered_map<const aiNode*, const aiNodeAnim*> channels_;
    double frames_per_tick_ = 1.0;
    int32_t last_frame_ = 0;
};

aiVector3D vector_at(const aiVectorKey* keys, unsigned count, double ticks);
aiQuaternion rotation_at(const aiQuatKey* keys, unsigned count, double ticks);

// The frames a channel's keys fall on when every one lies on a whole frame, in increasing order;
// empty when some key falls between frames (the channel is then sampled at every frame).
template <class Key>
std::vector<int32_t> whole_frames(const node_motion& motion, const Key* keys, unsigned count);
