/*
 * Turns a material's settings into drawing routines and loads them for drawing. prepare_material
 * loads the maps, builds the level tables, asks choose_mode for a span_kind and looks up its span
 * member; a material with no matching mode or member is given draw_nothing. select_material later
 * copies the chosen member's span, the map addresses and the tables into the raster state,
 * skipping the copy when the material is already current. A material must be prepared before it is
 * selected: select_material returns draw_nothing while its triangle or span is null.
 */
#include "raster/mode_selection.h"

#include <bit>

#include "display/texture.h"
#include "raster/raster_state.h"
#include "raster/rasterizer.h"
#include "raster/triangle_routines.h"

namespace {

bool is_light_mix(int32_t code) {
    return code == MIX_ADD || code == MIX_SUB || code == MIX_BLEND50 || code == MIX_BLEND3DS;
}

bool is_maps_mix(int32_t code) {
    return code == MIX_ADD || code == MIX_TEXSUBENV || code == MIX_ENVSUBTEX || code == MIX_BLEND50 ||
           code == MIX_ALPHABLEND;
}

// Entry i = level x i / 255, truncated.
void build_level_table(std::vector<uint8_t>& table, int32_t level) {
    // A table is built once: one already filled keeps its first level even if the amount changes.
    // Level 128 gives entry 100 = 12800 / 255 = 50.
    if (!table.empty()) return;
    level = level < 0 ? 0 : (level > 255 ? 255 : level);
    table.resize(256);
    for (int32_t i = 0; i < 256; ++i) table[size_t(i)] = uint8_t(level * i / 255);
}

}  // namespace

std::optional<span_kind> choose_mode(const material& m) {
    using cs = colour_source;
    using bk = blend_kind;
    // MIX_LIGHT_NONE turns lighting off even with the lit flag set.
    const bool lit = (m.flags & MATERIAL_LIT) != 0 && m.lightmixtype != MIX_LIGHT_NONE;
    const bool tex = m.texture != nullptr;
    const bool env = m.envmap != nullptr;
    const int32_t type = m.trasparency_type;
    const bool table_type = type == MIX_ALPHA || type == MIX_ALPHAMAP;
    auto pick = [](colour_source c, int32_t maps, int32_t light, blend_kind b, bool writes) {
        return std::optional<span_kind>(span_kind{c, maps, light, b, writes});
    };

    // The light mix is checked only for mapped materials; with no maps a lit material ignores it.
    if (lit && (tex || env) && !is_light_mix(m.lightmixtype)) return std::nullopt;
    if (tex && env && !is_maps_mix(m.mapsmixtype)) return std::nullopt;
    // Unlit materials pass light mix code 0.
    const int32_t light = lit ? m.lightmixtype : 0;

    if (!tex && !env) {
        // Unlit without maps is a flat fill whatever the transparency type.
        if (!lit) return pick(cs::fill, 0, 0, bk::opaque, true);
        if (type == MIX_NONE) return pick(cs::light, 0, 0, bk::opaque, true);
        if (type == MIX_ADD || type == MIX_BLEND50) return pick(cs::light, 0, 0, bk::half, false);
        if (table_type) return pick(cs::light, 0, 0, bk::table, false);
        return std::nullopt;
    }
    if (tex && env) {
        // Lit with both maps is always opaque; the transparency type is not consulted.
        if (lit) return pick(cs::maps, m.mapsmixtype, light, bk::opaque, true);
        if (type == MIX_NONE) return pick(cs::maps, m.mapsmixtype, 0, bk::opaque, true);
        if (type == MIX_BLEND50) return pick(cs::maps, m.mapsmixtype, 0, bk::half, false);
        if (type == MIX_ADD || table_type) return pick(cs::maps, m.mapsmixtype, 0, bk::table, false);
        return std::nullopt;
    }
    const cs source = tex ? cs::texel : cs::env;
    if (lit) {
        if (type == MIX_NONE) return pick(source, 0, light, bk::opaque, true);
        if (type == MIX_BLEND50) return pick(source, 0, light, bk::half, false);
        if (type == MIX_ADD || table_type) return pick(source, 0, light, bk::table, false);
        return std::nullopt;
    }
    // Unlit, one map: the half blends here write depth like the opaque routines.
    if (type == MIX_NONE) return pick(source, 0, 0, bk::opaque, true);
    // With one map, ADD is separate for texture and environment.
    if (type == MIX_BLEND50) return pick(source, 0, 0, bk::half, true);
    if (tex) {
        if (type == MIX_ADD) return pick(cs::texel, 0, 0, bk::add, false);
        if (table_type) return pick(cs::texel, 0, 0, bk::table, false);
    } else {
        if (type == MIX_ADD) return pick(cs::env, 0, 0, bk::nothing, false);
        if (table_type) return pick(cs::env, 0, 0, bk::opaque, true);
    }
    return std::nullopt;
}

load_failure prepare_material(material& m) {
    if (m.texture != nullptr)
        if (load_failure failure = AddUpdate_Texture(m.texture); failure.failed()) return failure;
    if (m.envmap != nullptr)
        if (load_failure failure = AddUpdate_Texture(m.envmap); failure.failed()) return failure;
    if (m.flags & MATERIAL_TRANSPARENT) build_level_table(m.transparency_table, m.trasparency_amount);
    if ((m.flags & MATERIAL_TEXTURED) && (m.flags & MATERIAL_ENVMAPPED) && m.mapsmixtype == MIX_ALPHABLEND)
        build_level_table(m.alpha_mix_table, m.alphamixfactor);

    // Reset before choosing, so every later return leaves the material drawing nothing; a failed
    // map load returns before this and leaves the routines as they were.
    m.triangle = draw_nothing;
    m.span = nullptr;
    m.span_member = -1;
    const std::optional<span_kind> mode = choose_mode(m);
    // No mode or no member is not a load failure: the material simply draws nothing.
    if (!mode) return {};
    const int32_t member = find_span_index(*mode);
    if (member < 0) return {};
    // Modes are chosen from the maps present, tables are built from the flags: a member that reads a
    // table gets one even when the flags disagree with the maps.
    if (mode->blend == blend_kind::table) build_level_table(m.transparency_table, m.trasparency_amount);
    if (mode->maps_mix == MIX_ALPHABLEND) build_level_table(m.alpha_mix_table, m.alphamixfactor);
    m.triangle = draw_triangle;
    m.span = span_members()[std::size_t(member)].routine;
    m.span_member = member;
    return {};
}

triangle_routine select_material(raster_state& s, material* m) {
    if (m == nullptr || m->triangle == nullptr || m->span == nullptr) return draw_nothing;
    // The same material keeps the state as loaded; a material changed after selection is not
    // reloaded until another is selected in between.
    if (m == s.current) return m->triangle;
    s.current = m;
    // The member's routine in the state's current form.
    s.span = span_in_form(m->span_member, s.form);
    // A material without a texture leaves the previous material's texel settings in the state.
    if (const texture* t = m->texture) {
        s.texels = t->pixels;
        // Masks and shift take the size to be a power of two: width 256 gives u_mask 255 and
        // width_shift 8.
        s.u_mask = t->width - 1;
        s.v_mask = t->height - 1;
        s.width_shift = std::countr_zero(uint32_t(t->width));
    }
    if (const texture* e = m->envmap) {
        s.env_texels = e->pixels;
        s.env_width_shift = std::countr_zero(uint32_t(e->width));
        // Index of the map's last texel, the clamp of environment addresses: 128 by 128 gives
        // 16383.
        s.env_last = e->width * e->height - 1;
    }
    // Loaded for every material: a lit material without maps may blend through its table too.
    s.transparency = m->transparency_table.empty() ? nullptr : m->transparency_table.data();
    s.alpha_mix = m->alpha_mix_table.empty() ? nullptr : m->alpha_mix_table.data();
    return m->triangle;
}
