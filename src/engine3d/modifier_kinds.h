#pragma once
#include <cstdint>
#include <vector>

#include "engine3d/float_track.h"
#include "engine3d/modifier.h"
#include "engine3d/rotation_track.h"
#include "engine3d/vector_track.h"

// The eight object-space modifiers. Parameters hold the loaded values; a parameter track whose count
// is -1 was not given and leaves its parameter as loaded. Angles are radians. The axis codes of Twist,
// Bend, Taper and Stretch are loaded in the file's z-up convention (0 x, 1 y, 2 z) and turned into the
// engine's y-up codes by prepare; Melt's prepare exchanges 0 and 1 instead.

// Shared by every kind: prepare readies the centre track, begin_frame evaluates it.
class tracked_modifier : public modifier {
protected:
    void prepare_centre();
    void evaluate_centre(float t);
};

// Turns points about the axis, more the farther along it.
class Twist final : public tracked_modifier {
public:
    void prepare() override;
    void begin_frame(float t) override;
    void deform(const vector3D& p, vector3D& out) override;

    float angle = 0.0f;
    float bias = 0.0f;
    float upper_limit = 0.0f;
    float lower_limit = 0.0f;
    int32_t axis = 2;
    int32_t limit_on = 0;
    float_track angle_track, bias_track, upper_limit_track, lower_limit_track;

private:
    float extent_ = 0.0f;
    float per_unit_ = 0.0f;  // angle per unit of height
};

// Concentric waves on the y = const planes around the centre, shaped by two amplitudes.
class Ripple final : public tracked_modifier {
public:
    void prepare() override;
    void begin_frame(float t) override;
    void deform(const vector3D& p, vector3D& out) override;

    float amplitude1 = 0.0f;
    float amplitude2 = 0.0f;
    float wave_length = 0.0f;
    float phase = 0.0f;
    float decay = 0.0f;
    float_track amplitude1_track, amplitude2_track, wave_length_track, phase_track, decay_track;
};

// Bends the axis into an arc of the given angle, turned about it by the direction.
class Bend final : public tracked_modifier {
public:
    void prepare() override;
    void begin_frame(float t) override;
    void deform(const vector3D& p, vector3D& out) override;

    float angle = 0.0f;
    float direction = 0.0f;
    float upper_limit = 0.0f;
    float lower_limit = 0.0f;
    int32_t axis = 2;
    int32_t limit_on = 0;
    float_track angle_track, direction_track, upper_limit_track, lower_limit_track;

private:
    float radius_ = 0.0f;
    matrix3D below_{};  // with the limits on: the rigid continuation of the arc past each limit
    matrix3D above_{};
};

// Scales the cross-section along the primary axis: linearly by the amount, bowed by the curve.
class Taper final : public tracked_modifier {
public:
    void prepare() override;
    void begin_frame(float t) override;
    void deform(const vector3D& p, vector3D& out) override;

    float amount = 0.0f;
    float curve = 0.0f;
    float upper_limit = 0.0f;
    float lower_limit = 0.0f;
    int32_t primary_axis = 2;
    int32_t effect_axis = 2;  // 0 scales x, 1 scales z, 2 both (in the modifier frame)
    int32_t symmetry = 0;
    int32_t limit_on = 0;
    float_track amount_track, curve_track, upper_limit_track, lower_limit_track;

private:
    float extent_ = 0.0f;
};

// Sags the mesh towards the floor of its bounding box while spreading it outwards.
class Melt final : public tracked_modifier {
public:
    void prepare() override;
    void begin_frame(float t) override;
    void deform(const vector3D& p, vector3D& out) override;

    float amount = 0.0f;
    float spread = 0.0f;
    float solidity = 0.0f;
    int32_t axis = 0;
    int32_t negative_axis = 0;
    float_track amount_track, spread_track;

private:
    vector3D box_centre_{};
    float half_size_ = 0.0f;
    float corner_ = 0.0f;  // from the box centre to its largest corner, across the melt axis
};

// Moves every point by gradient noise sampled around it, optionally animated over time.
class Noise final : public tracked_modifier {
public:
    void prepare() override;
    void begin_frame(float t) override;
    void deform(const vector3D& p, vector3D& out) override;

    int32_t seed = 0;  // kept from the file; the noise field does not depend on it
    float scale = 100.0f;
    int32_t fractal = 0;
    float roughness = 0.0f;
    float iterations = 6.0f;
    int32_t animate = 0;
    float frequency = 0.25f;
    int32_t phase = 0;
    vector3D strength{};
    float_track scale_track, frequency_track, phase_track;
    vector_track strength_track;

private:
    float time_ = 0.5f;  // the noise field's second coordinate this frame
};

// Lengthens the axis while squeezing the middle of the range (or the reverse).
class Stretch final : public tracked_modifier {
public:
    void prepare() override;
    void begin_frame(float t) override;
    void deform(const vector3D& p, vector3D& out) override;

    float stretch = 0.0f;
    float amplify = 0.0f;
    float upper_limit = 0.0f;
    float lower_limit = 0.0f;
    int32_t axis = 2;
    int32_t limit_on = 0;
    float_track stretch_track, amplify_track, upper_limit_track, lower_limit_track;

private:
    float lengthen_ = 1.0f;  // along the axis
    float squeeze_ = 1.0f;   // across it, in the middle of the range
    float low_ = 0.0f;   // the range the squeeze spans
    float high_ = 0.0f;
};

// Free-form deformation: a Bezier lattice of 2, 3 or 4 points per axis over the bounding box.
class FFD final : public tracked_modifier {
public:
    void prepare() override;
    void begin_frame(float t) override;
    void deform(const vector3D& p, vector3D& out) override;

    int32_t points_x = 0;
    int32_t points_y = 0;
    int32_t points_z = 0;
    int32_t inside_only = 0;
    // Lattice space, x-major: point i·n² + j·n + k with j along z and k along y, n = points_x. Must hold
    // points_x³ entries with all three counts equal (the loader makes sure).
    std::vector<vector3D> control_points;
    std::vector<vector_track> control_tracks;  // one per control point
    vector_track lattice_position_track;
    rotation_track lattice_rotation_track;  // relative keys
    vector_track lattice_scale_track;

    FFD();

private:
    int32_t degree_ = 3;   // of the Bernstein polynomials: points_x - 1, at most 3
    bool usable_ = false;  // the lattice has its points: else the modifier leaves points alone
};
