#pragma once
#include <array>

#include "raster/span_kind.h"

// The kinds of the span family in the order of its table, and what their stages read. Shared by the
// routines of every instruction set, which list their members in this order.
// The members, in the order of the family's table.
inline constexpr std::array<span_kind, SPAN_MEMBER_COUNT> span_member_kinds = [] {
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

// Members whose stages all work on groups of pixels (four or eight); the table look-ups (ALPHABLEND, the
// table blend) go pixel by pixel.
constexpr bool in_groups(const span_kind& k) {
    return k.maps_mix != MIX_ALPHABLEND && k.blend != blend_kind::table;
}

