#pragma once
#include <cstdint>
#include <string>
#include <vector>

struct texture;
struct corner3D;
struct face3D;
struct span_rows;
struct raster_state;

// Codes shared by the transparency type, the maps mix type and the light mix type.
constexpr int32_t MIX_NONE = 0;          // transparency type: opaque
constexpr int32_t MIX_TEXSUBENV = 256;   // maps mix: texel minus environment texel
constexpr int32_t MIX_ENVSUBTEX = 257;   // maps mix: environment texel minus texel
constexpr int32_t MIX_ADD = 258;
constexpr int32_t MIX_BLEND50 = 259;
constexpr int32_t MIX_ALPHA = 260;       // "ALPHA" as transparency type, "ALPHABLEND" as maps mix
constexpr int32_t MIX_ALPHABLEND = 260;
constexpr int32_t MIX_SUB = 261;         // light mix
constexpr int32_t MIX_LIGHT_NONE = 262;  // light mix: no lighting
constexpr int32_t MIX_BLEND3DS = 263;    // light mix
constexpr int32_t MIX_ALPHAMAP = 264;    // transparency type: an alpha map file (draws like MIX_ALPHA)

// Material flags.
constexpr int32_t MATERIAL_FLAT = 1;
constexpr int32_t MATERIAL_LIT = 2;
constexpr int32_t MATERIAL_TEXTURED = 4;
constexpr int32_t MATERIAL_ENVMAPPED = 8;
constexpr int32_t MATERIAL_TRANSPARENT = 16;

// A triangle routine draws one triangle with the context's current material; a span routine fills the
// rows of one half of it. Both read the context and change only the target's pixels and depths.
using triangle_routine = void (*)(const raster_state& s, const corner3D* a, const corner3D* b, const corner3D* c);
using span_routine = void (*)(const raster_state& s, span_rows& rows);

// The drawing settings of a face.
struct material {
    std::string name;
    int32_t trasparency_amount = 0;  // 0..255, level of the transparency table
    int32_t trasparency_type = MIX_NONE;
    int32_t mapsmixtype = MIX_BLEND50;
    int32_t alphamixfactor = 0;  // 0..255, level of the alpha-mix table
    int32_t lightmixtype = MIX_BLEND50;
    int32_t doubleface = 0;
    int32_t flags = 0;
    int32_t zsorting = 0;
    int32_t face_list = -1;  // its face list among a scene's drawing lists; -1: none (drawn deferred)
    int32_t face_capacity = 0;  // the faces it can be given in one frame
    float u_tile = 1.0f;
    float v_tile = 1.0f;
    std::vector<uint8_t> transparency_table;  // 256 entries once prepared, else empty
    std::vector<uint8_t> alpha_mix_table;     // 256 entries once prepared, else empty
    triangle_routine triangle = nullptr;
    span_routine span = nullptr;
    struct texture* texture = nullptr;  // colour map
    struct texture* envmap = nullptr;   // environment map
    struct texture* alpha_map = nullptr;  // loaded for MIX_ALPHAMAP, never drawn
};

// The two built-in materials appended after the script's: flat colour and vertex lighting.
inline material flat_material() {
    material m;
    m.name = "FLAT";
    m.flags = MATERIAL_FLAT;
    return m;
}

inline material rgb_material() {
    material m;
    m.name = "RGB";
    m.flags = MATERIAL_LIT;
    return m;
}
