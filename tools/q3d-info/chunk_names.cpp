/*
 * Gives q3d-info a short label for each chunk type: a switch over the named types, then the
 * modifier track range, then "unknown (skipped)" for everything else. The results are string
 * literals, so callers can keep them without copying.
 */
#include "chunk_names.h"

#include "formats/q3d_chunks.h"

// Every type maps to some string, so the result is never null.
const char* chunk_type_name(int32_t type) {
    switch (type) {
    case Q3D_FRAME_RANGE: return "frame range";
    case Q3D_MESH: return "mesh object";
    case Q3D_MESH_VERTICES: return "mesh vertices";
    case Q3D_MESH_FACES: return "mesh faces";
    case Q3D_TEXTURE_VERTICES: return "texture vertices";
    case Q3D_TEXTURE_FACES: return "texture faces";
    case Q3D_DUMMY: return "dummy or bone";
    case Q3D_PATCH: return "patch object";
    case Q3D_CAMERA: return "camera";
    case Q3D_LIGHT: return "light";
    case Q3D_PARTICLES: return "particle system";
    case Q3D_OBJECT_POSITION_TRACK: return "object position track";
    case Q3D_OBJECT_ROTATION_TRACK: return "object rotation track";
    case Q3D_CAMERA_FOV_TRACK: return "camera field-of-view track";
    case Q3D_CAMERA_ROLL_TRACK: return "camera roll track";
    case Q3D_LIGHT_COLOUR_TRACK: return "light colour track";
    case Q3D_LIGHT_POSITION_TRACK: return "light position track";
    case Q3D_CAMERA_POSITION_TRACK: return "camera position track";
    case Q3D_CAMERA_TARGET_TRACK: return "camera target track";
    case Q3D_PATCH_VERTEX_TRACK: return "patch vertex track";
    case Q3D_OBJECT_SCALE_TRACK: return "object scale track";
    case Q3D_PATCH_HANDLE_TRACK: return "patch handle track";
    case Q3D_MATERIAL_TRACK: return "material track";
    case Q3D_MATERIAL_IDS: return "material id table";
    case Q3D_WIND: return "wind space warp";
    case Q3D_GRAVITY: return "gravity space warp";
    case Q3D_PHYSIQUE: return "Physique binding";
    case Q3D_TWIST: return "Twist modifier";
    case Q3D_RIPPLE: return "Ripple modifier";
    case Q3D_BEND: return "Bend modifier";
    case Q3D_TAPER: return "Taper modifier";
    case Q3D_MELT: return "Melt modifier";
    case Q3D_NOISE: return "Noise modifier";
    case Q3D_STRETCH: return "Stretch modifier";
    case Q3D_FFD: return "FFD modifier";
    case Q3D_SKIN: return "Skin binding";
    case Q3D_END: return "end";
    default: break;
    }
    // Modifier tracks have no constant of their own, only a first and a last type; the range is
    // checked after the switch, so a named type inside it keeps its own label.
    if (type >= Q3D_FIRST_MODIFIER_TRACK && type <= Q3D_LAST_MODIFIER_TRACK) return "modifier track";
    return "unknown (skipped)";
}
