#include "camera_export.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <vector>

#include "engine3d/scene_player.h"
#include "formats/q3d_chunks.h"
#include "node_tracks.h"
#include "scene_names.h"

namespace {

struct camera_pose {
    vector3D position, target;
    float roll;
};

// A LightWave camera looks along its own +z in LightWave's left-handed space, which Assimp's reader turns
// into -z of its right-handed one; a 3ds Max camera looks along its node's -z. Both readers leave the
// camera's look at Assimp's default +z: such a camera would look away from everything it frames.
aiVector3D look_of(const aiCamera& camera, const import_context& context) {
    if (context.cameras_look_down_z && camera.mLookAt == aiVector3D(0.0f, 0.0f, 1.0f)) return {0.0f, 0.0f, -1.0f};
    return camera.mLookAt;
}

camera_pose pose_at(const aiCamera& camera, const aiNode& node, const node_motion& motion, const import_context& context,
                    double frame) {
    const model_space& space = context.space;
    const aiMatrix4x4 global = motion.global_at(node, frame);
    const aiMatrix3x3 turn(global);
    // A glTF camera sits at its node's origin; Assimp's glTF reader copies the node's translation into
    // the camera's own position as well, which would count it twice.
    const vector3D position = space.point(global * (context.gltf ? aiVector3D() : camera.mPosition));
    vector3D direction = model_space::direction(turn * look_of(camera, context));
    const vector3D up = model_space::direction(turn * camera.mUp);
    vector_normalize(direction);
    // Far enough ahead that the direction survives float rounding at the camera's distance from 0.
    const float ahead = 1.0f + vector_length(position);
    vector3D target;
    vector_scale(target, direction, ahead);
    vector_add(target, target, position);
    return {position, target, camera_roll(direction, up)};
}

// The engine's screen keeps 0.95 of the horizontal scale vertically over 240 of 320 pixels.
constexpr double kVerticalOverHorizontal = 240.0 / (320.0 * 0.95);

// Assimp's field of view is the full horizontal angle, except from glTF, where it is the vertical
// angle times the aspect ratio: there the vertical angle is kept, as glTF defines its cameras by it.
float full_fov(const aiCamera& camera, const import_context& context) {
    if (!context.gltf) return camera.mHorizontalFOV;
    const double vertical = camera.mHorizontalFOV / (camera.mAspect > 0 ? camera.mAspect : 1.0f);
    return static_cast<float>(2.0 * std::atan(std::tan(vertical / 2.0) / kVerticalOverHorizontal));
}

}  // namespace

float camera_roll(const vector3D& d, const vector3D& up) {
    const float length = vector_length(d);
    const float p = length > 0 ? std::asin(std::clamp(d.y / length, -1.0f, 1.0f)) : 0.0f;
    const float a = -std::atan2(d.x, d.z);
    const vector3D right0{std::cos(a), 0.0f, std::sin(a)};
    const vector3D up0{std::sin(a) * std::sin(p), std::cos(p), -std::cos(a) * std::sin(p)};
    // Rolled by r the engine's up is cos r · up0 − sin r · right0, and roll = −r.
    return std::atan2(vector_dot(up, right0), vector_dot(up, up0));
}

int write_cameras(q3d_writer& w, import_context& context, const node_motion& motion) {
    scene_names names;
    int written = 0;
    for (unsigned i = 0; i < context.model.mNumCameras; ++i) {
        const aiCamera& camera = *context.model.mCameras[i];
        const std::string owner = "camera \"" + std::string(camera.mName.C_Str()) + "\": ";
        if (written == MAX_CAMERAS) {
            context.warn(owner + "not carried: a scene holds at most " + std::to_string(MAX_CAMERAS) + " cameras");
            continue;
        }
        const aiNode* node = context.model.mRootNode->FindNode(camera.mName);
        if (!node) {
            context.warn(owner + "not carried: no node places it");
            continue;
        }
        if (camera.mOrthographicWidth > 0) context.warn(owner + "orthographic; carried as a perspective camera");
        const std::string name = names.add(camera.mName.C_Str(), "camera");
        const camera_pose start = pose_at(camera, *node, motion, context, 0);
        q3d_camera c;
        c.near_distance = camera.mClipPlaneNear > 0 ? camera.mClipPlaneNear * context.space.scale : c.near_distance;
        c.far_distance = camera.mClipPlaneFar > camera.mClipPlaneNear ? camera.mClipPlaneFar * context.space.scale
                                                                       : 1e9f;
        c.fov = full_fov(camera, context);
        c.roll = start.roll;
        c.position = file_vec(start.position);
        c.target = file_vec(start.target);
        w.camera(name, c);
        ++written;
        if (!motion.moves(*node) || motion.last_frame() == 0) continue;

        std::vector<int32_t> frames;
        std::vector<q3d_vec> positions, targets;
        std::vector<q3d_float_key> rolls;
        bool rolls_vary = false;
        double unwrapped = start.roll;
        for (int32_t f = 0; f <= motion.last_frame(); ++f) {
            const camera_pose pose = pose_at(camera, *node, motion, context, f);
            frames.push_back(f);
            positions.push_back(file_vec(pose.position));
            targets.push_back(file_vec(pose.target));
            // Whole turns between samples would spin the camera the long way round.
            unwrapped += std::remainder(pose.roll - unwrapped, 2 * std::numbers::pi);
            rolls_vary |= std::fabs(unwrapped - start.roll) > 1e-5;
            q3d_float_key key;
            key.frame = f;
            key.value = static_cast<float>(-unwrapped * 180.0 / std::numbers::pi);  // the file's roll keys: degrees, negated
            key.tcb.continuity = -1.0f;
            rolls.push_back(key);
        }
        w.vector_track(Q3D_CAMERA_POSITION_TRACK, name, Q3D_KEYS_TANGENTS, linear_keys(frames, positions));
        w.vector_track(Q3D_CAMERA_TARGET_TRACK, name, Q3D_KEYS_TANGENTS, linear_keys(frames, targets));
        if (rolls_vary) w.float_track(Q3D_CAMERA_ROLL_TRACK, name, Q3D_KEYS_TCB, rolls);
    }
    return written;
}
