#include <array>
#include <emmintrin.h>
#include <bit>
#include <utility>

#include "raster/pixel_stages.h"
#include "raster/raster_state.h"
#include "raster/span_kind.h"

namespace {

// The members, in the order of the family's table.
constexpr std::array<span_kind, SPAN_MEMBER_COUNT> member_kinds = [] {
    using cs = colour_source;
    using bk = blend_kind;
    constexpr int32_t light_mixes[] = {MIX_ADD, MIX_SUB, MIX_BLEND50, MIX_BLEND3DS};
    constexpr int32_t maps_mixes[] = {MIX_ADD, MIX_TEXSUBENV, MIX_ENVSUBTEX, MIX_BLEND50, MIX_ALPHABLEND};
    std::array<span_kind, SPAN_MEMBER_COUNT> k{};
    int n = 0;
    auto member = [&](cs c, int32_t maps, int32_t light, bk b, bool writes) { k[n++] = {c, maps, light, b, writes}; };
    member(cs::fill, 0, 0, bk::opaque, true);
    member(cs::light, 0, 0, bk::opaque, true);
    member(cs::light, 0, 0, bk::half, false);
    member(cs::light, 0, 0, bk::table, false);
    member(cs::texel, 0, 0, bk::opaque, true);
    member(cs::texel, 0, 0, bk::add, false);
    member(cs::texel, 0, 0, bk::half, true);
    member(cs::texel, 0, 0, bk::table, false);
    member(cs::env, 0, 0, bk::opaque, true);
    member(cs::env, 0, 0, bk::nothing, false);
    member(cs::env, 0, 0, bk::half, true);
    for (cs source : {cs::texel, cs::env}) {
        for (int32_t light : light_mixes) {
            member(source, 0, light, bk::opaque, true);
            member(source, 0, light, bk::half, false);
            member(source, 0, light, bk::table, false);
        }
    }
    for (int32_t maps : maps_mixes) {
        member(cs::maps, maps, 0, bk::opaque, true);
        member(cs::maps, maps, 0, bk::half, false);
        member(cs::maps, maps, 0, bk::table, false);
    }
    for (int32_t maps : maps_mixes)
        for (int32_t light : light_mixes) member(cs::maps, maps, light, bk::opaque, true);
    return k;
}();

constexpr bool uses_texture(colour_source c) { return c == colour_source::texel || c == colour_source::maps; }
constexpr bool uses_env(colour_source c) { return c == colour_source::env || c == colour_source::maps; }
constexpr bool uses_light(const span_kind& k) { return k.colour == colour_source::light || k.light_mix != 0; }

// One member: the span skeleton with the member's stages compiled in.
template <span_kind K>
void fill_span() {
    if constexpr (K.blend == blend_kind::nothing) {
        return;
    } else {
        constexpr bool tex = uses_texture(K.colour);
        constexpr bool env = uses_env(K.colour);
        constexpr bool lit = uses_light(K);
        const raster_state& s = raster;

        int64_t first = (s.left_x + 65535) >> 16;
        int64_t end = (s.right_x + 65535) >> 16;
        float z = s.z;
        const float z_step = s.z_step;
        uint32_t u = s.u, v = s.v, eu = s.env_u, ev = s.env_v, r = s.red, g = s.green, b = s.blue;
        const uint32_t du = s.u_step, dv = s.v_step, deu = s.env_u_step, dev = s.env_v_step;
        const uint32_t dr = s.red_step, dg = s.green_step, db = s.blue_step;
        if (first < 0) {
            const uint32_t n = uint32_t(-first);
            z += z_step * float(-first);
            if constexpr (tex) {
                u += du * n;
                v += dv * n;
            }
            if constexpr (env) {
                eu += deu * n;
                ev += dev * n;
            }
            if constexpr (lit) {
                r += dr * n;
                g += dg * n;
                b += db * n;
            }
            first = 0;
        }
        if (end > s.width) end = s.width;
        if (first >= end) return;

        uint32_t* pixel = s.pixels + s.row + first;
        uint32_t* depth = s.depth + s.row + first;
        const int64_t count = end - first;
        const float offset = s.depth_offset;
        const uint32_t* texels = s.texels;
        const int32_t u_mask = s.u_mask, v_mask = s.v_mask, shift = s.width_shift;
        const uint32_t* env_texels = s.env_texels;
        const int32_t env_shift = s.env_width_shift, env_last = s.env_last;
        const uint32_t fill = s.fill_colour;
        const stage_tables tables{s.add_table, s.sub_table, s.alpha_mix, s.transparency};

        __m128i light_registers = _mm_setzero_si128(), light_step = _mm_setzero_si128();
        if constexpr (lit) {
            light_registers = light_vector(r, g, b);
            light_step = light_vector(dr, dg, db);
        }
        for (int64_t i = 0; i < count; ++i) {
            const int32_t value = std::bit_cast<int32_t>(offset + z);
            if (value > int32_t(depth[i])) {
                uint32_t texel = 0, env_texel = 0;
                if constexpr (tex) {
                    const int32_t row = (int32_t(v) >> 16) & v_mask;
                    const int32_t column = (int32_t(u) >> 16) & u_mask;
                    texel = texels[(row << shift) + column];
                }
                if constexpr (env) {
                    // Coordinates past the right edge read the next row; reads stay inside the map.
                    int32_t index = int32_t(uint32_t(int32_t(ev) >> 16) << env_shift) + (int32_t(eu) >> 16);
                    index = index < 0 ? 0 : (index > env_last ? env_last : index);
                    env_texel = env_texels[index];
                }

                uint32_t colour;
                if constexpr (K.colour == colour_source::fill) {
                    colour = fill;
                } else if constexpr (K.colour == colour_source::light) {
                    colour = light_colour(light_registers);
                } else {
                    if constexpr (K.colour == colour_source::texel) colour = texel;
                    else if constexpr (K.colour == colour_source::env) colour = env_texel;
                    else colour = maps_mix<K.maps_mix>(texel, env_texel, tables);
                    if constexpr (K.light_mix == MIX_BLEND3DS)
                        colour = light_mix_3ds<K.maps_mix == MIX_BLEND50>(colour, light_registers);
                    else if constexpr (K.light_mix != 0)
                        colour = light_mix<K.light_mix>(colour, light_colour(light_registers), tables);
                }

                if constexpr (K.writes_depth) depth[i] = uint32_t(value);
                if constexpr (K.blend == blend_kind::opaque) pixel[i] = colour;
                else if constexpr (K.blend == blend_kind::add) pixel[i] = blend_add(colour, pixel[i]);
                else if constexpr (K.blend == blend_kind::half) pixel[i] = blend_half(colour, pixel[i]);
                else pixel[i] = table_blend(colour, pixel[i], tables.transparency);
            }
            z += z_step;
            if constexpr (tex) {
                u += du;
                v += dv;
            }
            if constexpr (env) {
                eu += deu;
                ev += dev;
            }
            if constexpr (lit) light_registers = _mm_add_epi32(light_registers, light_step);
        }
    }
}

template <std::size_t... I>
constexpr std::array<span_member, SPAN_MEMBER_COUNT> make_members(std::index_sequence<I...>) {
    return {span_member{member_kinds[I], &fill_span<member_kinds[I]>}...};
}

constexpr std::array<span_member, SPAN_MEMBER_COUNT> members =
    make_members(std::make_index_sequence<SPAN_MEMBER_COUNT>{});

}  // namespace

std::span<const span_member> span_members() { return members; }

span_routine find_span(const span_kind& kind) {
    for (const span_member& m : members)
        if (m.kind == kind) return m.routine;
    return nullptr;
}
