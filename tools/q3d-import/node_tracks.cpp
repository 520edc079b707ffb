/*
 * Turns a node's Assimp animation into Q3D tracks. write_node_tracks handles objects placed
 * relative to their parent: vector_samples and rotation_samples keep a channel's own keys when
 * whole_frames puts each one on a whole frame, else sample every frame from 0 to last_frame.
 * write_vector and write_rotation then collapse an unchanging channel to one key before building
 * keys with linear_keys or slerp_keys. write_bone_tracks instead samples the transform relative to
 * the model root and writes absolute rotation keys. engine_pose converts Assimp matrices to engine
 * terms through model_space.
 */
#include "node_tracks.h"

#include <algorithm>
#include <cmath>

#include "formats/q3d_chunks.h"

namespace {

// Exact comparison: a channel collapses to one key only when every value is bit-for-bit equal.
bool same(const q3d_vec& a, const q3d_vec& b) { return a.x == b.x && a.y == b.y && a.z == b.z; }
bool same(const quaternion& a, const quaternion& b) { return a.x == b.x && a.y == b.y && a.z == b.z && a.w == b.w; }

// For a unit quaternion, |w| near 1 means x, y and z are near 0, so q and -q, which are the same
// turn, both count as no turn.
bool identity(const quaternion& q) { return std::fabs(std::fabs(q.w) - 1.0f) < 1e-7f; }
bool unit_scale(const vector3D& s) {
    return std::fabs(s.x - 1.0f) < 1e-6f && std::fabs(s.y - 1.0f) < 1e-6f && std::fabs(s.z - 1.0f) < 1e-6f;
}

std::vector<int32_t> every_frame(const node_motion& motion) {
    std::vector<int32_t> frames;
    for (int32_t f = 0; f <= motion.last_frame(); ++f) frames.push_back(f);
    return frames;
}

// Every gap must equal the first one; lists of fewer than three frames always pass.
bool evenly_spaced(const std::vector<int32_t>& frames) {
    for (std::size_t i = 2; i < frames.size(); ++i)
        if (frames[i] - frames[i - 1] != frames[1] - frames[0]) return false;
    return true;
}

// The key frames of a vector channel and the file values there.
template <class Convert>
void vector_samples(const node_motion& motion, const aiVectorKey* keys, unsigned count, Convert convert,
                    std::vector<int32_t>& frames, std::vector<q3d_vec>& values) {
    // The whole frames map one to one onto the keys, so the key values are taken as they stand;
    // unlike rotations, uneven spacing is allowed here.
    frames = whole_frames(motion, keys, count);
    if (!frames.empty()) {
        for (unsigned i = 0; i < count; ++i) values.push_back(convert(keys[i].mValue));
        return;
    }
    // Some key lies between frames, so vector_at interpolates the channel at each frame and holds
    // the end values outside the keys.
    frames = every_frame(motion);
    for (int32_t f : frames) values.push_back(convert(vector_at(keys, count, motion.ticks_at(f))));
}

void rotation_samples(const node_motion& motion, const aiQuatKey* keys, unsigned count, std::vector<int32_t>& frames,
                      std::vector<quaternion>& values) {
    frames = whole_frames(motion, keys, count);
    // Uneven spacing also forces sampling, because continuity -1 gives a plain spherical
    // interpolation only between evenly spaced keys.
    if (!frames.empty() && evenly_spaced(frames)) {
        for (unsigned i = 0; i < count; ++i) values.push_back(model_space::rotation(keys[i].mValue));
        return;
    }
    frames = every_frame(motion);
    for (int32_t f : frames) values.push_back(model_space::rotation(rotation_at(keys, count, motion.ticks_at(f))));
}

template <class T>
bool all_same(const std::vector<T>& values) {
    for (const T& v : values)
        if (!same(v, values[0])) return false;
    return true;
}

void write_rotation(q3d_writer& w, std::string_view name, std::vector<int32_t> frames, std::vector<quaternion> values) {
    // An unchanging identity rotation writes nothing; any other unchanging one becomes a single
    // plain key at frame 0, and a changing one becomes a TCB track.
    if (all_same(values)) {
        if (identity(values[0])) return;
        frames = {0};
        values.resize(1);
    }
    w.rotation_track(Q3D_OBJECT_ROTATION_TRACK, name, values.size() == 1 ? Q3D_KEYS_PLAIN : Q3D_KEYS_TCB,
                     slerp_keys(frames, values));
}

void write_vector(q3d_writer& w, int32_t type, std::string_view name, std::vector<int32_t> frames,
                  std::vector<q3d_vec> values) {
    if (all_same(values)) {
        frames = {0};
        values.resize(1);
    }
    w.vector_track(type, name, Q3D_KEYS_TANGENTS, linear_keys(frames, values));
}

}  // namespace

node_pose engine_pose(const aiMatrix4x4& local, const model_space& space) {
    aiVector3D scaling, position;
    aiQuaternion rotation;
    local.Decompose(scaling, rotation, position);
    // Only the position goes through space.point; the rotation is normalized before
    // model_space::rotation, and the scale is kept per axis as decomposed.
    return {space.point(position), model_space::rotation(rotation.Normalize()), {scaling.x, scaling.y, scaling.z}};
}

std::vector<q3d_vector_key> linear_keys(std::span<const int32_t> frames, std::span<const q3d_vec> values) {
    std::vector<q3d_vector_key> keys(frames.size());
    auto difference = [&](std::size_t to, std::size_t from) {
        return q3d_vec{values[to].x - values[from].x, values[to].y - values[from].y, values[to].z - values[from].z};
    };
    for (std::size_t i = 0; i < keys.size(); ++i) {
        keys[i].frame = frames[i];
        keys[i].value = values[i];
        // The first key keeps its initial in-tangent and the last its initial out-tangent.
        // Example: x values 0, 2, 6 give key 1 an in-tangent of 2 and an out-tangent of 4.
        if (i > 0) keys[i].in_tangent = difference(i, i - 1);
        if (i + 1 < keys.size()) keys[i].out_tangent = difference(i + 1, i);
    }
    return keys;
}

std::vector<q3d_rotation_key> slerp_keys(std::span<const int32_t> frames, std::span<const quaternion> rotations) {
    std::vector<q3d_rotation_key> keys(frames.size());
    for (std::size_t i = 0; i < keys.size(); ++i) {
        // Key 0 keeps its absolute rotation. Example: 30° then 50° about one axis give keys of 30°
        // and 20°.
        quaternion turn = rotations[i];
        if (i > 0) {
            // The engine composes key i as turn · rotation(i - 1).
            quaternion back{};
            quaternion_inverse(back, rotations[i - 1]);
            quaternion_multiply(turn, rotations[i], back);
        }
        keys[i].frame = frames[i];
        axis_angle(turn, keys[i].axis, keys[i].angle);
        keys[i].tcb.continuity = -1.0f;
    }
    return keys;
}

void write_node_tracks(q3d_writer& w, std::string_view name, const aiNode& node, const node_motion& motion,
                       const model_space& space) {
    const node_pose still = engine_pose(node.mTransformation, space);
    const aiNodeAnim* c = motion.channel(node);
    std::vector<int32_t> frames;
    // A single position key writes no track, because the object chunk already holds the start
    // position.
    if (c && c->mNumPositionKeys > 1) {
        std::vector<q3d_vec> values;
        vector_samples(motion, c->mPositionKeys, c->mNumPositionKeys,
                       [&](const aiVector3D& p) { return file_vec(space.point(p)); }, frames, values);
        write_vector(w, Q3D_OBJECT_POSITION_TRACK, name, frames, values);
    }
    if (c && c->mNumRotationKeys > 0) {
        std::vector<quaternion> values;
        rotation_samples(motion, c->mRotationKeys, c->mNumRotationKeys, frames, values);
        write_rotation(w, name, frames, values);
    } else {
        // With no rotation keys, the node's own rotation is written, and write_rotation drops it
        // when it is the identity.
        write_rotation(w, name, {0}, {still.rotation});
    }
    // A channel that only moves a node may come with a single key of unit scale: no track for that.
    const auto unit_key = [](const aiVectorKey& k) { return unit_scale({k.mValue.x, k.mValue.y, k.mValue.z}); };
    const bool scales = c && (c->mNumScalingKeys > 1 || (c->mNumScalingKeys == 1 && !unit_key(c->mScalingKeys[0])));
    if (scales) {
        std::vector<q3d_vec> values;
        vector_samples(motion, c->mScalingKeys, c->mNumScalingKeys,
                       [](const aiVector3D& s) { return file_vec({s.x, s.y, s.z}); }, frames, values);
        write_vector(w, Q3D_OBJECT_SCALE_TRACK, name, frames, values);
    } else if ((!c || c->mNumScalingKeys == 0) && !unit_scale(still.scale)) {
        write_vector(w, Q3D_OBJECT_SCALE_TRACK, name, {0}, {file_vec(still.scale)});
    }
}

void write_bone_tracks(q3d_writer& w, std::string_view name, const aiNode& node, const node_motion& motion,
                       const model_space& space) {
    // Any moving ancestor moves a bone, since its transform is taken relative to the model root;
    // in that case every frame is sampled, else only frame 0.
    const std::vector<int32_t> frames = motion.moves(node) ? every_frame(motion) : std::vector<int32_t>{0};
    std::vector<q3d_vec> positions, scales;
    std::vector<quaternion> rotations;
    for (int32_t f : frames) {
        const node_pose pose = engine_pose(motion.global_at(node, f), space);
        positions.push_back(file_vec(pose.position));
        rotations.push_back(pose.rotation);
        scales.push_back(file_vec(pose.scale));
    }
    if (frames.size() > 1) write_vector(w, Q3D_OBJECT_POSITION_TRACK, name, frames, positions);
    if (!all_same(rotations) || !identity(rotations[0])) {
        // Absolute keys: each holds the bone's whole turn; continuity -1 makes the spline between
        // evenly spaced keys a plain spherical interpolation.
        std::vector<q3d_rotation_key> keys(frames.size());
        for (std::size_t i = 0; i < keys.size(); ++i) {
            keys[i].frame = frames[i];
            axis_angle(rotations[i], keys[i].axis, keys[i].angle);
            keys[i].tcb.continuity = -1.0f;
        }
        w.rotation_track(Q3D_OBJECT_ROTATION_TRACK, name, keys.size() == 1 ? Q3D_KEYS_PLAIN : Q3D_KEYS_TCB, keys);
    }
    // If any frame's scale differs from 1 on some axis, scale is written at every sampled frame.
    const bool unit = std::all_of(scales.begin(), scales.end(),
                                  [](const q3d_vec& s) { return unit_scale({s.x, s.y, s.z}); });
    if (!unit) write_vector(w, Q3D_OBJECT_SCALE_TRACK, name, frames, scales);
}
