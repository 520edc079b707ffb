// The span family eight pixels at a time with AVX2, for the members whose stages all work lane by lane;
// the same pixels and depths as the four-pixel form. Compiled for AVX2 alone and called only after the
// processor check: everything here stays in this file.
#include <immintrin.h>

#include <array>
#include <bit>
#include <cstdint>
#include <utility>

#include "raster/raster_state.h"
#include "raster/span_family.h"
#include "raster/span_rows.h"
#include "raster/ulp_run.h"

namespace {

// 0, step, 2 step, ... 7 step, each modulo 2^32.
__m256i ramp8(uint32_t step) {
    return _mm256_mullo_epi32(_mm256_set1_epi32(int32_t(step)), _mm256_setr_epi32(0, 1, 2, 3, 4, 5, 6, 7));
}

__m256i lane_of(__m128i v, int lane) {
    switch (lane) {
        case 0: return _mm256_broadcastd_epi32(v);
        case 1: return _mm256_broadcastd_epi32(_mm_shuffle_epi32(v, 0x55));
        case 2: return _mm256_broadcastd_epi32(_mm_shuffle_epi32(v, 0xAA));
        default: return _mm256_broadcastd_epi32(_mm_shuffle_epi32(v, 0xFF));
    }
}

__m256i halves(__m256i a, __m256i b) {
    const __m256i mask = _mm256_set1_epi32(0x7F7F7F);
    return _mm256_add_epi32(_mm256_and_si256(_mm256_srli_epi32(a, 1), mask), _mm256_and_si256(_mm256_srli_epi32(b, 1), mask));
}

__m256i low_channels(__m256i colours) { return _mm256_and_si256(colours, _mm256_set1_epi32(0xFFFFFF)); }

// The light registers of eight pixels, one vector a channel.
struct light_lanes {
    __m256i red, green, blue;
};

// The integer parts of the light registers, each shifted right by Shift and held to 0..255, as bytes: in
// each 128-bit half, blue of its four pixels in bytes 0-3, green in 4-7, red in 8-11, zeros in 12-15.
// The signed packs cannot saturate (a shifted register fits 16 bits) or give the unsigned pack's
// limits, so the bytes are the channels clamped as the one-pixel form clamps them.
template <int Shift>
__m256i light_bytes(const light_lanes& l) {
    const __m256i blue_green = _mm256_packs_epi32(_mm256_srai_epi32(l.blue, Shift), _mm256_srai_epi32(l.green, Shift));
    const __m256i red = _mm256_packs_epi32(_mm256_srai_epi32(l.red, Shift), _mm256_setzero_si256());
    return _mm256_packus_epi16(blue_green, red);
}

// A shuffle index with its top bit set gives a zero byte.
constexpr char zero_byte = -1;

// The bytes of light_bytes into pixels: each lane's (blue, green, red, 0).
__m256i light_colours(const light_lanes& l) {
    constexpr char z = zero_byte;
    const __m256i order = _mm256_setr_epi8(0, 4, 8, z, 1, 5, 9, z, 2, 6, 10, z, 3, 7, 11, z,  //
                                           0, 4, 8, z, 1, 5, 9, z, 2, 6, 10, z, 3, 7, 11, z);
    return _mm256_shuffle_epi8(light_bytes<16>(l), order);
}

// ((c >> 1) x (l >> 1)) >> 6 per channel, or (c x (l >> 1)) >> 7 on a BLEND50 maps mix; the half light is
// the register shifted by 17 and held to 0..127. In 16-bit words (the pixels unpacked, two of each
// 128-bit half at a time) the products stay below 2^15, so the multiplies are exact; the colour's top
// byte meets a zero light word.
template <bool OfHalf>
__m256i light_mix_3ds(__m256i c, const light_lanes& l) {
    const __m256i zero = _mm256_setzero_si256();
    const __m256i halves = _mm256_min_epu8(light_bytes<17>(l), _mm256_set1_epi8(127));
    constexpr char z = zero_byte;
    const __m256i first_two = _mm256_setr_epi8(0, z, 4, z, 8, z, z, z, 1, z, 5, z, 9, z, z, z,  //
                                               0, z, 4, z, 8, z, z, z, 1, z, 5, z, 9, z, z, z);
    const __m256i last_two = _mm256_setr_epi8(2, z, 6, z, 10, z, z, z, 3, z, 7, z, 11, z, z, z,  //
                                              2, z, 6, z, 10, z, z, z, 3, z, 7, z, 11, z, z, z);
    __m256i low = _mm256_unpacklo_epi8(c, zero), high = _mm256_unpackhi_epi8(c, zero);
    if constexpr (!OfHalf) {
        low = _mm256_srli_epi16(low, 1);
        high = _mm256_srli_epi16(high, 1);
    }
    low = _mm256_srli_epi16(_mm256_mullo_epi16(low, _mm256_shuffle_epi8(halves, first_two)), OfHalf ? 7 : 6);
    high = _mm256_srli_epi16(_mm256_mullo_epi16(high, _mm256_shuffle_epi8(halves, last_two)), OfHalf ? 7 : 6);
    return _mm256_packus_epi16(low, high);
}

template <int32_t Mix>
__m256i light_mix(__m256i c, __m256i l) {
    if constexpr (Mix == MIX_ADD) return low_channels(_mm256_adds_epu8(c, l));
    else if constexpr (Mix == MIX_SUB) return low_channels(_mm256_subs_epu8(c, l));
    else {
        static_assert(Mix == MIX_BLEND50);
        return halves(c, l);
    }
}

template <int32_t Mix>
__m256i maps_mix(__m256i t, __m256i e) {
    if constexpr (Mix == MIX_ADD) return low_channels(_mm256_adds_epu8(t, e));
    else if constexpr (Mix == MIX_TEXSUBENV) return low_channels(_mm256_subs_epu8(t, e));
    else if constexpr (Mix == MIX_ENVSUBTEX) return low_channels(_mm256_subs_epu8(e, t));
    else {
        static_assert(Mix == MIX_BLEND50);
        return halves(t, e);
    }
}

__m256i blend_add(__m256i a, __m256i b) {
    const __m256i mask = _mm256_set1_epi32(0xFEFEFF);
    const __m256i sum = _mm256_add_epi32(_mm256_and_si256(a, mask), _mm256_and_si256(b, mask));
    const __m256i carry = _mm256_and_si256(sum, _mm256_set1_epi32(0x1010100));
    return _mm256_or_si256(sum, _mm256_sub_epi32(carry, _mm256_srli_epi32(carry, 8)));
}

// The member's rows eight pixels at a time: the walk of the four-pixel form with wider groups and
// hardware gathers for the texels. The last group's lanes past the end are read and written back
// unchanged (the buffers keep spare entries after their last row).
template <span_kind K>
void walk_eights(const raster_state& s, span_rows& w) {
    constexpr bool tex = uses_texture(K.colour);
    constexpr bool env = uses_env(K.colour);
    constexpr bool lit = uses_light(K);

    const int32_t width = s.width;
    const int32_t* const row_offsets = s.row_offsets;
    uint32_t* const pixels = s.pixels;
    uint32_t* const depths = s.depth;
    const __m256 offset = _mm256_set1_ps(s.depth_offset);
    const int* const texels = reinterpret_cast<const int*>(s.texels);
    const __m256i u_mask = _mm256_set1_epi32(s.u_mask), v_mask = _mm256_set1_epi32(s.v_mask);
    // Per-lane shift counts: the shift's count operand may then stay in memory inside the group loop.
    const __m256i shift = _mm256_set1_epi32(s.width_shift);
    const int* const env_texels = reinterpret_cast<const int*>(s.env_texels);
    const __m256i env_shift = _mm256_set1_epi32(s.env_width_shift);
    const __m256i env_last = _mm256_set1_epi32(s.env_last);
    const __m256i fill = _mm256_set1_epi32(int32_t(s.fill_colour));
    const __m256i lane = _mm256_setr_epi32(0, 1, 2, 3, 4, 5, 6, 7), zero = _mm256_setzero_si256();

    int64_t left_x = w.left_x, right_x = w.right_x;
    int64_t left_slope = w.left_slope, right_slope = w.right_slope;
    float left_z = w.z, z_row = w.z_row;
    const float z_step = w.z_step;
    // Row starts as the four-pixel form keeps them: (u, v, env u, env v) and (blue, green, red, 0).
    __m128i coords = _mm_loadu_si128(reinterpret_cast<const __m128i*>(&w.u));
    __m128i coords_row = _mm_loadu_si128(reinterpret_cast<const __m128i*>(&w.u_row));
    const __m128i coords_step = _mm_loadu_si128(reinterpret_cast<const __m128i*>(&w.u_step));
    __m128i light = _mm_setr_epi32(int32_t(w.blue), int32_t(w.green), int32_t(w.red), 0);
    __m128i light_row = _mm_setr_epi32(int32_t(w.blue_row), int32_t(w.green_row), int32_t(w.red_row), 0);
    const __m128i light_step = _mm_setr_epi32(int32_t(w.blue_step), int32_t(w.green_step), int32_t(w.red_step), 0);
    const __m256i u_ramp = ramp8(w.u_step), v_ramp = ramp8(w.v_step);
    const __m256i eu_ramp = ramp8(w.env_u_step), ev_ramp = ramp8(w.env_v_step);
    const __m256i red_ramp = ramp8(w.red_step), green_ramp = ramp8(w.green_step), blue_ramp = ramp8(w.blue_step);
    const __m256i u_group = _mm256_set1_epi32(int32_t(8 * w.u_step)), v_group = _mm256_set1_epi32(int32_t(8 * w.v_step));
    const __m256i eu_group = _mm256_set1_epi32(int32_t(8 * w.env_u_step));
    const __m256i ev_group = _mm256_set1_epi32(int32_t(8 * w.env_v_step));
    const __m256i red_group = _mm256_set1_epi32(int32_t(8 * w.red_step));
    const __m256i green_group = _mm256_set1_epi32(int32_t(8 * w.green_step));
    const __m256i blue_group = _mm256_set1_epi32(int32_t(8 * w.blue_step));
    ulp_run depth_steps(z_step);
    __m256i z_ramp = _mm256_setzero_si256(), z_group = _mm256_setzero_si256();
    int32_t ramp_ulps = 0;

    // Inlined at both calls: as a call of its own it would keep the walk's state in memory.
    auto walk = [&](int32_t from_row, int32_t end_row) __attribute__((always_inline)) {
        for (int32_t row = from_row; row < end_row; ++row) {
            int64_t first = (left_x + 65535) >> 16;
            int64_t end = (right_x + 65535) >> 16;
            float z = left_z;
            __m128i c = coords, l = light;
            if (first < 0) {
                const __m128i n = _mm_set1_epi32(int32_t(uint32_t(-first)));
                z += z_step * float(-first);
                c = _mm_add_epi32(c, _mm_mullo_epi32(coords_step, n));
                if constexpr (lit) l = _mm_add_epi32(l, _mm_mullo_epi32(light_step, n));
                first = 0;
            }
            if (end > width) end = width;

            if (first < end) {
                uint32_t* const pixel = pixels + row_offsets[row] + first;
                uint32_t* const depth = depths + row_offsets[row] + first;
                const int64_t count = end - first;
                const int32_t z_bits = std::bit_cast<int32_t>(z);
                const bool exact_steps = depth_steps.hold(z_bits, count - 1);
                if (exact_steps && depth_steps.ulps != ramp_ulps) {
                    ramp_ulps = depth_steps.ulps;
                    z_ramp = ramp8(uint32_t(ramp_ulps));
                    z_group = _mm256_set1_epi32(8 * ramp_ulps);
                }
                __m256i zs = _mm256_add_epi32(_mm256_set1_epi32(z_bits), z_ramp);
                __m256i us = _mm256_add_epi32(lane_of(c, 0), u_ramp);
                __m256i vs = _mm256_add_epi32(lane_of(c, 1), v_ramp);
                __m256i eus = _mm256_add_epi32(lane_of(c, 2), eu_ramp);
                __m256i evs = _mm256_add_epi32(lane_of(c, 3), ev_ramp);
                light_lanes lights{_mm256_add_epi32(lane_of(l, 2), red_ramp), _mm256_add_epi32(lane_of(l, 1), green_ramp),
                                   _mm256_add_epi32(lane_of(l, 0), blue_ramp)};

                // The group at i. Only a span's last group tests which of its lanes lie inside (lane k while
                // count - i - k > 0); the others move the lanes on to the next group.
                auto draw_group = [&](int64_t i, bool last) __attribute__((always_inline)) {
                    __m256 z_lanes;
                    if (exact_steps) {
                        z_lanes = _mm256_castsi256_ps(zs);
                        if (!last) zs = _mm256_add_epi32(zs, z_group);
                    } else {
                        const float z1 = z + z_step, z2 = z1 + z_step, z3 = z2 + z_step, z4 = z3 + z_step;
                        const float z5 = z4 + z_step, z6 = z5 + z_step, z7 = z6 + z_step;
                        z_lanes = _mm256_setr_ps(z, z1, z2, z3, z4, z5, z6, z7);
                        z = z7 + z_step;
                    }
                    const __m256i values = _mm256_castps_si256(_mm256_add_ps(offset, z_lanes));
                    __m256i* const depth_group = reinterpret_cast<__m256i*>(depth + i);
                    const __m256i old_depths = _mm256_loadu_si256(depth_group);
                    __m256i pass = _mm256_cmpgt_epi32(values, old_depths);
                    if (last) pass = _mm256_and_si256(pass, _mm256_cmpgt_epi32(_mm256_set1_epi32(int32_t(count - i)), lane));

                    __m256i texel_lanes = zero, env_lanes = zero;
                    if constexpr (tex) {
                        const __m256i texel_row = _mm256_sllv_epi32(_mm256_and_si256(_mm256_srai_epi32(vs, 16), v_mask), shift);
                        const __m256i index = _mm256_add_epi32(texel_row, _mm256_and_si256(_mm256_srai_epi32(us, 16), u_mask));
                        texel_lanes = _mm256_i32gather_epi32(texels, index, 4);
                    }
                    if constexpr (env) {
                        // Past the right edge the coordinates run into the next row; reads stay inside the map.
                        __m256i index = _mm256_add_epi32(_mm256_sllv_epi32(_mm256_srai_epi32(evs, 16), env_shift),
                                                         _mm256_srai_epi32(eus, 16));
                        index = _mm256_min_epi32(_mm256_max_epi32(index, zero), env_last);
                        env_lanes = _mm256_i32gather_epi32(env_texels, index, 4);
                    }

                    __m256i colours;
                    if constexpr (K.colour == colour_source::fill) {
                        colours = fill;
                    } else if constexpr (K.colour == colour_source::light) {
                        colours = light_colours(lights);
                    } else {
                        if constexpr (K.colour == colour_source::texel) colours = texel_lanes;
                        else if constexpr (K.colour == colour_source::env) colours = env_lanes;
                        else colours = maps_mix<K.maps_mix>(texel_lanes, env_lanes);
                        if constexpr (K.light_mix == MIX_BLEND3DS)
                            colours = light_mix_3ds<K.maps_mix == MIX_BLEND50>(colours, lights);
                        else if constexpr (K.light_mix != 0)
                            colours = light_mix<K.light_mix>(colours, light_colours(lights));
                    }

                    __m256i* const pixel_group = reinterpret_cast<__m256i*>(pixel + i);
                    const __m256i old_pixels = _mm256_loadu_si256(pixel_group);
                    if constexpr (K.blend == blend_kind::add) colours = blend_add(colours, old_pixels);
                    else if constexpr (K.blend == blend_kind::half) colours = halves(colours, old_pixels);
                    _mm256_storeu_si256(pixel_group, _mm256_blendv_epi8(old_pixels, colours, pass));
                    if constexpr (K.writes_depth) _mm256_storeu_si256(depth_group, _mm256_blendv_epi8(old_depths, values, pass));

                    if (last) return;
                    if constexpr (tex) us = _mm256_add_epi32(us, u_group), vs = _mm256_add_epi32(vs, v_group);
                    if constexpr (env) eus = _mm256_add_epi32(eus, eu_group), evs = _mm256_add_epi32(evs, ev_group);
                    if constexpr (lit) {
                        lights.red = _mm256_add_epi32(lights.red, red_group);
                        lights.green = _mm256_add_epi32(lights.green, green_group);
                        lights.blue = _mm256_add_epi32(lights.blue, blue_group);
                    }
                };
                // Spans of one group (most of a small triangle's) skip the loop and its steps.
                int64_t i = 0;
                for (; i + 8 < count; i += 8) draw_group(i, false);
                draw_group(i, true);
            }

            left_x += left_slope;
            right_x += right_slope;
            left_z += z_row;
            coords = _mm_add_epi32(coords, coords_row);
            light = _mm_add_epi32(light, light_row);
        }
    };

    walk(w.row, w.end);
    const int32_t lower_row = w.lower_row, lower_end = w.lower_end;
    if (lower_row >= lower_end) return;
    if (w.lower_on_left) {
        left_x = w.lower_x, left_slope = w.lower_slope;
        left_z = w.lower_z, z_row = w.lower_z_row;
        coords = _mm_loadu_si128(reinterpret_cast<const __m128i*>(&w.lower_u));
        coords_row = _mm_loadu_si128(reinterpret_cast<const __m128i*>(&w.lower_u_row));
        light = _mm_setr_epi32(int32_t(w.lower_blue), int32_t(w.lower_green), int32_t(w.lower_red), 0);
        light_row = _mm_setr_epi32(int32_t(w.lower_blue_row), int32_t(w.lower_green_row), int32_t(w.lower_red_row), 0);
    } else {
        right_x = w.lower_x, right_slope = w.lower_slope;
    }
    walk(lower_row, lower_end);
}

// The member's eight-pixel routine, or none: the table look-ups go pixel by pixel in every form.
template <span_kind K>
constexpr span_routine eight_form() {
    if constexpr (in_groups(K) && K.blend != blend_kind::nothing) return &walk_eights<K>;
    else return nullptr;
}

template <std::size_t... I>
constexpr std::array<span_routine, SPAN_MEMBER_COUNT> make_routines(std::index_sequence<I...>) {
    return {eight_form<span_member_kinds[I]>()...};
}

constexpr std::array<span_routine, SPAN_MEMBER_COUNT> routines = make_routines(std::make_index_sequence<SPAN_MEMBER_COUNT>{});

}  // namespace

const std::array<span_routine, SPAN_MEMBER_COUNT>& span_routines_avx2() { return routines; }
