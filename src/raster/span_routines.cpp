#include <array>
#include <emmintrin.h>
#include <bit>
#include <utility>

#include "raster/pixel_stages.h"
#include "raster/raster_state.h"
#include "raster/span_kind.h"
#include "raster/span_rows.h"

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

// One member: the row walk and the span skeleton with the member's stages compiled in. Everything the
// rows need is held in locals from the first row to the last.
template <span_kind K>
void fill_rows(span_rows& w) {
    if constexpr (K.blend == blend_kind::nothing) {
        return;
    } else {
        constexpr bool tex = uses_texture(K.colour);
        constexpr bool env = uses_env(K.colour);
        constexpr bool lit = uses_light(K);
        const raster_state& s = raster;

        const int32_t width = s.width;
        const int32_t* const row_offsets = s.row_offsets;
        uint32_t* const pixels = s.pixels;
        uint32_t* const depths = s.depth;
        const float offset = s.depth_offset;
        const uint32_t* const texels = s.texels;
        const int32_t u_mask = s.u_mask, v_mask = s.v_mask, shift = s.width_shift;
        const uint32_t* const env_texels = s.env_texels;
        const int32_t env_shift = s.env_width_shift, env_last = s.env_last;
        const uint32_t fill = s.fill_colour;
        const stage_tables tables{s.add_table, s.sub_table, s.alpha_mix, s.transparency};

        int64_t left_x = w.left_x, right_x = w.right_x;
        const int64_t left_slope = w.left_slope, right_slope = w.right_slope;
        float left_z = w.z;
        const float z_row = w.z_row;
        uint32_t left_u = w.u, left_v = w.v, left_eu = w.env_u, left_ev = w.env_v;
        uint32_t left_r = w.red, left_g = w.green, left_b = w.blue;
        const uint32_t u_row = w.u_row, v_row = w.v_row, eu_row = w.env_u_row, ev_row = w.env_v_row;
        const uint32_t r_row = w.red_row, g_row = w.green_row, b_row = w.blue_row;
        const float z_step = w.z_step;
        const uint32_t du = w.u_step, dv = w.v_step, deu = w.env_u_step, dev = w.env_v_step;
        const uint32_t dr = w.red_step, dg = w.green_step, db = w.blue_step;
        __m128i light_step = _mm_setzero_si128();
        if constexpr (lit) light_step = light_vector(dr, dg, db);

        for (int32_t row = w.row; row < w.end; ++row) {
            int64_t first = (left_x + 65535) >> 16;
            int64_t end = (right_x + 65535) >> 16;
            float z = left_z;
            uint32_t u = left_u, v = left_v, eu = left_eu, ev = left_ev, r = left_r, g = left_g, b = left_b;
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
            if (end > width) end = width;

            if (first < end) {
                uint32_t* pixel = pixels + row_offsets[row] + first;
                uint32_t* depth = depths + row_offsets[row] + first;
                const int64_t count = end - first;
                __m128i light_registers = _mm_setzero_si128();
                if constexpr (lit) light_registers = light_vector(r, g, b);
                for (int64_t i = 0; i < count; ++i) {
                    const int32_t value = std::bit_cast<int32_t>(offset + z);
                    if (value > int32_t(depth[i])) {
                        uint32_t texel = 0, env_texel = 0;
                        if constexpr (tex) {
                            const int32_t texel_row = (int32_t(v) >> 16) & v_mask;
                            const int32_t column = (int32_t(u) >> 16) & u_mask;
                            texel = texels[(texel_row << shift) + column];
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

            left_x += left_slope;
            right_x += right_slope;
            left_z += z_row;
            if constexpr (tex) {
                left_u += u_row;
                left_v += v_row;
            }
            if constexpr (env) {
                left_eu += eu_row;
                left_ev += ev_row;
            }
            if constexpr (lit) {
                left_r += r_row;
                left_g += g_row;
                left_b += b_row;
            }
        }

        w.left_x = left_x;
        w.right_x = right_x;
        w.z = left_z;
        w.u = left_u, w.v = left_v, w.env_u = left_eu, w.env_v = left_ev;
        w.red = left_r, w.green = left_g, w.blue = left_b;
    }
}

template <std::size_t... I>
constexpr std::array<span_member, SPAN_MEMBER_COUNT> make_members(std::index_sequence<I...>) {
    return {span_member{member_kinds[I], &fill_rows<member_kinds[I]>}...};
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
