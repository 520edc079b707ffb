#pragma once
#include <cstdint>
#include <string_view>

// The object name that stands for no object (a root object's parent, an unnamed target).
constexpr std::string_view Q3D_NO_OBJECT = "$$$DUMMY";

// Chunk types of the Q3D scene file. Every chunk is: i32 type, NUL-terminated name, i32 payload size,
// payload. Types not listed here (56..59, 72..99, above 100, below 0) are skipped by their size.
enum q3d_chunk : int32_t {
    Q3D_FRAME_RANGE = 0,
    Q3D_MESH = 1,
    Q3D_MESH_VERTICES = 2,
    Q3D_MESH_FACES = 3,
    Q3D_TEXTURE_VERTICES = 4,
    Q3D_TEXTURE_FACES = 5,
    Q3D_DUMMY = 6,  // dummy or bone
    Q3D_PATCH = 7,
    Q3D_CAMERA = 8,
    Q3D_LIGHT = 9,
    Q3D_PARTICLES = 10,
    Q3D_OBJECT_POSITION_TRACK = 11,
    Q3D_OBJECT_ROTATION_TRACK = 12,
    Q3D_CAMERA_FOV_TRACK = 13,
    Q3D_CAMERA_ROLL_TRACK = 14,
    Q3D_LIGHT_COLOUR_TRACK = 15,
    Q3D_LIGHT_POSITION_TRACK = 16,
    Q3D_CAMERA_POSITION_TRACK = 17,
    Q3D_CAMERA_TARGET_TRACK = 18,
    Q3D_PATCH_VERTEX_TRACK = 19,
    Q3D_OBJECT_SCALE_TRACK = 20,
    Q3D_PATCH_HANDLE_TRACK = 21,
    Q3D_MATERIAL_TRACK = 22,
    Q3D_FIRST_MODIFIER_TRACK = 23,  // 23..55 except 50
    Q3D_MATERIAL_IDS = 50,
    Q3D_LAST_MODIFIER_TRACK = 55,
    Q3D_WIND = 60,
    Q3D_GRAVITY = 61,
    Q3D_PHYSIQUE = 62,
    Q3D_FIRST_MODIFIER = 63,  // Twist, Ripple, Bend, Taper, Melt, Noise, Stretch, FFD
    Q3D_LAST_MODIFIER = 70,
    Q3D_SKIN = 71,
    Q3D_END = 100,
};

// Modifier chunks, in the order of their types, and the modifier-track chunks. A modifier-track
// payload is a track followed by the modifier's index in its object's stack (one signed byte); a
// control-point track adds the point's index (i32) after that.
enum q3d_modifier_chunk : int32_t {
    Q3D_TWIST = 63,
    Q3D_RIPPLE = 64,
    Q3D_BEND = 65,
    Q3D_TAPER = 66,
    Q3D_MELT = 67,
    Q3D_NOISE = 68,
    Q3D_STRETCH = 69,
    Q3D_FFD = 70,

    Q3D_MODIFIER_CENTRE_TRACK = 23,  // any kind
    Q3D_TWIST_ANGLE_TRACK = 24,
    Q3D_TWIST_BIAS_TRACK = 25,
    Q3D_TWIST_UPPER_LIMIT_TRACK = 26,
    Q3D_TWIST_LOWER_LIMIT_TRACK = 27,
    Q3D_RIPPLE_AMPLITUDE1_TRACK = 28,
    Q3D_RIPPLE_AMPLITUDE2_TRACK = 29,
    Q3D_RIPPLE_WAVE_LENGTH_TRACK = 30,
    Q3D_RIPPLE_PHASE_TRACK = 31,
    Q3D_RIPPLE_DECAY_TRACK = 32,
    Q3D_BEND_ANGLE_TRACK = 33,
    Q3D_BEND_DIRECTION_TRACK = 34,
    Q3D_BEND_UPPER_LIMIT_TRACK = 35,
    Q3D_BEND_LOWER_LIMIT_TRACK = 36,
    Q3D_MELT_AMOUNT_TRACK = 37,
    Q3D_MELT_SPREAD_TRACK = 38,
    Q3D_STRETCH_STRETCH_TRACK = 39,
    Q3D_STRETCH_AMPLIFY_TRACK = 40,
    Q3D_STRETCH_UPPER_LIMIT_TRACK = 41,
    Q3D_STRETCH_LOWER_LIMIT_TRACK = 42,
    Q3D_TAPER_AMOUNT_TRACK = 43,
    Q3D_TAPER_CURVE_TRACK = 44,
    Q3D_TAPER_UPPER_LIMIT_TRACK = 45,
    Q3D_TAPER_LOWER_LIMIT_TRACK = 46,
    Q3D_FFD_POINT_TRACK = 47,
    Q3D_FFD_POSITION_TRACK = 48,
    Q3D_FFD_ROTATION_TRACK = 49,
    Q3D_FFD_SCALE_TRACK = 51,
    Q3D_NOISE_STRENGTH_TRACK = 52,
    Q3D_NOISE_FREQUENCY_TRACK = 53,
    Q3D_NOISE_PHASE_TRACK = 54,
    Q3D_NOISE_SCALE_TRACK = 55,
};

// The first byte of a track payload: which parameters follow each key.
enum q3d_key_type : uint8_t {
    Q3D_KEYS_PLAIN = 0,
    Q3D_KEYS_TANGENTS = 1,
    Q3D_KEYS_TCB = 2,
};

// Limits of the scene's tables and of the names the file may carry.
constexpr int Q3D_MAX_MATERIAL_IDS = 600;
constexpr int Q3D_MAX_MATERIAL_ID_NAME = 79;
constexpr int Q3D_MAX_PHYSIQUE_BONE_NAME = 135;
constexpr int Q3D_MAX_SKIN_BONE_NAME = 29;
