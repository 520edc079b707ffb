/*
 * Builds the span family: for each of the 70 kinds listed in span_member_kinds, fill_rows is
 * compiled with that kind's colour, light, blend and depth stages fixed at compile time, and the
 * resulting routines fill the members table in the same order. A member either draws nothing,
 * walks its rows four pixels at a time (walk_groups) or walks them one pixel at a time
 * (walk_pixels). Both walks copy the context's target and material registers into locals, then
 * walk the upper rows. When the lower part has rows, they swap in the edge given for it and walk
 * those rows too. The lookups at the end find a member by kind, by index, or by index in an
 * instruction set's form.
 */
#include <array>
#include <emmintrin.h>
#include <bit>
#include <utility>

#include "raster/pixel_groups.h"
#include "raster/pixel_stages.h"
#include "raster/raster_state.h"
#include "raster/span_family.h"
#include "raster/span_kind.h"
#include "raster/span_rows.h"

namespace {

// The colour of one pixel before its blend.
template <span_kind K>
inline uint32_t pixel_colour(uint32_t texel, uint32_t env_texel, __m128i light_registers, uint32_t fill,
                             const stage_tables& tables) {
    // The fill register is the colour whatever the texels, environment or light hold.
    if constexpr (K.colour == colour_source::fill) {
        return fill;
    } else if constexpr (K.colour == colour_source::light) {
        // The light registers' integer parts, clamped to 0..255 and packed.
        return light_colour(light_registers);
    } else {
        uint32_t colour;
        // Texel, environment texel or their maps mix is the colour before any light mix is
        // applied.
        if constexpr (K.colour == colour_source::texel) colour = texel;
        else if constexpr (K.colour == colour_source::env) colour = env_texel;
        else colour = maps_mix<K.maps_mix>(texel, env_texel, tables);
        // BLEND3DS reads the raw registers rather than the clamped bytes; after a BLEND50 maps mix
        // the colour is already halved, so it is not halved again.
        if constexpr (K.light_mix == MIX_BLEND3DS) return light_mix_3ds<K.maps_mix == MIX_BLEND50>(colour, light_registers);
        else if constexpr (K.light_mix != 0) return light_mix<K.light_mix>(colour, light_colour(light_registers), tables);
        else return colour;
    }
}

// The member's rows one pixel at a time.
template <span_kind K>
void walk_pixels(const raster_state& s, span_rows& w) {
    // Each stage this member does not read compiles out: its coordinates are neither fetched nor
    // stepped.
    constexpr bool tex = uses_texture(K.colour);
    constexpr bool env = uses_env(K.colour);
    constexpr bool lit = uses_light(K);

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
    // The per-channel tables the stages index, gathered once for the whole walk.
    const stage_tables tables{s.add_table, s.sub_table, s.alpha_mix, s.transparency};

    // The edges are 16.16 fixed point in 64 bits; every other interpolant is 16.16 in 32 bits and
    // wraps modulo 2^32.
    int64_t left_x = w.left_x, right_x = w.right_x;
    int64_t left_slope = w.left_slope, right_slope = w.right_slope;
    float left_z = w.z;
    float z_row = w.z_row;
    uint32_t left_u = w.u, left_v = w.v, left_eu = w.env_u, left_ev = w.env_v;
    uint32_t left_r = w.red, left_g = w.green, left_b = w.blue;
    uint32_t u_row = w.u_row, v_row = w.v_row, eu_row = w.env_u_row, ev_row = w.env_v_row;
    uint32_t r_row = w.red_row, g_row = w.green_row, b_row = w.blue_row;
    const float z_step = w.z_step;
    const uint32_t du = w.u_step, dv = w.v_step, deu = w.env_u_step, dev = w.env_v_step;
    const uint32_t dr = w.red_step, dg = w.green_step, db = w.blue_step;
    // Unlit members keep a zero light step and never touch the registers.
    __m128i light_step = _mm_setzero_si128();
    if constexpr (lit) light_step = light_vector(dr, dg, db);

    // Inlined at both calls: as a call of its own it would keep the walk's state in memory.
    auto walk = [&](int32_t from_row, int32_t end_row) __attribute__((always_inline)) {
        for (int32_t row = from_row; row < end_row; ++row) {
            // A row covers the columns from the left edge rounded up to the right edge rounded up,
            // right exclusive. For example, left_x = 1.5 (0x18000) gives first = 2, and right_x =
            // 4.0 gives end = 4, so columns 2 and 3 are drawn.
            int64_t first = (left_x + 65535) >> 16;
            int64_t end = (right_x + 65535) >> 16;
            float z = left_z;
            uint32_t u = left_u, v = left_v, eu = left_eu, ev = left_ev, r = left_r, g = left_g, b = left_b;
            // A span starting left of the target advances every interpolant by the skipped
            // columns. The unsigned products wrap just as n single steps would; z is advanced by
            // one float multiply instead.
            if (first < 0) {
                const uint32_t n = uint32_t(-first);
                z += z_step * float(-first);
                u += du * n, v += dv * n, eu += deu * n, ev += dev * n;
                r += dr * n, g += dg * n, b += db * n;
                first = 0;
            }
            // Columns past the right edge are dropped; when end <= first the pixel loop does not
            // run.
            if (end > width) end = width;

            uint32_t* const pixel = pixels + row_offsets[row] + first;
            uint32_t* const depth = depths + row_offsets[row] + first;
            __m128i light_registers = _mm_setzero_si128();
            if constexpr (lit) light_registers = light_vector(r, g, b);
            for (int64_t i = 0; i < end - first; ++i) {
                // The stored value is offset + 1/z taken as bits. Non-negative floats order as
                // their bit patterns read as signed integers, so the integer compare orders
                // depths.
                const int32_t value = std::bit_cast<int32_t>(offset + z);
                // Only a strictly nearer value passes; an equal depth leaves the pixel as it is.
                if (value > int32_t(depth[i])) {
                    uint32_t texel = 0, env_texel = 0;
                    if constexpr (tex) {
                        // The 16.16 coordinates wrap by the power-of-two masks, and the row shift
                        // turns the row into an index.
                        const int32_t texel_row = (int32_t(v) >> 16) & v_mask;
                        const int32_t column = (int32_t(u) >> 16) & u_mask;
                        texel = texels[(texel_row << shift) + column];
                    }
                    if constexpr (env) {
                        // Coordinates past the right edge read the next row; reads stay inside the map.
                        int32_t index = int32_t(uint32_t(int32_t(ev) >> 16) << env_shift) + (int32_t(eu) >> 16);
                        // Indices are clamped to 0..env_last.
                        index = index < 0 ? 0 : (index > env_last ? env_last : index);
                        env_texel = env_texels[index];
                    }
                    const uint32_t colour = pixel_colour<K>(texel, env_texel, light_registers, fill, tables);
                    // Members that write no depth still test against the buffer but leave it for
                    // later triangles.
                    if constexpr (K.writes_depth) depth[i] = uint32_t(value);
                    if constexpr (K.blend == blend_kind::opaque) pixel[i] = colour;
                    else if constexpr (K.blend == blend_kind::add) pixel[i] = blend_add(colour, pixel[i]);
                    else if constexpr (K.blend == blend_kind::half) pixel[i] = blend_half(colour, pixel[i]);
                    else pixel[i] = table_blend(colour, pixel[i], tables.transparency);
                }
                // Every pixel steps, whether or not it passed, so later pixels keep their own
                // values.
                z += z_step;
                u += du, v += dv, eu += deu, ev += dev;
                if constexpr (lit) light_registers = _mm_add_epi32(light_registers, light_step);
            }

            // Per row, the edges move by their slopes and the left-edge values move by their row
            // steps.
            left_x += left_slope;
            right_x += right_slope;
            left_z += z_row;
            left_u += u_row, left_v += v_row, left_eu += eu_row, left_ev += ev_row;
            left_r += r_row, left_g += g_row, left_b += b_row;
        }
    };

    // The row numbers in locals: the pixel stores could otherwise alias them (int32 and uint32).
    walk(w.row, w.end);
    // The lower part starts at the middle corner. When its new edge is on the left, every
    // left-edge value and row step is replaced; otherwise only the right edge's x and slope are.
    // An empty lower part ends the span.
    const int32_t lower_row = w.lower_row, lower_end = w.lower_end;
    if (lower_row >= lower_end) return;
    if (w.lower_on_left) {
        left_x = w.lower_x, left_slope = w.lower_slope;
        left_z = w.lower_z, z_row = w.lower_z_row;
        left_u = w.lower_u, left_v = w.lower_v, left_eu = w.lower_env_u, left_ev = w.lower_env_v;
        left_r = w.lower_red, left_g = w.lower_green, left_b = w.lower_blue;
        u_row = w.lower_u_row, v_row = w.lower_v_row, eu_row = w.lower_env_u_row, ev_row = w.lower_env_v_row;
        r_row = w.lower_red_row, g_row = w.lower_green_row, b_row = w.lower_blue_row;
    } else {
        right_x = w.lower_x, right_slope = w.lower_slope;
    }
    walk(lower_row, lower_end);
}

// The member's rows four pixels at a time, the same pixels and depths as walk_pixels. Texture and
// environment coordinates travel as one vector (u, v, env u, env v), the light as light_vector lays it out.
// The last group's lanes past the end are masked out: their pixels and depths are read and written back
// unchanged (the buffers keep spare entries after their last row).
template <span_kind K>
void walk_groups(const raster_state& s, span_rows& w) {
    constexpr bool tex = uses_texture(K.colour);
    constexpr bool env = uses_env(K.colour);
    constexpr bool lit = uses_light(K);

    const int32_t width = s.width;
    const int32_t* const row_offsets = s.row_offsets;
    uint32_t* const pixels = s.pixels;
    uint32_t* const depths = s.depth;
    // The offset is broadcast so that four depths are added to it at once.
    const __m128 offset = _mm_set1_ps(s.depth_offset);
    const uint32_t* const texels = s.texels;
    const __m128i u_mask = _mm_set1_epi32(s.u_mask), v_mask = _mm_set1_epi32(s.v_mask);
    const row_shift shift = make_row_shift(s.width_shift);
    const uint32_t* const env_texels = s.env_texels;
    const row_shift env_shift = make_row_shift(s.env_width_shift);
    const __m128i env_last = _mm_set1_epi32(s.env_last);
    const __m128i fill = _mm_set1_epi32(int32_t(s.fill_colour));
    // The lane numbers 0..3 are compared against the pixels left in the last group.
    const __m128i lane = _mm_set_epi32(3, 2, 1, 0);

    int64_t left_x = w.left_x, right_x = w.right_x;
    int64_t left_slope = w.left_slope, right_slope = w.right_slope;
    float left_z = w.z, z_row = w.z_row;
    const float z_step = w.z_step;
    // u, v, env u and env v are loaded as one vector, so span_rows must keep them adjacent in that
    // order, and likewise their row and pixel steps.
    __m128i coords = _mm_loadu_si128(reinterpret_cast<const __m128i*>(&w.u));
    __m128i coords_row = _mm_loadu_si128(reinterpret_cast<const __m128i*>(&w.u_row));
    const __m128i coords_step = _mm_loadu_si128(reinterpret_cast<const __m128i*>(&w.u_step));
    __m128i light = light_vector(w.red, w.green, w.blue);
    __m128i light_row = light_vector(w.red_row, w.green_row, w.blue_row);
    const __m128i light_step = light_vector(w.red_step, w.green_step, w.blue_step);
    // A group steps four pixels: the step is shifted left by two, wrapping like four adds.
    const __m128i light_group_step = _mm_slli_epi32(light_step, 2);
    // The four lanes of a group start at a pixel's coordinates plus these; groups step by four steps.
    const __m128i u_ramp = lane_ramp(0, w.u_step), v_ramp = lane_ramp(0, w.v_step);
    const __m128i eu_ramp = lane_ramp(0, w.env_u_step), ev_ramp = lane_ramp(0, w.env_v_step);
    const __m128i coords_group_step = _mm_slli_epi32(coords_step, 2);
    // Each coordinate's group step is broadcast from its lane to all four lanes.
    const __m128i u_group = _mm_shuffle_epi32(coords_group_step, 0x00), v_group = _mm_shuffle_epi32(coords_group_step, 0x55);
    const __m128i eu_group = _mm_shuffle_epi32(coords_group_step, 0xAA), ev_group = _mm_shuffle_epi32(coords_group_step, 0xFF);
    // depth_steps supplies the per-lane depth ramp and group step as integer adds on float bit
    // patterns; hold decides per span whether these match the float adds.
    ulp_steps depth_steps(z_step);

    // Inlined at both calls: as a call of its own it would keep the walk's state in memory.
    auto walk = [&](int32_t from_row, int32_t end_row) __attribute__((always_inline)) {
        for (int32_t row = from_row; row < end_row; ++row) {
            int64_t first = (left_x + 65535) >> 16;
            int64_t end = (right_x + 65535) >> 16;
            float z = left_z;
            __m128i c = coords, l = light;
            if (first < 0) {
                const uint32_t n = uint32_t(-first);
                z += z_step * float(-first);
                // The left clip advances the coordinate and light vectors by n steps, as
                // walk_pixels does lane by lane.
                c = _mm_add_epi32(c, multiply_lanes(coords_step, n));
                if constexpr (lit) l = _mm_add_epi32(l, multiply_lanes(light_step, n));
                first = 0;
            }
            if (end > width) end = width;

            // Empty spans must be skipped here: without this test the last-group call below would
            // still run once.
            if (first < end) {
                uint32_t* const pixel = pixels + row_offsets[row] + first;
                uint32_t* const depth = depths + row_offsets[row] + first;
                const int64_t count = end - first;
                const int32_t z_bits = std::bit_cast<int32_t>(z);
                // The check covers the count - 1 steps from the span's first pixel to its last.
                const bool exact_steps = depth_steps.hold(z_bits, count - 1);
                __m128i zs = _mm_add_epi32(_mm_set1_epi32(z_bits), depth_steps.ramp);
                // Each lane starts at the span's first pixel plus its own number of steps.
                __m128i us = _mm_add_epi32(_mm_shuffle_epi32(c, 0x00), u_ramp);
                __m128i vs = _mm_add_epi32(_mm_shuffle_epi32(c, 0x55), v_ramp);
                __m128i eus = _mm_add_epi32(_mm_shuffle_epi32(c, 0xAA), eu_ramp);
                __m128i evs = _mm_add_epi32(_mm_shuffle_epi32(c, 0xFF), ev_ramp);

                // The group at i. Only a span's last group tests which of its lanes lie inside (lane k while
                // count - i - k > 0); the others move the lanes on to the next group.
                auto draw_group = [&](int64_t i, bool last) __attribute__((always_inline)) {
                    __m128 z_lanes;
                    // Otherwise the four depths come from successive float adds, the same sequence
                    // walk_pixels takes, so the values match it.
                    if (exact_steps) {
                        z_lanes = _mm_castsi128_ps(zs);
                        if (!last) zs = _mm_add_epi32(zs, depth_steps.group_step);
                    } else {
                        const float z1 = z + z_step, z2 = z1 + z_step, z3 = z2 + z_step;
                        z_lanes = _mm_setr_ps(z, z1, z2, z3);
                        z = z3 + z_step;
                    }
                    const __m128i values = _mm_castps_si128(_mm_add_ps(offset, z_lanes));
                    __m128i* const depth_group = reinterpret_cast<__m128i*>(depth + i);
                    const __m128i old_depths = _mm_loadu_si128(depth_group);
                    // This is the same signed, strictly greater test as walk_pixels.
                    __m128i pass = _mm_cmpgt_epi32(values, old_depths);
                    // Only lanes inside the span may pass. For example, count 6 makes the last
                    // group start at i = 4; count - i = 2, so only lanes 0 and 1 pass.
                    if (last) pass = _mm_and_si128(pass, _mm_cmpgt_epi32(_mm_set1_epi32(int32_t(count - i)), lane));
                    {
                        __m128i texel_lanes = _mm_setzero_si128(), env_lanes = _mm_setzero_si128();
                        // Texels are fetched for every lane, including failing ones; select_lanes
                        // later discards their colours.
                        if constexpr (tex) texel_lanes = gather(texels, texel_index(us, vs, u_mask, v_mask, shift));
                        if constexpr (env) env_lanes = gather(env_texels, env_index(eus, evs, env_shift, env_last));
                        light_group lights{};
                        // Each lane's light is derived from the group's first register and the
                        // per-pixel step.
                        if constexpr (lit) lights = light_lanes(l, light_step);

                        __m128i colours;
                        if constexpr (K.colour == colour_source::fill) {
                            colours = fill;
                        } else if constexpr (K.colour == colour_source::light) {
                            colours = light_colours(lights);
                        } else {
                            if constexpr (K.colour == colour_source::texel) colours = texel_lanes;
                            else if constexpr (K.colour == colour_source::env) colours = env_lanes;
                            else colours = maps_mix_lanes<K.maps_mix>(texel_lanes, env_lanes);
                            if constexpr (K.light_mix == MIX_BLEND3DS)
                                colours = light_mix_3ds_lanes<K.maps_mix == MIX_BLEND50>(colours, lights);
                            else if constexpr (K.light_mix != 0)
                                colours = light_mix_lanes<K.light_mix>(colours, light_colours(lights));
                        }

                        __m128i* const pixel_group = reinterpret_cast<__m128i*>(pixel + i);
                        const __m128i old_pixels = _mm_loadu_si128(pixel_group);
                        // The blend reads the old pixels of all four lanes; select_lanes then
                        // keeps the old value wherever pass is clear.
                        if constexpr (K.blend == blend_kind::add) colours = blend_add_lanes(colours, old_pixels);
                        else if constexpr (K.blend == blend_kind::half) colours = halves(colours, old_pixels);
                        _mm_storeu_si128(pixel_group, select_lanes(pass, colours, old_pixels));
                        if constexpr (K.writes_depth) _mm_storeu_si128(depth_group, select_lanes(pass, values, old_depths));
                    }
                    // The last group leaves the lanes unstepped, since nothing reads them
                    // afterwards.
                    if (last) return;
                    if constexpr (tex) us = _mm_add_epi32(us, u_group), vs = _mm_add_epi32(vs, v_group);
                    if constexpr (env) eus = _mm_add_epi32(eus, eu_group), evs = _mm_add_epi32(evs, ev_group);
                    if constexpr (lit) l = _mm_add_epi32(l, light_group_step);
                };
                // Spans of one group (most of a small triangle's) skip the loop and its steps.
                int64_t i = 0;
                // The test i + 4 < count leaves 1 to 4 pixels for the last call. With count 8,
                // groups run at 0 and then last at 4; with count 4, only the last group at 0 runs.
                for (; i + 4 < count; i += 4) draw_group(i, false);
                draw_group(i, true);
            }

            left_x += left_slope;
            right_x += right_slope;
            left_z += z_row;
            // The row steps move the span's start values for the next row, as in walk_pixels.
            coords = _mm_add_epi32(coords, coords_row);
            light = _mm_add_epi32(light, light_row);
        }
    };

    // The lower part follows the same swap rules as in walk_pixels.
    walk(w.row, w.end);
    const int32_t lower_row = w.lower_row, lower_end = w.lower_end;
    if (lower_row >= lower_end) return;
    if (w.lower_on_left) {
        left_x = w.lower_x, left_slope = w.lower_slope;
        left_z = w.lower_z, z_row = w.lower_z_row;
        coords = _mm_loadu_si128(reinterpret_cast<const __m128i*>(&w.lower_u));
        coords_row = _mm_loadu_si128(reinterpret_cast<const __m128i*>(&w.lower_u_row));
        light = light_vector(w.lower_red, w.lower_green, w.lower_blue);
        light_row = light_vector(w.lower_red_row, w.lower_green_row, w.lower_blue_row);
    } else {
        right_x = w.lower_x, right_slope = w.lower_slope;
    }
    walk(lower_row, lower_end);
}

// One member: the row walk and the span skeleton with the member's stages compiled in. Everything the
// rows need is held in locals from the first row to the last.
template <span_kind K>
void fill_rows(const raster_state& s, span_rows& w) {
    // A nothing blend draws no pixel and writes no depth, so the member returns at once.
    if constexpr (K.blend == blend_kind::nothing) return;
    else if constexpr (in_groups(K)) walk_groups<K>(s, w);
    else walk_pixels<K>(s, w);
}

// Expanding the indices gives each member its own fill_rows instantiation, with the kind as a
// template argument.
template <std::size_t... I>
constexpr std::array<span_member, SPAN_MEMBER_COUNT> make_members(std::index_sequence<I...>) {
    return {span_member{span_member_kinds[I], &fill_rows<span_member_kinds[I]>}...};
}

// The table is built at compile time, in the order of span_member_kinds.
constexpr std::array<span_member, SPAN_MEMBER_COUNT> members =
    make_members(std::make_index_sequence<SPAN_MEMBER_COUNT>{});

}  // namespace

#if defined(CARNIVAL_HAVE_AVX2)
const std::array<span_routine, SPAN_MEMBER_COUNT>& span_routines_avx2();
#endif

std::span<const span_member> span_members() { return members; }

// This is a linear search that returns the first member whose kind is equal in every field.
int32_t find_span_index(const span_kind& kind) {
    for (std::size_t i = 0; i < members.size(); ++i)
        if (members[i].kind == kind) return int32_t(i);
    return -1;
}

span_routine find_span(const span_kind& kind) {
    const int32_t index = find_span_index(kind);
    return index < 0 ? nullptr : members[std::size_t(index)].routine;
}

// Out-of-range indices give null. The AVX2 routine is used only when it is compiled in, requested
// and runnable on this machine, and has an entry for that member; otherwise the four-pixel routine
// is used.
span_routine span_in_form(int32_t index, simd_form form) {
    if (index < 0 || index >= SPAN_MEMBER_COUNT) return nullptr;
#if defined(CARNIVAL_HAVE_AVX2)
    if (form == simd_form::avx2 && simd_form_runs(simd_form::avx2)) {
        if (const span_routine wide = span_routines_avx2()[std::size_t(index)]) return wide;
    }
#endif
    (void)form;
    return members[std::size_t(index)].routine;
}
