/*
 * Reads the modifier chunks and modifier-track chunks of a scene file into a mesh's modifier
 * stack. read_modifier checks that the object is a mesh with room on its stack. It then dispatches
 * on the chunk type to a per-kind reader, which takes the fields from the payload in file order,
 * and appends the result to the object's array. read_modifier_track finds its modifier by the
 * index bytes that in.tail splits off. It checks the modifier's kind with dynamic_cast and reads
 * the track into the matching field with a per-parameter scale, so a track chunk needs the
 * modifier chunk it names to have come earlier for the same object.
 */
#include "formats/q3d_modifier_chunks.h"

#include <memory>
#include <string>

#include "engine3d/modifier_kinds.h"
#include "engine3d/scene_object.h"
#include "formats/q3d_chunks.h"
#include "formats/q3d_payload.h"
#include "formats/q3d_tracks.h"

namespace {

// Multiplying by this turns degrees into radians, e.g. 90 becomes about 1.5708.
constexpr float kRadiansPerDegree = 0.017453292f;
// Float tracks come out of preparation in radians: parameters that are not angles are scaled up first
// so that they come out as the file gives them.
constexpr float kUnchanged = 57.29578f;
// Angle tracks are left unscaled because preparation's conversion to radians is what they need. By
// contrast, kUnchanged lifts a limit of 2.0 to 114.59, and preparation brings it back to 2.0.
constexpr float kAngle = 1.0f;

// Declared without a general body, so only the kinds specialised below can be named in kind_of's
// message; any other kind fails to link.
template <class Kind>
constexpr const char* kind_name();
template <> constexpr const char* kind_name<Twist>() { return "Twist"; }
template <> constexpr const char* kind_name<Ripple>() { return "Ripple"; }
template <> constexpr const char* kind_name<Bend>() { return "Bend"; }
template <> constexpr const char* kind_name<Taper>() { return "Taper"; }
template <> constexpr const char* kind_name<Melt>() { return "Melt"; }
template <> constexpr const char* kind_name<Noise>() { return "Noise"; }
template <> constexpr const char* kind_name<Stretch>() { return "Stretch"; }
template <> constexpr const char* kind_name<FFD>() { return "FFD"; }

// Accepts only 0, 1 or 2. A 3 read for a Taper's effect axis fails with "effect axis 3 is not 0, 1
// or 2" after the chunk's place.
int32_t axis_code(q3d_payload& in, const char* what) {
    const int32_t code = in.i32();
    if (code < 0 || code > 2) q3d_fail(in.where() + ": " + what + " " + std::to_string(code) + " is not 0, 1 or 2");
    return code;
}

// Reads one float given in degrees and returns it in radians.
float degrees(q3d_payload& in) { return in.f32() * kRadiansPerDegree; }

// Each read advances the payload, so the order of these lines is the file's field order. Only the
// two angles are converted to radians; the limits stay as given.
std::unique_ptr<modifier> read_twist(q3d_payload& in) {
    auto m = std::make_unique<Twist>();
    m->angle = degrees(in);
    m->bias = degrees(in);
    m->axis = axis_code(in, "axis");
    m->upper_limit = in.f32();
    m->lower_limit = in.f32();
    m->limit_on = in.i32();
    m->centre = in.vec();
    return m;
}

// No field is converted here, not even phase; all five floats and the centre are kept as the file
// gives them.
std::unique_ptr<modifier> read_ripple(q3d_payload& in) {
    auto m = std::make_unique<Ripple>();
    m->amplitude1 = in.f32();
    m->amplitude2 = in.f32();
    m->wave_length = in.f32();
    m->phase = in.f32();
    m->decay = in.f32();
    m->centre = in.vec();
    return m;
}

std::unique_ptr<modifier> read_bend(q3d_payload& in) {
    auto m = std::make_unique<Bend>();
    m->angle = degrees(in);
    m->direction = degrees(in);
    m->axis = axis_code(in, "axis");
    m->upper_limit = in.f32();
    m->lower_limit = in.f32();
    m->limit_on = in.i32();
    m->centre = in.vec();
    return m;
}

std::unique_ptr<modifier> read_taper(q3d_payload& in) {
    auto m = std::make_unique<Taper>();
    m->amount = in.f32();
    m->curve = in.f32();
    // Both axes are checked separately, each under its own label in the failure message.
    m->primary_axis = axis_code(in, "primary axis");
    m->effect_axis = axis_code(in, "effect axis");
    m->symmetry = in.i32();
    m->upper_limit = in.f32();
    m->lower_limit = in.f32();
    m->limit_on = in.i32();
    m->centre = in.vec();
    return m;
}

std::unique_ptr<modifier> read_melt(q3d_payload& in) {
    auto m = std::make_unique<Melt>();
    m->amount = in.f32();
    m->spread = in.f32();
    m->solidity = in.f32();
    m->axis = axis_code(in, "axis");
    m->negative_axis = in.i32();
    // Eight bytes between the negative-axis flag and the centre are passed over and not stored.
    in.skip(8);
    m->centre = in.vec();
    return m;
}

// Noise has no axis code, so nothing here is range-checked; seed, fractal, animate and phase are
// read as integers.
std::unique_ptr<modifier> read_noise(q3d_payload& in) {
    auto m = std::make_unique<Noise>();
    m->seed = in.i32();
    m->scale = in.f32();
    m->fractal = in.i32();
    m->roughness = in.f32();
    m->iterations = in.f32();
    m->animate = in.i32();
    m->frequency = in.f32();
    m->phase = in.i32();
    m->strength = in.vec();
    m->centre = in.vec();
    return m;
}

std::unique_ptr<modifier> read_stretch(q3d_payload& in) {
    auto m = std::make_unique<Stretch>();
    m->stretch = in.f32();
    m->amplify = in.f32();
    m->axis = axis_code(in, "axis");
    m->upper_limit = in.f32();
    m->lower_limit = in.f32();
    m->limit_on = in.i32();
    m->centre = in.vec();
    return m;
}

std::unique_ptr<modifier> read_ffd(q3d_payload& in) {
    auto m = std::make_unique<FFD>();
    m->points_x = in.i32();
    m->points_y = in.i32();
    m->points_z = in.i32();
    m->inside_only = in.i32();
    const int32_t n = in.count(12);
    const int32_t side = m->points_x;
    // The lattice must be a cube of 2, 3 or 4 points a side. A 3 x 3 x 4 lattice fails here, and a
    // 3 x 3 x 3 one then needs exactly 27 control points.
    if (side < 2 || side > 4 || m->points_y != side || m->points_z != side)
        q3d_fail(in.where() + ": an FFD lattice of " + std::to_string(m->points_x) + " x " + std::to_string(m->points_y) +
                 " x " + std::to_string(m->points_z) + " points; it must have 2, 3 or 4 points along every axis");
    if (n != side * side * side)
        q3d_fail(in.where() + ": " + std::to_string(n) + " control points for a lattice of " +
                 std::to_string(side * side * side));
    m->control_points.resize(static_cast<std::size_t>(n));
    for (vector3D& p : m->control_points) p = in.vec();
    // One track per control point, left empty here, so that FFD point-track chunks can address any
    // point by its index.
    m->control_tracks.resize(static_cast<std::size_t>(n));
    return m;
}

// The modifier of the object's stack at the index the chunk gives.
modifier& indexed_modifier(scene_object& object, q3d_payload& index_bytes, q3d_payload& in) {
    // The byte is reinterpreted as signed, so values of 128 and above become negative and are
    // refused rather than read as large indices.
    const int32_t index = static_cast<int8_t>(index_bytes.u8());
    if (index < 0 || index >= object.modifier_count)
        q3d_fail(in.where() + ": modifier index " + std::to_string(index) + ", but \"" + object.name + "\" has " +
                 std::to_string(object.modifier_count) + " modifiers");
    return *object.modifiers[index];
}

template <class Kind>
Kind& kind_of(modifier& m, int32_t type, q3d_payload& in) {
    // A Twist angle track whose index names a Bend fails here instead of writing into the wrong
    // kind of modifier.
    auto* k = dynamic_cast<Kind*>(&m);
    if (k == nullptr)
        q3d_fail(in.where() + ": track type " + std::to_string(type) + " animates a " +
                 kind_name<Kind>() + ", and the modifier it names is not one");
    return *k;
}

void new_float_track(q3d_payload& in, float_track& track, float scale) {
    // The track is emptied first, so nothing from an earlier chunk for the same parameter remains
    // once this one is read.
    track = float_track{};
    read_float_track(in, track, scale);
}

void new_vector_track(q3d_payload& in, vector_track& track) {
    track = vector_track{};
    read_vector_track(in, track);
}

}  // namespace

// Relies on the chunk codes from Q3D_TWIST to Q3D_FFD being contiguous; a code outside that range
// is not a modifier.
bool is_modifier_chunk(int32_t type) { return type >= Q3D_TWIST && type <= Q3D_FFD; }

bool is_modifier_track_chunk(int32_t type) {
    // Q3D_MATERIAL_IDS falls inside the track code range and is excluded so that it is not taken
    // for a modifier track.
    return type >= Q3D_MODIFIER_CENTRE_TRACK && type <= Q3D_NOISE_SCALE_TRACK && type != Q3D_MATERIAL_IDS;
}

void read_modifier(int32_t type, scene_object& object, q3d_payload& in) {
    if (object.kind != OBJECT_MESH)
        q3d_fail(in.where() + ": modifiers deform meshes, and \"" + object.name + "\" is not a mesh");
    if (object.modifier_count >= MAX_MODIFIERS)
        q3d_fail(in.where() + ": \"" + object.name + "\" already has " + std::to_string(MAX_MODIFIERS) + " modifiers");
    std::unique_ptr<modifier> m;
    switch (type) {
    case Q3D_TWIST: m = read_twist(in); break;
    case Q3D_RIPPLE: m = read_ripple(in); break;
    case Q3D_BEND: m = read_bend(in); break;
    case Q3D_TAPER: m = read_taper(in); break;
    case Q3D_MELT: m = read_melt(in); break;
    case Q3D_NOISE: m = read_noise(in); break;
    case Q3D_STRETCH: m = read_stretch(in); break;
    // Any type not listed is read as an FFD, so callers pass only types that is_modifier_chunk
    // accepts.
    default: m = read_ffd(in); break;
    }
    // The count grows only after the reader has returned, and the object's array takes over the
    // modifier from the unique_ptr.
    object.modifiers[object.modifier_count++] = m.release();
}

void read_modifier_track(int32_t type, scene_object& object, q3d_payload& in) {
    if (object.kind != OBJECT_MESH)
        q3d_fail(in.where() + ": modifiers deform meshes, and \"" + object.name + "\" is not a mesh");
    // An FFD point track carries five index bytes: one signed byte for the modifier and a 32-bit
    // point index. For a 3 x 3 x 3 lattice the point index must lie in 0..26.
    if (type == Q3D_FFD_POINT_TRACK) {
        q3d_payload indices = in.tail(5);
        FFD& ffd = kind_of<FFD>(indexed_modifier(object, indices, in), type, in);
        const int32_t point = indices.i32();
        if (point < 0 || point >= static_cast<int32_t>(ffd.control_tracks.size()))
            q3d_fail(in.where() + ": control point " + std::to_string(point) + " of a lattice of " +
                     std::to_string(ffd.control_tracks.size()));
        // This reads straight into the point's existing track, without emptying it first as
        // new_vector_track does.
        read_vector_track(in, ffd.control_tracks[static_cast<std::size_t>(point)]);
        return;
    }
    // Every other track carries a single modifier-index byte.
    q3d_payload index = in.tail(1);
    modifier& m = indexed_modifier(object, index, in);
    switch (type) {
    case Q3D_MODIFIER_CENTRE_TRACK: new_vector_track(in, m.centre_track); break;
    case Q3D_TWIST_ANGLE_TRACK: new_float_track(in, kind_of<Twist>(m, type, in).angle_track, kAngle); break;
    case Q3D_TWIST_BIAS_TRACK: new_float_track(in, kind_of<Twist>(m, type, in).bias_track, kAngle); break;
    case Q3D_TWIST_UPPER_LIMIT_TRACK: new_float_track(in, kind_of<Twist>(m, type, in).upper_limit_track, kUnchanged); break;
    case Q3D_TWIST_LOWER_LIMIT_TRACK: new_float_track(in, kind_of<Twist>(m, type, in).lower_limit_track, kUnchanged); break;
    case Q3D_RIPPLE_AMPLITUDE1_TRACK: new_float_track(in, kind_of<Ripple>(m, type, in).amplitude1_track, kUnchanged); break;
    case Q3D_RIPPLE_AMPLITUDE2_TRACK: new_float_track(in, kind_of<Ripple>(m, type, in).amplitude2_track, kUnchanged); break;
    case Q3D_RIPPLE_WAVE_LENGTH_TRACK: new_float_track(in, kind_of<Ripple>(m, type, in).wave_length_track, kUnchanged); break;
    case Q3D_RIPPLE_PHASE_TRACK: new_float_track(in, kind_of<Ripple>(m, type, in).phase_track, kUnchanged); break;
    case Q3D_RIPPLE_DECAY_TRACK: new_float_track(in, kind_of<Ripple>(m, type, in).decay_track, kUnchanged); break;
    case Q3D_BEND_ANGLE_TRACK: new_float_track(in, kind_of<Bend>(m, type, in).angle_track, kAngle); break;
    case Q3D_BEND_DIRECTION_TRACK: new_float_track(in, kind_of<Bend>(m, type, in).direction_track, kAngle); break;
    case Q3D_BEND_UPPER_LIMIT_TRACK: new_float_track(in, kind_of<Bend>(m, type, in).upper_limit_track, kUnchanged); break;
    case Q3D_BEND_LOWER_LIMIT_TRACK: new_float_track(in, kind_of<Bend>(m, type, in).lower_limit_track, kUnchanged); break;
    // Melt's amount and spread tracks are percentages.
    case Q3D_MELT_AMOUNT_TRACK: new_float_track(in, kind_of<Melt>(m, type, in).amount_track, kUnchanged * 0.01f); break;
    case Q3D_MELT_SPREAD_TRACK: new_float_track(in, kind_of<Melt>(m, type, in).spread_track, kUnchanged * 0.01f); break;
    case Q3D_STRETCH_STRETCH_TRACK: new_float_track(in, kind_of<Stretch>(m, type, in).stretch_track, kUnchanged); break;
    case Q3D_STRETCH_AMPLIFY_TRACK: new_float_track(in, kind_of<Stretch>(m, type, in).amplify_track, kUnchanged); break;
    case Q3D_STRETCH_UPPER_LIMIT_TRACK: new_float_track(in, kind_of<Stretch>(m, type, in).upper_limit_track, kUnchanged); break;
    case Q3D_STRETCH_LOWER_LIMIT_TRACK: new_float_track(in, kind_of<Stretch>(m, type, in).lower_limit_track, kUnchanged); break;
    case Q3D_TAPER_AMOUNT_TRACK: new_float_track(in, kind_of<Taper>(m, type, in).amount_track, kUnchanged); break;
    case Q3D_TAPER_CURVE_TRACK: new_float_track(in, kind_of<Taper>(m, type, in).curve_track, kUnchanged); break;
    case Q3D_TAPER_UPPER_LIMIT_TRACK: new_float_track(in, kind_of<Taper>(m, type, in).upper_limit_track, kUnchanged); break;
    case Q3D_TAPER_LOWER_LIMIT_TRACK: new_float_track(in, kind_of<Taper>(m, type, in).lower_limit_track, kUnchanged); break;
    // The lattice position, rotation and scale tracks are read into their existing tracks without
    // being emptied first.
    case Q3D_FFD_POSITION_TRACK: read_vector_track(in, kind_of<FFD>(m, type, in).lattice_position_track); break;
    case Q3D_FFD_ROTATION_TRACK: read_rotation_track(in, kind_of<FFD>(m, type, in).lattice_rotation_track); break;
    case Q3D_FFD_SCALE_TRACK: read_vector_track(in, kind_of<FFD>(m, type, in).lattice_scale_track); break;
    case Q3D_NOISE_STRENGTH_TRACK: new_vector_track(in, kind_of<Noise>(m, type, in).strength_track); break;
    case Q3D_NOISE_FREQUENCY_TRACK: new_float_track(in, kind_of<Noise>(m, type, in).frequency_track, kUnchanged); break;
    // The noise phase runs sixteen times slower than the file's values.
    case Q3D_NOISE_PHASE_TRACK: new_float_track(in, kind_of<Noise>(m, type, in).phase_track, kUnchanged * 0.0625f); break;
    case Q3D_NOISE_SCALE_TRACK: new_float_track(in, kind_of<Noise>(m, type, in).scale_track, kUnchanged); break;
    // Other types read nothing and leave the modifier unchanged.
    default: break;
    }
}
