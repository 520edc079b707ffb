/*
 * Prepares and animates a camera from its position, target, roll and field-of-view tracks, and
 * chooses which camera of a scene is in use. prepare halves the field-of-view keys and prepares
 * the tracks. It folds single-key tracks at frame 0 into the static values and records the last
 * key frame in end_frame. update evaluates the tracks still animated and rebuilds the side planes,
 * projection scales, rotation and view matrix. select_camera relies on the order that
 * sort_cameras_by_end leaves.
 */
#include "engine3d/scene_camera.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "engine3d/track_segment.h"

namespace {

template <class Track>
void raise_end_frame(int32_t& end_frame, const Track& track) {
    const int32_t n = usable_keys(track.keys, track.count);
    // The frame of the track's last usable key is taken as the track's end.
    if (n > 0) end_frame = std::max(end_frame, track.keys[n - 1].frame);
}

}  // namespace

void scene_camera::set_planes() {
    const float c = std::cos(half_fov);
    const float s = std::sin(half_fov);
    planes[0] = {c, 0.0f, s};
    planes[1] = {-c, 0.0f, s};
    planes[2] = {0.0f, c, s};
    planes[3] = {0.0f, -c, s};
}

void scene_camera::prepare(const imagebuffer& target_buffer) {
    // The file gives the full angle.
    const int32_t fov_keys = usable_keys(fov_track.keys, fov_track.count);
    // Halving before prepare puts both the tangents and any collapsed value in half angles.
    for (int32_t i = 0; i < fov_keys; ++i) fov_track.keys[i].value *= 0.5f;
    position_track.prepare();
    target_track.prepare();
    roll_track.prepare();
    fov_track.prepare();

    position_track.collapse_single_key(position);
    target_track.collapse_single_key(target);
    roll_track.collapse_single_key(roll);
    // A collapsed track has count 0, so update never recomputes fov_tangent; it must be set here.
    if (fov_track.collapse_single_key(half_fov)) fov_tangent = std::tan(std::fabs(half_fov));
    set_planes();

    // When no track keeps keys, end_frame stays -1: the camera sorts first but never passes
    // end_frame > t for t ≥ 0.
    end_frame = -1;
    raise_end_frame(end_frame, position_track);
    raise_end_frame(end_frame, target_track);
    raise_end_frame(end_frame, roll_track);
    raise_end_frame(end_frame, fov_track);

    // The division is on integers, so a width of 321 gives 160.
    half_width = static_cast<float>(target_buffer.width / 2);
    half_height = static_cast<float>(target_buffer.height / 2);
}

void scene_camera::update(float t) {
    if (position_track.count > 0) position_track.evaluate(t, position);
    if (target_track.count > 0) target_track.evaluate(t, target);
    if (roll_track.count > 0) roll_track.evaluate(t, roll);
    if (fov_track.count > 0) {
        fov_track.evaluate(t, half_fov);
        fov_tangent = std::tan(half_fov);
        set_planes();
    }

    vector3D d;
    vector_subtract(d, target, position);
    const float length = vector_length(d);
    const float m = std::max(half_width, half_height);
    // Example: a 320 by 200 target gives m = 160, and a half angle with tangent 1 gives px = 160.
    px = m / fov_tangent;
    py = 0.95f * m / fov_tangent;

    // A target on the camera itself gives no direction: look level rather than fill the view with NaN.
    const float sine_pitch = length > 0.0f ? std::clamp(d.y / length, -1.0f, 1.0f) : 0.0f;
    const float p = std::asin(sine_pitch);
    const float a = -std::atan2(d.x, d.z);
    const float r = -roll;
    const float sp = std::sin(p), cp = std::cos(p);
    const float sa = std::sin(a), ca = std::cos(a);
    const float sr = std::sin(r), cr = std::cos(r);
    // Only the upper 3 by 3 block is written; the identity keeps the rest, so rotation carries no
    // translation.
    matrix_identity(rotation);
    float* e = rotation.m;
    e[0] = sa * sp * sr + cr * ca;
    e[1] = sr * cp;
    e[2] = sa * cr - sp * sr * ca;
    e[4] = sa * sp * cr - sr * ca;
    e[5] = cr * cp;
    e[6] = -ca * sp * cr - sa * sr;
    e[8] = -sa * cp;
    e[9] = sp;
    e[10] = ca * cp;

    vector3D back;
    vector_negate(back, position);
    matrix3D move;
    matrix_translation(move, back);
    // The translation by -position is applied before the rotation, which moves the camera to the
    // origin first.
    matrix_multiply(view, rotation, move);
}

void sort_cameras_by_end(std::span<scene_camera> cameras) {
    const std::size_t n = cameras.size();
    for (std::size_t i = 0; i < n; ++i) {
        for (std::size_t j = i + 1; j < n; ++j) {
            // Equal end frames are never swapped.
            if (cameras[j].end_frame < cameras[i].end_frame) std::swap(cameras[i], cameras[j]);
        }
    }
}

scene_camera* select_camera(std::span<scene_camera> cameras, float t) {
    if (cameras.empty()) return nullptr;
    for (scene_camera& c : cameras) {
        // With end frames 40 and 100, t = 40 selects the second camera because 40 > 40 fails; t =
        // 150 falls through to the last.
        if (static_cast<float>(c.end_frame) > t) return &c;
    }
    return &cameras.back();
}
