// The choice of triangle and span routines from a material's lighting, maps and mix types.
#include <gtest/gtest.h>

#include <set>

#include "support/failure_text.h"
#include "raster/span_kind.h"
#include "raster/triangle_routines.h"
#include "unit/raster/raster_fixture.h"

namespace {

using cs = colour_source;
using bk = blend_kind;

// Two 8x8 maps with different patterns, and a raster_state that select_material can load.
struct materials : ::testing::Test {
    std::unique_ptr<texture> tex = make_texture(8, 8, [](int x, int y) { return uint32_t(x * 8 + y); });
    std::unique_ptr<texture> env = make_texture(8, 8, [](int x, int y) { return uint32_t(x + y * 8); });
    raster_state raster;

    // Sets the transparent flag for any type but MIX_NONE, and attaches each map only when its
    // flag is set. prepare_material must report no failure even for combinations that end up
    // drawing nothing.
    material make(bool lit, bool textured, bool env_mapped, int32_t type, int32_t maps = MIX_BLEND50,
                  int32_t light = MIX_BLEND50) {
        material m;
        m.flags = (lit ? MATERIAL_LIT : 0) | (textured ? MATERIAL_TEXTURED : 0) |
                  (env_mapped ? MATERIAL_ENVMAPPED : 0) | (type != MIX_NONE ? MATERIAL_TRANSPARENT : 0);
        m.texture = textured ? tex.get() : nullptr;
        m.envmap = env_mapped ? env.get() : nullptr;
        m.trasparency_type = type;
        m.mapsmixtype = maps;
        m.lightmixtype = light;
        EXPECT_EQ(failure_text(prepare_material(m)), "");
        return m;
    }
};

// draws false means prepare_material left the triangle routine at draw_nothing; span is the
// expected stage combination otherwise.
struct mode_case {
    bool lit, textured, env_mapped;
    int32_t type;
    bool draws;
    span_kind span;
};

// A value-initialised kind for rows that draw nothing; it is never compared.
constexpr span_kind none{};
// L and MM equal make's default mixes, so the table's rows name the mixes that make actually
// passes.
const int32_t L = MIX_BLEND50;  // the default light mix
const int32_t MM = MIX_BLEND50;  // the default maps mix

// Row by row: lit, texture, environment map, transparency type -> member (or nothing drawn).
const mode_case mode_cases[] = {
    {false, false, false, MIX_NONE, true, {cs::fill, 0, 0, bk::opaque, true}},
    {false, false, false, MIX_ADD, true, {cs::fill, 0, 0, bk::opaque, true}},
    {false, false, false, MIX_BLEND50, true, {cs::fill, 0, 0, bk::opaque, true}},
    {false, false, false, MIX_ALPHA, true, {cs::fill, 0, 0, bk::opaque, true}},
    {false, false, false, MIX_ALPHAMAP, true, {cs::fill, 0, 0, bk::opaque, true}},

    {false, true, false, MIX_NONE, true, {cs::texel, 0, 0, bk::opaque, true}},
    {false, true, false, MIX_ADD, true, {cs::texel, 0, 0, bk::add, false}},
    {false, true, false, MIX_BLEND50, true, {cs::texel, 0, 0, bk::half, true}},
    {false, true, false, MIX_ALPHA, true, {cs::texel, 0, 0, bk::table, false}},
    {false, true, false, MIX_ALPHAMAP, true, {cs::texel, 0, 0, bk::table, false}},

    {false, false, true, MIX_NONE, true, {cs::env, 0, 0, bk::opaque, true}},
    {false, false, true, MIX_ADD, true, {cs::env, 0, 0, bk::nothing, false}},
    {false, false, true, MIX_BLEND50, true, {cs::env, 0, 0, bk::half, true}},
    {false, false, true, MIX_ALPHA, true, {cs::env, 0, 0, bk::opaque, true}},
    {false, false, true, MIX_ALPHAMAP, true, {cs::env, 0, 0, bk::opaque, true}},

    {false, true, true, MIX_NONE, true, {cs::maps, MM, 0, bk::opaque, true}},
    {false, true, true, MIX_ADD, true, {cs::maps, MM, 0, bk::table, false}},
    {false, true, true, MIX_BLEND50, true, {cs::maps, MM, 0, bk::half, false}},
    {false, true, true, MIX_ALPHA, true, {cs::maps, MM, 0, bk::table, false}},
    {false, true, true, MIX_ALPHAMAP, true, {cs::maps, MM, 0, bk::table, false}},

    {true, false, false, MIX_NONE, true, {cs::light, 0, 0, bk::opaque, true}},
    {true, false, false, MIX_ADD, true, {cs::light, 0, 0, bk::half, false}},
    {true, false, false, MIX_BLEND50, true, {cs::light, 0, 0, bk::half, false}},
    {true, false, false, MIX_ALPHA, true, {cs::light, 0, 0, bk::table, false}},
    {true, false, false, MIX_ALPHAMAP, true, {cs::light, 0, 0, bk::table, false}},

    {true, true, false, MIX_NONE, true, {cs::texel, 0, L, bk::opaque, true}},
    {true, true, false, MIX_ADD, true, {cs::texel, 0, L, bk::table, false}},
    {true, true, false, MIX_BLEND50, true, {cs::texel, 0, L, bk::half, false}},
    {true, true, false, MIX_ALPHA, true, {cs::texel, 0, L, bk::table, false}},
    {true, true, false, MIX_ALPHAMAP, true, {cs::texel, 0, L, bk::table, false}},

    {true, false, true, MIX_NONE, true, {cs::env, 0, L, bk::opaque, true}},
    {true, false, true, MIX_ADD, true, {cs::env, 0, L, bk::table, false}},
    {true, false, true, MIX_BLEND50, true, {cs::env, 0, L, bk::half, false}},
    {true, false, true, MIX_ALPHA, true, {cs::env, 0, L, bk::table, false}},
    {true, false, true, MIX_ALPHAMAP, true, {cs::env, 0, L, bk::table, false}},

    {true, true, true, MIX_NONE, true, {cs::maps, MM, L, bk::opaque, true}},
    {true, true, true, MIX_ADD, true, {cs::maps, MM, L, bk::opaque, true}},
    {true, true, true, MIX_BLEND50, true, {cs::maps, MM, L, bk::opaque, true}},
    {true, true, true, MIX_ALPHA, true, {cs::maps, MM, L, bk::opaque, true}},
    {true, true, true, MIX_ALPHAMAP, true, {cs::maps, MM, L, bk::opaque, true}},

    // Codes no transparency type uses: only the rows that take every type still draw.
    {false, true, false, MIX_SUB, false, none},
    {true, false, false, MIX_TEXSUBENV, false, none},
    {false, false, false, MIX_SUB, true, {cs::fill, 0, 0, bk::opaque, true}},
};

// The table shows the unlit fill and the lit texture-plus-environment rows take every transparency
// type as opaque, depth-writing members. A row that does not draw must give draw_nothing both from
// prepare_material and from select_material. Other rows must name the expected member and the
// general triangle routine.
TEST_F(materials, follow_the_mode_table) {
    for (const mode_case& c : mode_cases) {
        SCOPED_TRACE(::testing::Message() << "lit " << c.lit << " tex " << c.textured << " env " << c.env_mapped
                                          << " type " << c.type);
        material m = make(c.lit, c.textured, c.env_mapped, c.type);
        if (!c.draws) {
            EXPECT_EQ(m.triangle, draw_nothing);
            EXPECT_EQ(select_material(raster, &m), draw_nothing);
            continue;
        }
        EXPECT_EQ(m.span, find_span(c.span));
        // Guards the previous check, which would also pass if find_span and prepare_material both
        // gave null.
        ASSERT_NE(m.span, nullptr);
        EXPECT_EQ(m.triangle, draw_triangle);
    }
}

// The light mix is carried into light_mix only when a map is present; the maps mix is carried only
// when both maps are. The lit two-map rows stay opaque under MIX_ADD for every pair of mixes.
TEST_F(materials, follow_the_maps_and_light_mix_types) {
    const int32_t lights[] = {MIX_ADD, MIX_SUB, MIX_BLEND50, MIX_BLEND3DS};
    const int32_t mixes[] = {MIX_ADD, MIX_TEXSUBENV, MIX_ENVSUBTEX, MIX_BLEND50, MIX_ALPHABLEND};
    for (int32_t l : lights) {
        EXPECT_EQ(make(true, true, false, MIX_NONE, MM, l).span, find_span({cs::texel, 0, l, bk::opaque, true}));
        EXPECT_EQ(make(true, false, true, MIX_ALPHA, MM, l).span, find_span({cs::env, 0, l, bk::table, false}));
        // Without maps the light mix plays no part.
        EXPECT_EQ(make(true, false, false, MIX_NONE, MM, l).span, find_span({cs::light, 0, 0, bk::opaque, true}));
        for (int32_t mm : mixes)
            EXPECT_EQ(make(true, true, true, MIX_ADD, mm, l).span, find_span({cs::maps, mm, l, bk::opaque, true}));
    }
    // Unlit with both maps, a half blend writes no depth and keeps light_mix at 0 for each maps
    // mix.
    for (int32_t mm : mixes)
        EXPECT_EQ(make(false, true, true, MIX_BLEND50, mm).span, find_span({cs::maps, mm, 0, bk::half, false}));
}

// A lit material with MIX_LIGHT_NONE picks the unlit texel member, whereas light mix 0 in the next
// test draws nothing, so the two values differ.
TEST_F(materials, light_mix_none_means_unlit) {
    material m = make(true, true, false, MIX_NONE, MM, MIX_LIGHT_NONE);
    EXPECT_EQ(m.span, find_span({cs::texel, 0, 0, bk::opaque, true}));
    EXPECT_EQ(m.triangle, draw_triangle);
}

// A light mix of MIX_TEXSUBENV, a maps mix of MIX_SUB and a light mix of 0 each leave the triangle
// at draw_nothing.
TEST_F(materials, unknown_mix_types_draw_nothing) {
    EXPECT_EQ(make(true, true, false, MIX_NONE, MM, MIX_TEXSUBENV).triangle, draw_nothing);
    EXPECT_EQ(make(false, true, true, MIX_NONE, MIX_SUB).triangle, draw_nothing);
    EXPECT_EQ(make(true, true, true, MIX_NONE, MM, 0).triangle, draw_nothing);
}

// Every combination a material can hold reaches exactly the 70 members and nothing else.
TEST_F(materials, reach_every_member) {
    // Three flag bits give 8 combinations; with 5 types, 5 lights and 5 mixes, that makes 1000
    // materials.
    const int32_t types[] = {MIX_NONE, MIX_ADD, MIX_BLEND50, MIX_ALPHA, MIX_ALPHAMAP};
    const int32_t lights[] = {MIX_ADD, MIX_SUB, MIX_BLEND50, MIX_BLEND3DS, MIX_LIGHT_NONE};
    const int32_t mixes[] = {MIX_ADD, MIX_TEXSUBENV, MIX_ENVSUBTEX, MIX_BLEND50, MIX_ALPHABLEND};
    std::set<span_routine> reached;
    for (int bits = 0; bits < 8; ++bits)
        for (int32_t type : types)
            for (int32_t l : lights)
                for (int32_t mm : mixes) {
                    // Bit 4 is lit, bit 2 textured, bit 1 environment mapped.
                    material m = make(bits & 4, bits & 2, bits & 1, type, mm, l);
                    // Materials that draw nothing have no span and are skipped.
                    if (m.span) reached.insert(m.span);
                }
    std::set<span_routine> family;
    for (const span_member& member : span_members()) family.insert(member.routine);
    // The routines reached must equal the family's routines, with none left over and none missing.
    EXPECT_EQ(reached, family);
}

TEST_F(materials, get_the_tables_their_members_read) {
    material alpha = make(false, true, true, MIX_NONE, MIX_ALPHABLEND);
    // The alpha blend maps mix needs a 256-entry table, built even though the material is opaque.
    EXPECT_EQ(alpha.alpha_mix_table.size(), 256u);
    material opaque = make(false, true, false, MIX_NONE);
    EXPECT_TRUE(opaque.transparency_table.empty());
    EXPECT_TRUE(opaque.alpha_mix_table.empty());
    // A table blend chosen while the transparent flag is clear still gets its table.
    material m;
    m.texture = tex.get();
    m.trasparency_type = MIX_ALPHA;
    m.trasparency_amount = 255;
    EXPECT_EQ(failure_text(prepare_material(m)), "");
    ASSERT_EQ(m.transparency_table.size(), 256u);
    // At amount 255, each entry equals its index: 255 × 200 / 255 = 200.
    EXPECT_EQ(m.transparency_table[200], 200);
}

}  // namespace
