/*
 * Samples a node animation at any frame. node_motion maps each animated node to its channel and
 * converts between ticks and frames. local_at builds a node's transform from the keys around a
 * frame, and global_at chains the parents onto it. vector_at and rotation_at interpolate one key
 * list. whole_frames tells whether a list's keys all fall on distinct whole frames.
 */
#include "node_motion.h"

#include <algorithm>
#include <cmath>

namespace {

// Assimp leaves the rate 0 when the file has none; its own tools then count 25 ticks a second.
constexpr double kDefaultTicksPerSecond = 25.0;

template <class Key>
unsigned segment_end(const Key* keys, unsigned count, double ticks) {
    // Finds the first key from index 1 at or past ticks, stopping at the last key. Callers handle
    // a single key and times outside the keys first, so count is at least 2 here.
    unsigned i = 1;
    while (i < count - 1 && keys[i].mTime < ticks) ++i;
    return i;
}

template <class Key>
double fraction(const Key& a, const Key& b, double ticks) {
    const double gap = b.mTime - a.mTime;
    // Two keys at the same time give a fraction of 1, so the later key wins.
    return gap > 0 ? std::clamp((ticks - a.mTime) / gap, 0.0, 1.0) : 1.0;
}

}  // namespace

aiVector3D vector_at(const aiVectorKey* keys, unsigned count, double ticks) {
    if (count == 1 || ticks <= keys[0].mTime) return keys[0].mValue;
    if (ticks >= keys[count - 1].mTime) return keys[count - 1].mValue;
    const unsigned i = segment_end(keys, count, ticks);
    const float u = static_cast<float>(fraction(keys[i - 1], keys[i], ticks));
    return keys[i - 1].mValue + (keys[i].mValue - keys[i - 1].mValue) * u;
}

aiQuaternion rotation_at(const aiQuatKey* keys, unsigned count, double ticks) {
    if (count == 1 || ticks <= keys[0].mTime) return keys[0].mValue;
    if (ticks >= keys[count - 1].mTime) return keys[count - 1].mValue;
    const unsigned i = segment_end(keys, count, ticks);
    aiQuaternion out;
    aiQuaternion::Interpolate(out, keys[i - 1].mValue, keys[i].mValue,
                              static_cast<float>(fraction(keys[i - 1], keys[i], ticks)));
    // The blended rotation is normalised before it is used to build a rotation matrix.
    return out.Normalize();
}

node_motion::node_motion(const aiScene& model, const aiAnimation* animation, int32_t fps) {
    if (!animation) return;
    const double ticks_per_second = animation->mTicksPerSecond > 0 ? animation->mTicksPerSecond : kDefaultTicksPerSecond;
    // Example: 30 frames a second over 25 ticks a second gives 1.2 frames per tick.
    frames_per_tick_ = fps / ticks_per_second;
    double last = 0;
    for (unsigned c = 0; c < animation->mNumChannels; ++c) {
        const aiNodeAnim* channel = animation->mChannels[c];
        // A channel whose node name the scene lacks is not mapped, but its keys still count toward
        // the last frame.
        if (const aiNode* node = model.mRootNode->FindNode(channel->mNodeName)) channels_[node] = channel;
        if (channel->mNumPositionKeys) last = std::max(last, channel->mPositionKeys[channel->mNumPositionKeys - 1].mTime);
        if (channel->mNumRotationKeys) last = std::max(last, channel->mRotationKeys[channel->mNumRotationKeys - 1].mTime);
        if (channel->mNumScalingKeys) last = std::max(last, channel->mScalingKeys[channel->mNumScalingKeys - 1].mTime);
    }
    // A key a hair past a whole frame must not add a frame.
    last_frame_ = static_cast<int32_t>(std::min(1e7, std::ceil(frame_of(last) - 1e-3)));
}

const aiNodeAnim* node_motion::channel(const aiNode& node) const {
    const auto found = channels_.find(&node);
    return found == channels_.end() ? nullptr : found->second;
}

bool node_motion::moves(const aiNode& node) const {
    for (const aiNode* n = &node; n; n = n->mParent)
        if (channel(*n)) return true;
    return false;
}

aiMatrix4x4 node_motion::local_at(const aiNode& node, double frame) const {
    const aiNodeAnim* c = channel(node);
    if (!c) return node.mTransformation;
    aiVector3D scaling, position;
    aiQuaternion rotation;
    // Decomposing the rest transform first lets a channel that lacks one kind of key keep the
    // node's own position, rotation or scale.
    node.mTransformation.Decompose(scaling, rotation, position);
    const double ticks = ticks_at(frame);
    if (c->mNumPositionKeys) position = vector_at(c->mPositionKeys, c->mNumPositionKeys, ticks);
    if (c->mNumRotationKeys) rotation = rotation_at(c->mRotationKeys, c->mNumRotationKeys, ticks);
    if (c->mNumScalingKeys) scaling = vector_at(c->mScalingKeys, c->mNumScalingKeys, ticks);
    return aiMatrix4x4(scaling, rotation, position);
}

aiMatrix4x4 node_motion::global_at(const aiNode& node, double frame) const {
    aiMatrix4x4 m = local_at(node, frame);
    // Parent transforms multiply on the left, from the parent up to the root, so the result takes
    // node space to the root's space.
    for (const aiNode* n = node.mParent; n; n = n->mParent) m = local_at(*n, frame) * m;
    return m;
}

template <class Key>
std::vector<int32_t> whole_frames(const node_motion& motion, const Key* keys, unsigned count) {
    std::vector<int32_t> frames;
    for (unsigned i = 0; i < count; ++i) {
        const double f = motion.frame_of(keys[i].mTime);
        const double whole = std::round(f);
        // A key off a whole frame by more than 1e-3, outside 0 to 1e7, or not strictly after the
        // previous key's frame makes the whole list come back empty.
        if (std::fabs(f - whole) > 1e-3 || whole < 0 || whole > 1e7 || (!frames.empty() && whole <= frames.back()))
            return {};
        frames.push_back(static_cast<int32_t>(whole));
    }
    return frames;
}

// Explicit instantiations for the two key types, since the template body exists only here.
template std::vector<int32_t> whole_frames(const node_motion&, const aiVectorKey*, unsigned);
template std::vector<int32_t> whole_frames(const node_motion&, const aiQuatKey*, unsigned);
