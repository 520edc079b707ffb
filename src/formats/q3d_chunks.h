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
