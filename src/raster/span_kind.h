#pragma once
#include <cstdint>
#include <span>

#include "base/simd_form.h"
#include "raster/material.h"

// What a span routine is made of: a colour stage, an optional light mix, a blend and the depth write.
enum class colour_source : uint8_t {
    fill,   // the fill colour register
    light,  // the light colour itself
    texel,
    env,    // environment texel
    maps,   // maps mix of texel and environment texel
};

enum class blend_kind : uint8_t { opaque, add, half, table, nothing };

struct span_kind {
    colour_source colour = colour_source::fill;
    int32_t maps_mix = 0;   // for colour_source::maps: MIX_ADD, MIX_TEXSUBENV, MIX_ENVSUBTEX, MIX_BLEND50, MIX_ALPHABLEND
    int32_t light_mix = 0;  // applied to texel, env or maps: MIX_ADD, MIX_SUB, MIX_BLEND50, MIX_BLEND3DS; 0 unlit
    blend_kind blend = blend_kind::opaque;
    bool writes_depth = true;

    constexpr bool operator==(const span_kind&) const = default;
};

struct span_member {
    span_kind kind;
    span_routine routine;
};

constexpr int SPAN_MEMBER_COUNT = 70;

// The whole family, one routine per member, each with its own inner loop, in the four-pixel form.
std::span<const span_member> span_members();

// The member of that kind, or null when the family has none.
span_routine find_span(const span_kind& kind);

// Where member of that kind stands in span_members(), or -1.
int32_t find_span_index(const span_kind& kind);

// Member index's routine in one instruction set's form (the four-pixel one for members without a wider
// form); the same pixels in every form.
span_routine span_in_form(int32_t index, simd_form form);
